// The cake event in a live game: a fed diamond stops the game clock while the three phases play
// their pictures and sounds, then the tower is filled and stacked straight and the x32 cake buff
// runs for 17 s (x64 when the x32 gauge was showing); its end puts the play music back. Also
// draws the event and a running buff into PNG files when TOVARO_SCREENSHOT_DIR names a folder.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/UI/Gauge.h"
#include "Framework/Utility.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/Sprite.h"
#include "play/PlayLayerFixture.h"
#include "support/ScenePicture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

class CakeTest : public PlayTest {
protected:
    /// Runs frames until the cake event's third phase has begun; the frames it took.
    int RunToPhase(int phase) {
        int n = 0;
        while (play_->GetPlayEffects()->GetCakePhase() < phase && n < 1000) {
            frames(1);
            ++n;
        }
        return n;
    }
    unsigned Elapsed() { return ElapsedNow(); }
    /// The audio calls of `method` with their loop flags, oldest first.
    std::vector<engine::AudioCall> AudioCalls(const std::string& method) {
        std::vector<engine::AudioCall> calls;
        for (const engine::AudioCall& call : Silent()->calls())
            if (call.method == method) calls.push_back(call);
        return calls;
    }
    static bool Named(const engine::AudioCall& call, const std::string& name) {
        return call.name.find(name) != std::string::npos;
    }
    int Played(const std::string& name) {
        int n = 0;
        for (const engine::AudioCall& call : AudioCalls("playEffect"))
            n += Named(call, name) ? 1 : 0;
        return n;
    }
    engine::AudioCall LastMusic() {
        std::vector<engine::AudioCall> calls = AudioCalls("playBackgroundMusic");
        return calls.empty() ? engine::AudioCall() : calls.back();
    }
    bool AnyCakePictureShown() {
        for (engine::Sprite* sprite : play_->GetPlayEffects()->GetCakeSprites())
            if (sprite->isVisible()) return true;
        return false;
    }
};

