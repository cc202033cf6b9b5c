// The play screen's game flow: ready, go and play; the clock, its count-down and the gem offer;
// the score label; the end of a game by a block on the floor.
#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/GameStates.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

TEST_F(PlayTest, ReadyThenGoThenPlaying) {
    StartScreen();
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_READY);
    EXPECT_EQ(Dump("play.sign").asString(), "game_ready.png");
    EXPECT_FALSE(play_->isTouchEnabled());
    EXPECT_EQ(Dump("play.labels.time").asString(), "01:30.00");
    EXPECT_EQ(Dump("play.labels.score").asString(), "0");

    ASSERT_TRUE(RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_GO; }, 600));
    EXPECT_EQ(Dump("play.sign").asString(), "game_go.png");
    EXPECT_EQ(Tower().size(), 14u);
    // Go shows for 0.5 s (30 frames), then the game is on.
    int goFrames = 0;
    while (play_->GetPlayState() == PlayLayer::PLAY_STATE_GO && goFrames < 100) {
        frames(1);
        ++goFrames;
    }
    EXPECT_NEAR(goFrames, 30, 1);
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_PLAYING);
    EXPECT_TRUE(Dump("play.sign").isNull());
    EXPECT_TRUE(play_->isTouchEnabled());
    EXPECT_EQ(Calls("playEffect").size() >= 2, true);
}

TEST_F(PlayTest, TimeRunsFromNinetySeconds) {
    StartPlaying();
    frames(60);
    // About one second of play (the go moment starts the clock).
    EXPECT_NEAR(static_cast<double>(Clock().GetMsLeft()), 89000, 50);
    EXPECT_EQ(Dump("play.labels.time").asString().substr(0, 5), "01:29");
}

// The count-down under 11 s: the number's frame and the background's colour.
TEST_F(PlayTest, CountDownShowsTheSecondsWithTheirColours) {
    struct Case {
        float secondsLeft;
        const char* number;
        int r, g, b;
    };
    const Case cases[] = {
        {10.9f, "count_num10.png", 255, 255, 255}, {6.5f, "count_num6.png", 255, 255, 255},
        {5.5f, "count_num5.png", 255, 140, 0},     {2.5f, "count_num2.png", 255, 140, 0},
        {1.5f, "count_num1.png", 255, 0, 0},       {0.5f, "count_num0.png", 255, 0, 0},
    };
    StartPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Over 11 s the count-down is off, so the next second is drawn at once.
        LeaveTimeMs(20000);
        frames(1);
        EXPECT_FALSE(Dump("play.countDown.shown").asBool());
        LeaveTimeMs(static_cast<long long>(c.secondsLeft * 1000) + 17);  // one frame runs first
        frames(1);
        ASSERT_TRUE(Dump("play.countDown.shown").asBool());
        EXPECT_EQ(Dump("play.countDown.number").asString(), c.number);
        EXPECT_EQ(Dump("play.countDown.color.0").asInt(), c.r);
        EXPECT_EQ(Dump("play.countDown.color.1").asInt(), c.g);
        EXPECT_EQ(Dump("play.countDown.color.2").asInt(), c.b);
    }
}

// The count-down's disc flashes every second of the last ten, in white, then orange, then red:
// each second starts it again from full opacity.
TEST_F(PlayTest, TheCountDownDiscFlashesEverySecond) {
    StartPlaying();
    LeaveTimeMs(10500);
    for (int n = 10; n >= 0; --n) {
        SCOPED_TRACE(n);
        char name[32];
        std::snprintf(name, sizeof name, "count_num%d.png", n);
        ASSERT_TRUE(RunUntil([&] { return Dump("play.countDown.number").asString() == name; }, 70));
        frames(6);  // a tenth of the second in
        EXPECT_GT(Dump("play.countDown.opacity").asInt(), 200);
    }
}

TEST_F(PlayTest, ANegativeScoreShowsZero) {
    StartPlaying();
    Access::GameScore(play_) = -100;
    frames(1);
    EXPECT_EQ(play_->GetGameScore(), 0);
    EXPECT_EQ(Dump("play.labels.score").asString(), "0");
    Access::GameScore(play_) = 1234567;
    frames(1);
    EXPECT_EQ(Dump("play.labels.score").asString(), "1,234,567");
}

