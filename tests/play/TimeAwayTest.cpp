// Time away from a game that is not play time: a trip to the background and the back key's exit
// box. Every clock of the game (the time left, a running buff, the combo window, the bombs'
// fuses, the cake event's and the gem offer's holds) loses exactly the time away, once.
#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/UI/Gauge.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/PlayEffects.h"
#include "engine/base/Clock.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

class TimeAwayTest : public PlayTest {
protected:
    /// The application goes to the background for `seconds` and comes back, as the application
    /// delegate handles it (a box still open keeps the director paused).
    void Away(double seconds) {
        Director()->pause();
        play_->GoToBackground();
        engine::Clock::advance(seconds);
        if (MsgBox::GetOpenBoxes().empty()) Director()->resume();
        play_->ComeToForeground();
    }

    GameData* Data() { return GameManager::Instance()->GetGameDataFile()->GetGameData(); }
    MsgBox* OpenBox() {
        const std::vector<MsgBox*>& boxes = MsgBox::GetOpenBoxes();
        return boxes.empty() ? nullptr : boxes.back();
    }
};

// One frame of the timer (ms).
constexpr double kFrameMs = 1000.0 / 60.0;

TEST_F(TimeAwayTest, ARunningBuffAndComboKeepTheirTimeOverATripAway) {
    StartPlaying();
    frames(10);
    FeedUpgrade(1);  // a x4 buff of 5 s
    Access::ComboCount(play_) = 2;
    Clock().OpenComboWindow(Utility::GetTickCount());
    frames(60);  // 1 s of both
    const long long buffLeft = Clock().GetBuffMsLeft();
    const long long comboLeft = Clock().GetComboMsLeft();
    const long long timeLeft = Clock().GetMsLeft();
    ASSERT_NEAR(static_cast<double>(buffLeft), 4000, 40);

    Away(60);
    frames(1);
    EXPECT_EQ(play_->GetScoreMultiplier(), 4);
    EXPECT_TRUE(play_->GetBuffGauge(0)->isVisible());
    EXPECT_NEAR(static_cast<double>(Clock().GetBuffMsLeft()), buffLeft - kFrameMs, 2);
    EXPECT_EQ(play_->GetComboCount(), 2);
    EXPECT_NEAR(static_cast<double>(Clock().GetComboMsLeft()), comboLeft - kFrameMs, 2);
    EXPECT_NEAR(static_cast<double>(Clock().GetMsLeft()), timeLeft - kFrameMs, 2);
}

TEST_F(TimeAwayTest, ABombsFuseDoesNotBurnAway) {
    StartPlaying();
    frames(30);
    BombBlock* bomb = BombAt(3);
    Flags().attackShield = true;  // no push topples the tower meanwhile
    frames(6 * 60);
    Away(30);
    frames(60);  // 7 s of fuse: the bomb goes off after 9 s
    EXPECT_FALSE(bomb->IsExploded());
    frames(3 * 60);
    EXPECT_TRUE(bomb->IsExploded());
}

TEST_F(TimeAwayTest, TheCakeEventAndTheGemOfferKeepTheTimeAwayOutOnce) {
    struct Case {
        const char* name;
        bool cake;  // else the gem offer, answered Yes
    };
    for (Case c : {Case{"cake event", true}, Case{"gem offer", false}}) {
        SCOPED_TRACE(c.name);
        engine::Random::seed(20260101);
        StartPlaying();
        frames(10);
        long long before = 0;
        if (c.cake) {
            LeaveTimeMs(60000);
            frames(1);
            before = Clock().GetMsLeft();
            FeedUpgrade(4);
            frames(30);  // the event's first phase
            Away(30);
            ASSERT_TRUE(RunUntil([&] { return Access::IsUpdatePlayScheduled(play_); }, 600));
            frames(1);
            // The event and the time away took nothing; the frame after the event one frame.
            EXPECT_NEAR(static_cast<double>(Clock().GetMsLeft()), before - kFrameMs, 20);
        } else {
            Data()->SetTopaz(12);
            LeaveTimeMs(0);
            frames(3);
            MsgBox* box = OpenBox();
            ASSERT_NE(box, nullptr);
            before = Clock().GetMsLeft();
            Away(30);
            TapNode(box->GetYesButton());
            frames(1);
            // The 30 s given for the gems, less the frames since the question: not 30 s more.
            EXPECT_NEAR(static_cast<double>(Clock().GetMsLeft()), before + 30000 - 2 * kFrameMs,
                        20);
        }
        Director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

TEST_F(TimeAwayTest, TheExitBoxTakesNoGameTimeAndNoFuse) {
    StartPlaying();
    frames(30);
    BombBlock* bomb = BombAt(3);
    Flags().attackShield = true;  // no push topples the tower meanwhile
    frames(60);
    const long long timeLeft = Clock().GetMsLeft();
    Back();  // the exit box
    MsgBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Director()->isPaused());
    engine::Clock::advance(21.5);
    frames(5);
    TapNode(box->GetNoButton());
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_FALSE(Director()->isPaused());
    frames(1);
    // The frame of the back key and the frames of the tap: a few frames, not 21.5 s.
    EXPECT_NEAR(static_cast<double>(Clock().GetMsLeft()), timeLeft - 4 * kFrameMs, 3 * kFrameMs);
    frames(60);  // 2 s of fuse and the frames around the box
    EXPECT_FALSE(bomb->IsExploded());
    frames(8 * 60);
    EXPECT_TRUE(bomb->IsExploded());
}

}  // namespace
}  // namespace play_test