TEST_F(CakeTest, AFedDiamondRunsTheThreePhasesWithoutGameTime) {
    StartPlaying();
    frames(30);
    PlayEffects* effects = play_->GetPlayEffects();
    unsigned elapsed = Elapsed();
    Silent()->clearCalls();

    FeedUpgrade(4);
    EXPECT_TRUE(play_->IsCakeRunning());
    EXPECT_FALSE(Access::IsUpdatePlayScheduled(play_));
    EXPECT_FALSE(play_->GetCountDownNumber()->isVisible());
    EXPECT_EQ(effects->GetCakePhase(), 1);
    // Phase 1: the cut-in sound loops, every cake picture shows, the dim picture at once.
    std::vector<engine::AudioCall> played = AudioCalls("playEffect");
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(Named(played.back(), "Play_cakeevent_cutin.mp3"));
    EXPECT_EQ(played.back().value, 1);  // looping
    EXPECT_NE(effects->GetCakeSoundId(), 0u);
    for (engine::Sprite* sprite : effects->GetCakeSprites())
        EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(effects->GetCakeSprite("cake_dim80.png")->getOpacity(), 255);
    EXPECT_EQ(effects->GetCakeSprite("cake.png")->getOpacity(), 0);
    frames(1);
    EXPECT_TRUE(Dump("play.cakeRunning").asBool());
    EXPECT_EQ(Dump("play.cakePhase").asInt(), 1);

    // Phase 2 after 1.42 s: the cut-in sound stops, the rising cake sounds once.
    unsigned cutinId = effects->GetCakeSoundId();
    int phase1 = RunToPhase(2) + 1;
    EXPECT_NEAR(phase1, PlayEffects::kCakePhase1Seconds * 60, 1);
    EXPECT_EQ(effects->GetCakeSprite("cake.png")->getOpacity(), 255);
    EXPECT_NEAR(effects->GetCakeSprite("cake.png")->getScaleX(), 1.5f, 0.001f);
    EXPECT_EQ(effects->GetCakeSoundId(), 0u);
    std::vector<engine::AudioCall> stopped = AudioCalls("stopEffect");
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(static_cast<unsigned>(stopped.back().value), cutinId);
    EXPECT_EQ(Played("Play_cakeevent_risingedcake.mp3"), 1);
    frames(30);
    EXPECT_NEAR(effects->GetCakeSprite("cake_wow.png")->getPositionY(), 320, 0.01f);
    EXPECT_NEAR(effects->GetCakeSprite("cake_cha_back.png")->getPositionY(), 100, 0.01f);
    EXPECT_LT(effects->GetCakeSprite("cake_light.png")->getRotation(), -10);

    // Phase 3 after 2.911 s more: the cake music once, the cake buff, the clock goes on.
    int phase2 = RunToPhase(3);
    EXPECT_NEAR(phase2 + 30, PlayEffects::kCakePhase2Seconds * 60, 1);
    EXPECT_EQ(LastMusic().name.find("bgm_play_cakeevent.mp3") != std::string::npos, true);
    EXPECT_EQ(LastMusic().value, 0);  // not looping
    EXPECT_EQ(GameManager::Instance()->GetCurrentBGM(), "bgm_play_cakeevent.mp3");
    EXPECT_TRUE(Access::IsUpdatePlayScheduled(play_));
    EXPECT_EQ(play_->GetBuffLevel(), 4);
    EXPECT_EQ(play_->GetScoreMultiplier(), 32);
    EXPECT_TRUE(play_->GetBuffGauge(3)->isVisible());
    EXPECT_FALSE(play_->GetBuffGauge(4)->isVisible());
    EXPECT_TRUE(play_->GetBuffGauge(3)->IsFilling());
    EXPECT_TRUE(play_->GetBuffFrame()->isVisible());
    engine::Vec2 place = Enemies()->GetEnemyPosition(ENEMY_LEFT) + engine::Vec2(110, 400);
    EXPECT_FLOAT_EQ(play_->GetBuffGauge(3)->getPositionX(), place.x);
    EXPECT_FLOAT_EQ(play_->GetBuffGauge(3)->getPositionY(), place.y);
    EXPECT_TRUE(play_->GetPlayEffectsBack()->GetCakeGlow()->isVisible());
    EXPECT_TRUE(effects->GetSparkleSprite(0)->isVisible());
    // Nothing of the pictures stands over the game now: the cupcakes have faded.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(effects->GetCakeSprite("cake_cupcake_sprite.png", i)->getOpacity(), 0) << i;
    EXPECT_EQ(effects->GetCakeSprite("cake.png")->getOpacity(), 0);
    // The 4.3 s of pictures took no game time (the frame that resumed the clock at most).
    EXPECT_NEAR(static_cast<double>(Elapsed()), elapsed, 17);
    frames(1);
    EXPECT_NEAR(Dump("play.buffTimeLeft").asDouble(), 1700, 4);

    // The tower was filled to 14 and stacked in one straight column on the floor.
    ASSERT_EQ(Tower().size(), 14u);
    float y = 0.045f * kHeight + 0.4f * 76;
    EXPECT_NEAR(Centre(Tower().front()).x, kWidth / 2, 0.5f);
    EXPECT_NEAR(Centre(Tower().front()).y, y, 1.0f);
    for (size_t i = 1; i < Tower().size(); ++i) {
        EXPECT_NEAR(Centre(Tower()[i]).x, kWidth / 2, 1.0f) << i;
        EXPECT_GT(Centre(Tower()[i]).y, Centre(Tower()[i - 1]).y) << i;
    }
}

TEST_F(CakeTest, TheCakeBuffEndsAfterSeventeenSecondsWithThePlayMusic) {
    StartPlaying();
    FeedUpgrade(4);
    RunToPhase(3);
    int n = 0;
    while (play_->GetScoreMultiplier() != 1 && n < 2000) {
        frames(1);
        ++n;
    }
    EXPECT_NEAR(n, 17 * 60, 2);
    EXPECT_FALSE(play_->IsCakeRunning());
    EXPECT_FALSE(AnyCakePictureShown());
    EXPECT_FALSE(play_->GetPlayEffectsBack()->GetCakeGlow()->isVisible());
    EXPECT_FALSE(play_->GetBuffGauge(3)->isVisible());
    EXPECT_FALSE(play_->GetBuffFrame()->isVisible());
    EXPECT_EQ(LastMusic().name.find("bgm_play.mp3") != std::string::npos, true);
    EXPECT_EQ(LastMusic().value, 1);  // looping again
    EXPECT_EQ(GameManager::Instance()->GetCurrentBGM(), "bgm_play.mp3");
    EXPECT_EQ(play_->GetPlayEffects()->GetCakePhase(), 0);

    // A diamond with no x32 gauge showing makes the x32 buff again.
    FeedUpgrade(4);
    RunToPhase(3);
    EXPECT_EQ(play_->GetScoreMultiplier(), 32);
    EXPECT_TRUE(play_->GetBuffGauge(3)->isVisible());
}