class GemOfferTest : public PlayTest {
protected:
    GameData* Data() { return GameManager::Instance()->GetGameDataFile()->GetGameData(); }
    // Lets the clock run out on the next frame.
    void TimeUp() {
        LeaveTimeMs(0);
        frames(1);
    }
    MsgBox* OpenBox() {
        const std::vector<MsgBox*>& boxes = MsgBox::GetOpenBoxes();
        return boxes.empty() ? nullptr : boxes.back();
    }
};

TEST_F(GemOfferTest, YesGivesThirtySecondsForTenGemsOnce) {
    StartPlaying();
    Data()->SetTopaz(12);
    TimeUp();
    frames(2);
    MsgBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTag(), 5);
    EXPECT_EQ(box->GetText(), "使用10个绿宝石，可增加30秒游戏时间。\n是否使用？");
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_PLAYING);
    EXPECT_EQ(Dump("play.labels.time").asString(), "00:00.00");  // the time is up
    // The clock stands still while the question is open.
    const long long before = Clock().GetMsLeft();
    frames(120);
    EXPECT_EQ(Clock().GetMsLeft(), before);

    const int limit = Clock().GetTimeLimitMs();
    TapNode(box->GetYesButton());
    EXPECT_EQ(Clock().GetTimeLimitMs(), limit + 30000);
    EXPECT_EQ(Data()->GetTopaz(), 2);
    GameDataFile onDisk("gameData.dat");  // written at once, not at the game's end
    ASSERT_TRUE(onDisk.Load());
    EXPECT_EQ(onDisk.GetGameData()->GetTopaz(), 2);
    EXPECT_TRUE(play_->IsGemOfferUsed());
    frames(2);
    EXPECT_GT(Clock().GetMsLeft(), 29000);
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_PLAYING);

    // The second time-up ends the game without asking, even with gems enough.
    Data()->SetTopaz(50);
    TimeUp();
    frames(2);
    EXPECT_EQ(OpenBox(), nullptr);
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_ENDED; }, 120));
    EXPECT_EQ(Dump("play.sign").asString(), "time_over.png");
    EXPECT_EQ(Dump("play.labels.time").asString(), "00:00.00");
    EXPECT_EQ(Data()->GetTopaz(), 50);
}

TEST_F(GemOfferTest, NoEndsTheGameWithTimeOver) {
    StartPlaying();
    Data()->SetTopaz(12);
    TimeUp();
    frames(2);
    MsgBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    TapNode(box->GetNoButton());
    EXPECT_EQ(Data()->GetTopaz(), 12);
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_ENDED; }, 120));
    EXPECT_TRUE(play_->IsTimeOver());
    EXPECT_EQ(Dump("play.sign").asString(), "time_over.png");
    // After the 2 s end picture: the final score and the result state.
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_RESULT; }, 200));
    EXPECT_EQ(GameManager::Instance()->GetGameState(), GameOverState::Instance());
    EXPECT_TRUE(Dump("play.sign").isNull());
}

TEST_F(GemOfferTest, TooFewGemsEndsTheGameAtOnce) {
    StartPlaying();
    Data()->SetTopaz(9);
    TimeUp();
    frames(2);
    EXPECT_EQ(OpenBox(), nullptr);
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_ENDED; }, 120));
    EXPECT_EQ(Dump("play.sign").asString(), "time_over.png");
}

// The bottom block rests on the floor all game long; any other block on the floor ends it.
TEST_F(PlayTest, OnlyASecondBlockOnTheFloorEndsTheGame) {
    StartPlaying();
    frames(120);
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_PLAYING);
    ASSERT_NEAR(Centre(Tower().front()).y, 0.045f * kHeight + 0.4f * 76, 3);

    // The top block is set down beside the tower, just above the floor.
    Block* top = Tower().back();
    top->GetBody()->SetTransform(b2Vec2(150 / kPointsPerMetre, 120 / kPointsPerMetre), 0);
    top->GetBody()->SetLinearVelocity(b2Vec2(0, 0));
    top->GetBody()->SetAwake(true);
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_ENDED; }, 120));
    EXPECT_EQ(Dump("play.sign").asString(), "game_over.png");
    EXPECT_FALSE(play_->IsTimeOver());
    std::vector<std::string> effects = Calls("playEffect");
    auto played = [&](const std::string& name) {
        for (const std::string& e : effects)
            if (e.find(name) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(played("Play_box_fall_down.mp3"));
    EXPECT_TRUE(played("Play_game_over.mp3"));
    EXPECT_FALSE(played("Play_time_over.mp3"));
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_RESULT; }, 200));
    EXPECT_EQ(GameManager::Instance()->GetGameState(), GameOverState::Instance());
}

