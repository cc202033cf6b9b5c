// The pause pop-up over a game: the slide in over the dark layer, what it holds still, the game
// time it keeps out, the combo window, the pause button during the result, and a game that ends
// while the pop-up slides in.
#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/GameStates.h"
#include "Framework/Utility.h"
#include "Scenes/Option/OptionLayer.h"
#include "Scenes/Play/PauseLayer.h"
#include "engine/base/Clock.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

// One frame of the timer (ms).
constexpr double kFrameMs = 1000.0 / 60.0;

class PauseTest : public PlayTest {
protected:
    engine::Node* Named(const std::string& name) {
        return Director()->getRunningScene()->findNodeByName(name);
    }
    GameState* State() { return GameManager::Instance()->GetGameState(); }

    /// Presses the pause button and waits for the pop-up to settle (the director then pauses).
    void Pause() {
        TapNode(Named("pauseButton"));
        ASSERT_EQ(State(), PauseState::Instance());
        ASSERT_TRUE(RunUntil([&] { return Director()->isPaused(); }, 60));
    }
    /// Presses a button of the pause pop-up and runs its slide out.
    void Choose(const char* button) {
        TapNode(Named(button));
        frames(30);
    }
};

TEST_F(PauseTest, ThePopUpSlidesInOverTheDarkLayerAndHoldsTheGameStill) {
    StartPlaying();
    const size_t effectsBefore = Calls("playEffect").size();
    TapNode(Named("pauseButton"));
    EXPECT_EQ(State(), PauseState::Instance());
    PauseLayer* pause = play_->GetPauseLayer();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getParent(), play_);
    EXPECT_EQ(pause->getLocalZOrder(), 104);
    EXPECT_EQ(pause->getTag(), 104);
    EXPECT_GT(pause->getPositionY(), 0);  // on its way down from the top of the window
    EXPECT_FALSE(Director()->isPaused());
    EXPECT_FALSE(Access::IsUpdatePlayScheduled(play_));
    EXPECT_EQ(Silent()->getMusicState(), engine::MusicState::Paused);
    auto* dark = dynamic_cast<engine::LayerColor*>(play_->getChildByTag(102));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->getLocalZOrder(), 102);
    EXPECT_EQ(dark->getOpacity(), 200);
    std::vector<std::string> effects = Calls("playEffect");
    ASSERT_EQ(effects.size(), effectsBefore + 2);  // the click, then the pop-up sound
    EXPECT_EQ(effects.back(), "Audio/SFX/Common/popup_open.mp3");

    ASSERT_TRUE(RunUntil([&] { return Director()->isPaused(); }, 30));
    EXPECT_EQ(pause->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(play_->GetPauseTickCount(), Utility::GetTickCount());
    EXPECT_EQ(Dump("play.popup.top").asString(), "PauseLayer");

    // The game under the pop-up neither runs nor takes touches: a drag on a block starts nothing.
    const long long timeLeft = Clock().GetMsLeft();
    Drag(Centre(Tower()[3]), Centre(Tower()[3]) + engine::Vec2(-200, 0), 5);
    frames(30);
    EXPECT_EQ(Clock().GetMsLeft(), timeLeft);
    EXPECT_EQ(play_->GetMouseJoint(), nullptr);
    EXPECT_EQ(Tower().size(), 14u);
}