TEST_F(CakeTest, ADiamondFedWhileTheX32GaugeShowsMakesTheNextCakeBuffX64) {
    StartPlaying();
    FeedUpgrade(4);
    RunToPhase(3);
    frames(60);
    ASSERT_TRUE(play_->GetBuffGauge(3)->isVisible());
    FeedUpgrade(4);  // the running cake buff ends and a new event begins
    EXPECT_FALSE(play_->GetPlayEffectsBack()->GetCakeGlow()->isVisible());
    EXPECT_EQ(play_->GetPlayEffects()->GetCakePhase(), 1);
    EXPECT_TRUE(play_->IsCakeRunning());
    RunToPhase(3);
    EXPECT_EQ(play_->GetScoreMultiplier(), 64);
    EXPECT_TRUE(play_->GetBuffGauge(4)->isVisible());
    EXPECT_FALSE(play_->GetBuffGauge(3)->isVisible());
    frames(1);
    EXPECT_EQ(Dump("play.buffGauge").asInt(), 4);
    EXPECT_EQ(Dump("play.buffLevel").asInt(), 4);
    // Upgrade blocks fed during the cake buff start no buff of their own.
    FeedUpgrade(1);
    EXPECT_EQ(play_->GetScoreMultiplier(), 64);
    EXPECT_TRUE(play_->GetBuffGauge(4)->isVisible());
}

TEST_F(CakeTest, ARunningComboGoesOnAfterTheEvent) {
    StartPlaying();
    Access::ComboCount(play_) = 3;
    Clock().OpenComboWindow(Utility::GetTickCount());
    frames(1);
    FeedUpgrade(4);
    RunToPhase(3);
    unsigned now = Utility::GetTickCount();
    EXPECT_EQ(play_->GetComboCount(), 3);
    EXPECT_NEAR(static_cast<double>(Clock().GetComboTick()), now, 17);
    frames(1);
    EXPECT_NEAR(static_cast<double>(Clock().GetComboMsLeft()), 4000, 40);
}

// The light stays dark while the bands pop in and fades in as the cake rises; the four cupcakes
// slide in, one into each corner of the screen, and leave with the event's pictures.
TEST_F(CakeTest, TheLightFadesInAndTheCupcakesSlideIntoTheCorners) {
    StartPlaying();
    PlayEffects* effects = play_->GetPlayEffects();
    engine::Sprite* light = effects->GetCakeSprite("cake_light.png");
    FeedUpgrade(4);
    int lightShown = 0;
    while (effects->GetCakePhase() == 1) {
        lightShown = std::max<int>(lightShown, light->getOpacity());
        frames(1);
    }
    EXPECT_EQ(lightShown, 0);
    EXPECT_LT(light->getOpacity(), 128);  // the phase's first frame: fading in, not at once
    frames(20);
    EXPECT_EQ(light->getOpacity(), 255);

    frames(20);               // the cupcakes have slid in
    bool corners[2][2] = {};  // [right][top]
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* cupcake = effects->GetCakeSprite("cake_cupcake_sprite.png", i);
        const engine::Rect box = cupcake->getBoundingBox();
        EXPECT_EQ(cupcake->getOpacity(), 255);
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), kWidth);
        EXPECT_GE(box.getMinY(), 0);
        EXPECT_LE(box.getMaxY(), kHeight);
        const bool right = box.getMaxX() > kWidth - 1;
        const bool top = box.getMaxY() > kHeight - 1;
        EXPECT_TRUE(right || box.getMinX() < 1);
        EXPECT_TRUE(top || box.getMinY() < 1);
        corners[right][top] = true;
    }
    EXPECT_TRUE(corners[0][0] && corners[0][1] && corners[1][0] && corners[1][1]);

    RunToPhase(3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(effects->GetCakeSprite("cake_cupcake_sprite.png", i)->getOpacity(), 0) << i;
}