TEST_F(PlayTest, TheDumpShowsThePlayScreenWhileItIsLive) {
    EXPECT_TRUE(Dump("play").isNull());
    StartPlaying();
    EXPECT_EQ(Dump("play.state").asInt(), 3);
    EXPECT_EQ(Dump("play.tower.length").asInt(), 14);
    EXPECT_EQ(Dump("play.enemies.length").asInt(), 2);
    EXPECT_TRUE(Dump("play.dragged").isNull());
    EXPECT_EQ(Dump("play.pending.removals").asInt(), 0);
    EXPECT_EQ(Dump("play.gameTime").asDouble(), 90.0);
    Director()->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_TRUE(Dump("play").isNull());
    EXPECT_EQ(GameManager::Instance()->GetPlayLayer(), nullptr);
}

// Whatever asks for a block's removal inside the physics step (the contact handlers run there)
// only queues it: the world is never changed while it steps.
TEST_F(PlayTest, NoBlockIsDestroyedInsideThePhysicsStep) {
    struct Meddler : b2ContactListener {
        PlayLayer* play = nullptr;
        b2ContactListener* real = nullptr;
        Block* victim = nullptr;
        void BeginContact(b2Contact* contact) override {
            if (victim != nullptr) play->DestroyBlock(victim, true);
            victim = nullptr;
            real->BeginContact(contact);
        }
    };
    StartPlaying();
    Meddler meddler;
    meddler.play = play_;
    meddler.real = play_->GetWorld()->GetContactManager().m_contactListener;
    meddler.victim = Tower()[5];
    // Block 6 is lifted off block 5, so that a contact begins again when it lands.
    b2Body* lifted = Tower()[6]->GetBody();
    lifted->SetTransform(lifted->GetPosition() + b2Vec2(0, 0.3f), 0);
    lifted->SetAwake(true);
    play_->GetWorld()->SetContactListener(&meddler);
    engine::LogCapture log;
    for (int i = 0; i < 30 && meddler.victim != nullptr; ++i)
        play_->StepPhysics();
    play_->GetWorld()->SetContactListener(meddler.real);
    ASSERT_EQ(meddler.victim, nullptr) << "no contact began";
    EXPECT_TRUE(log.contains("no block is destroyed in the physics step"));
    EXPECT_EQ(Tower().size(), 14u);
    EXPECT_EQ(Dump("play.pending.destructions").asInt(), 1);
    frames(1);
    EXPECT_EQ(Dump("play.pending.destructions").asInt(), 0);
    EXPECT_EQ(Tower().size(), 13u);
}

TEST_F(PlayTest, ARestartTearsTheGameDownAndStartsAFreshOne) {
    StartPlaying();
    SkipPlayTime(20000);
    frames(2);
    EXPECT_GE(Dump("play.playTimeMark").asInt(), 20000);
    Access::ChangeCount(play_) = 3;
    GameManager::Instance()->ChangeState(RestartState::Instance());
    EXPECT_EQ(GameManager::Instance()->GetGameState(), PlayState::Instance());
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_READY);
    EXPECT_EQ(Dump("play.playTimeMark").asInt(), 0);
    EXPECT_EQ(Dump("play.changeCount").asInt(), 0);
    EXPECT_EQ(Dump("play.sign").asString(), "game_ready.png");
    int animalLayers = 0;
    for (engine::Node* child : play_->getChildren())
        if (dynamic_cast<EnemyAnimationCache*>(child) != nullptr) ++animalLayers;
    EXPECT_EQ(animalLayers, 1);
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 600));
    EXPECT_EQ(Tower().size(), 14u);
}

}  // namespace
}  // namespace play_test