TEST_F(PauseTest, ResumeAfterAnyPauseLeavesTheTimeOfThePress) {
    // The pause lengths differ by ten minutes and a trip to the background; the game time that
    // passes between the last timer run before the press and the first one after the slide out
    // is the same two frames each time (the one the press came in, the one after play resumes).
    for (double seconds : {0.5, 600.0}) {
        SCOPED_TRACE(seconds);
        engine::Random::seed(20260101);
        StartPlaying();
        SkipPlayTime(20000);
        frames(10);
        TapNode(Named("pauseButton"));
        const long long before = Clock().GetMsLeft();  // as of the last timer run before the press
        ASSERT_TRUE(RunUntil([&] { return Director()->isPaused(); }, 60));
        engine::Clock::advance(seconds / 2);
        // Going to the background and back, as the application delegate does it.
        play_->GoToBackground();
        engine::Clock::advance(seconds / 2);
        play_->ComeToForeground();
        frames(5);
        EXPECT_EQ(Clock().GetMsLeft(), before);  // nothing runs under the pop-up

        TapNode(Named("pauseResume"));
        ASSERT_TRUE(RunUntil([&] { return play_->GetPauseLayer() == nullptr; }, 60));
        EXPECT_FALSE(Director()->isPaused());
        EXPECT_EQ(State(), PlayState::Instance());
        EXPECT_EQ(play_->getChildByTag(102), nullptr);  // the dark layer went with the pop-up
        EXPECT_EQ(Silent()->getMusicState(), engine::MusicState::Playing);
        frames(1);
        EXPECT_NEAR(static_cast<double>(Clock().GetMsLeft()), before - 2 * kFrameMs, 2.0);
        Director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

TEST_F(PauseTest, ResumingWithAComboRunningRestartsTheComboWindow) {
    struct Case {
        int combo;
        bool restarts;
    };
    for (Case c : {Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(c.combo);
        StartPlaying();
        Access::ComboCount(play_) = c.combo;
        if (c.combo > 0)
            Clock().OpenComboWindow(Utility::GetTickCount() - 3000);
        else
            Clock().CloseComboWindow();
        const unsigned comboTick = Clock().GetComboTick();
        Pause();
        engine::Clock::advance(30);
        const unsigned pressed = Utility::GetTickCount();
        TapNode(Named("pauseResume"));
        // The window restarts at the press of resume: the frame the finger lifts, two frames on
        // from the tap's start.
        if (c.restarts) {
            EXPECT_NEAR(static_cast<double>(Clock().GetComboTick()), pressed + 2000.0 / 60, 1.0);
        } else {
            EXPECT_EQ(Clock().GetComboTick(), comboTick);
        }
        frames(30);
        Director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

TEST_F(PauseTest, APauseDuringTheCakeEventLeavesTheClockToTheEvent) {
    StartPlaying();
    SkipPlayTime(20000);
    frames(10);
    const long long before = Clock().GetMsLeft();
    play_->PlayLastUpgradeAnimation();  // a diamond was fed: the event holds the clock
    frames(30);
    Pause();
    engine::Clock::advance(60);
    TapNode(Named("pauseResume"));
    ASSERT_TRUE(RunUntil([&] { return play_->GetPauseLayer() == nullptr; }, 60));
    EXPECT_EQ(State(), PlayState::Instance());
    EXPECT_FALSE(Access::IsUpdatePlayScheduled(play_));  // still the event's
    // The event's last phase starts the play update again; neither the event nor the pause
    // inside it took game time: the next timer run is one frame on from the last one before.
    ASSERT_TRUE(RunUntil([&] { return Access::IsUpdatePlayScheduled(play_); }, 600));
    frames(1);
    EXPECT_NEAR(static_cast<double>(Clock().GetMsLeft()), before - kFrameMs, 2.0);
}

// Pause pressed during the second between the time-out and the game's end: resume finishes the
// sequence that had begun, it does not run the time check and the volcano again.
TEST_F(PauseTest, APauseDuringTheTimeOutFinishesItOnResume) {
    StartPlaying();
    GameManager::Instance()->GetGameDataFile()->GetGameData()->SetTopaz(0);
    LeaveTimeMs(0);
    frames(2);  // the time is up: the volcano erupts, the game ends a second later
    auto volcanoes = [&] {
        int n = 0;
        for (const std::string& e : Calls("playEffect"))
            n += e.find("Play_volcano.mp3") != std::string::npos ? 1 : 0;
        return n;
    };
    ASSERT_EQ(volcanoes(), 1);
    Pause();
    TapNode(Named("pauseResume"));
    ASSERT_TRUE(RunUntil([&] { return play_->GetPauseLayer() == nullptr; }, 60));
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_ENDED; }, 120));
    EXPECT_EQ(volcanoes(), 1);
    EXPECT_FALSE(Access::IsUpdatePlayScheduled(play_));
    EXPECT_EQ(Dump("play.sign").asString(), "time_over.png");
    EXPECT_EQ(Dump("play.labels.time").asString(), "00:00.00");
}

TEST_F(PauseTest, ThePauseButtonDoesNothingWhileTheResultIsDue) {
    StartPlaying();
    GameManager::Instance()->SetState(GameOverState::Instance());
    const size_t effectsBefore = Calls("playEffect").size();
    TapNode(Named("pauseButton"));
    frames(30);
    EXPECT_EQ(State(), GameOverState::Instance());
    EXPECT_EQ(play_->GetPauseLayer(), nullptr);
    EXPECT_FALSE(play_->IsPauseShown());
    EXPECT_FALSE(Director()->isPaused());
    EXPECT_TRUE(Access::IsUpdatePlayScheduled(play_));
    EXPECT_EQ(Calls("playEffect").size(), effectsBefore);  // not even the click
}

TEST_F(PauseTest, AGameThatEndsWhileThePopUpSlidesInShowsItsResultOnResume) {
    StartPlaying();
    play_->EndPlay();
    // The end picture fades for 2 s; pause is pressed just before it has gone, so the game's
    // end comes while the pop-up slides in and the result is held back for the pause.
    frames(2 * 60 - 8);
    TapNode(Named("pauseButton"));
    ASSERT_TRUE(RunUntil([&] { return Director()->isPaused(); }, 60));
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_RESULT);
    EXPECT_EQ(State(), PauseState::Instance());
    EXPECT_EQ(play_->GetResultLayer(), nullptr);

    TapNode(Named("pauseResume"));
    ASSERT_TRUE(RunUntil([&] { return play_->GetPauseLayer() == nullptr; }, 60));
    EXPECT_EQ(State(), GameOverState::Instance());
    EXPECT_NE(play_->GetResultLayer(), nullptr);
    EXPECT_FALSE(Access::IsUpdatePlayScheduled(play_));
}

TEST_F(PauseTest, AChoiceWhileThePopUpSlidesInLeavesTheGameRunning) {
    StartPlaying();
    TapNode(Named("pauseButton"));
    frames(3);  // the pop-up is still on its way in
    ASSERT_FALSE(Director()->isPaused());
    ASSERT_NE(play_->GetPauseLayer(), nullptr);
    play_->PopPause(ResumeState::Instance());  // what its resume button does
    play_->PopPause(ResumeState::Instance());  // a second press in the same frame does nothing
    frames(60);
    EXPECT_EQ(play_->GetPauseLayer(), nullptr);
    EXPECT_FALSE(Director()->isPaused());
    EXPECT_EQ(State(), PlayState::Instance());
    EXPECT_TRUE(Access::IsUpdatePlayScheduled(play_));
}

// The options open over the pop-up with their close button, and the pop-up's buttons wait until
// that button closes them.
TEST_F(PauseTest, TheOptionsButtonOpensTheOptionsUntilTheirCloseButton) {
    StartPlaying();
    Pause();
    PauseLayer* pause = play_->GetPauseLayer();
    TapNode(Named("pauseOption"));
    OptionLayer* options = nullptr;
    for (engine::Node* child : pause->getChildren())
        if (auto* o = dynamic_cast<OptionLayer*>(child)) options = o;
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsCloseButtonEnabled());
    EXPECT_FALSE(pause->IsMenuEnabled());
    ASSERT_NE(Named("menuItemClose"), nullptr);
    EXPECT_TRUE(Named("menuItemClose")->isVisible());

    TapNode(Named("menuItemClose"));
    frames(1);
    EXPECT_EQ(Named("menuItemClose"), nullptr);
    EXPECT_TRUE(pause->IsMenuEnabled());
    EXPECT_EQ(play_->GetPauseLayer(), pause);
    EXPECT_EQ(State(), PauseState::Instance());
}

}  // namespace
}  // namespace play_test