// A diamond that reaches a wall in the very update in which a running buff ends: the event must
// run through to its third phase and give the play update back, not be closed by the buff's end.
TEST_F(CakeTest, ADiamondAtTheWallAsABuffEndsStillRunsTheEventThrough) {
    StartPlaying();
    frames(10);
    FeedUpgrade(1);
    // The buff runs out on the next frame, and a diamond lies against the right wall, so that
    // the next physics step reports it.
    Clock().OpenBuffWindow(Utility::GetTickCount() - 5000 + 5, 5000);
    Block* diamond = play_->GetBlockGenerator()->CreateUpgradeBlock(4);
    PlayLayer::BlockPlaceInfo placement;
    placement.block = diamond;
    placement.position = engine::Vec2(kWidth + 180, 600);
    play_->AddNewBlockAtPosition(nullptr, placement, false);
    frames(1);
    EXPECT_EQ(play_->GetPlayEffects()->GetCakePhase(), 1);
    EXPECT_TRUE(play_->IsCakeRunning());
    ASSERT_TRUE(RunUntil([&] { return Access::IsUpdatePlayScheduled(play_); }, 600));
    EXPECT_EQ(play_->GetPlayEffects()->GetCakePhase(), 3);
    EXPECT_EQ(play_->GetScoreMultiplier(), 32);
    EXPECT_TRUE(play_->GetBuffGauge(3)->isVisible());
    const long long left = Clock().GetMsLeft();
    frames(60);
    EXPECT_LT(Clock().GetMsLeft(), left - 900);  // the clock runs again
}

// The end of a game during the cake buff stops it without putting the play music back over the
// result music (the game's end closes the buff twice, after starting that music).
TEST_F(CakeTest, AGameEndingDuringTheCakeBuffKeepsTheResultMusic) {
    StartPlaying();
    FeedUpgrade(4);
    RunToPhase(3);
    frames(10);
    GameManager::Instance()->GetGameDataFile()->GetGameData()->SetTopaz(0);
    LeaveTimeMs(0);
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_ENDED; }, 120));
    EXPECT_NE(LastMusic().name.find("bgm_result.mp3"), std::string::npos);
    EXPECT_EQ(GameManager::Instance()->GetCurrentBGM(), "bgm_result.mp3");
    EXPECT_FALSE(play_->IsCakeRunning());
    EXPECT_FALSE(AnyCakePictureShown());
}

// Draws the running buff and each cake phase with the software renderer. The pictures must differ
// where the effects are; with TOVARO_SCREENSHOT_DIR set they are also written there as PNG files.
class CakePictureTest : public CakeTest {
protected:
    void SetUp() override {
        CakeTest::SetUp();
        picture_ = std::make_unique<testing_support::ScenePicture>(static_cast<int>(kWidth),
                                                                   static_cast<int>(kHeight));
    }
    void TearDown() override {
        CakeTest::TearDown();
        picture_.reset();
    }
    void Draw(const char* name) { ASSERT_TRUE(picture_->draw(*view_, name)); }
    engine::Color4B At(float x, float y) const { return picture_->at(x, y); }
    static int Distance(engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<testing_support::ScenePicture> picture_;
};

TEST_F(CakePictureTest, TheBuffAndEachCakePhaseShowOnScreen) {
    StartPlaying();
    frames(30);
    Gauge* gauge = play_->GetBuffGauge(0);
    engine::Vec2 badge = Enemies()->GetEnemyPosition(ENEMY_LEFT) + engine::Vec2(110, 400);
    Draw("play_before");
    engine::Color4B centre = At(352, 528), badgeBefore = At(badge.x, badge.y);
    engine::Color4B bottom = At(352, 20), towerFoot = At(300, 100);

    FeedUpgrade(1);
    frames(90);  // 1.5 s into the x4 buff
    ASSERT_TRUE(gauge->isVisible());
    Draw("buff_x4");
    EXPECT_GT(Distance(At(badge.x, badge.y), badgeBefore), 30);  // the gauge's badge
    EXPECT_GT(Distance(At(352, 20), bottom), 10);                // the game glow

    frames(1000);  // the buff is over
    FeedUpgrade(4);
    frames(84);  // 1.4 s: the bands and the cake have popped in
    ASSERT_EQ(play_->GetPlayEffects()->GetCakePhase(), 1);
    Draw("cake_phase1");
    EXPECT_GT(Distance(At(352, 528), centre), 60);  // the cake over the dimmed screen

    RunToPhase(2);
    frames(40);  // the cake has risen, the stars burst
    Draw("cake_phase2");
    EXPECT_GT(Distance(At(352, 320), centre), 30);     // "wow"
    EXPECT_GT(Distance(At(300, 100), towerFoot), 30);  // the characters' backdrop

    RunToPhase(3);
    frames(20);
    Draw("cake_phase3");
    EXPECT_GT(Distance(At(352, 20), bottom), 10);                // the cake glow
    EXPECT_GT(Distance(At(badge.x, badge.y), badgeBefore), 30);  // the x32 badge
}

}  // namespace
}  // namespace play_test
