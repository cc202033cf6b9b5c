/*
 * Drives the application delegate through launch, going to the background and coming back, and
 * checks what is saved, paused and resumed. Each test starts from a delegate that has run and a
 * manager that has loaded its save, then calls the two background and foreground handlers
 * directly, as the host would. Results are read from the files on disk, from the director's pause
 * flag and from the call record of the silent audio backend. Time away is simulated by advancing
 * the engine clock between the two calls.
 */
#include <json/json.h>

#include <cstdio>

#include "AppDelegate.h"
#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/QuestManager.h"
#include "Framework/GameStates.h"
#include "Framework/Utility.h"
#include "Scenes/Intro/ProducerLogoLayer.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/core/View.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

// A launched application delegate, the way the host starts it, with the save file loaded.
class AppDelegateTest : public FrameworkTest {
protected:
    // The base set-up clears the services before the delegate starts, so that launching builds
    // them anew. Init needs the launched application, and the last line lets one frame run before
    // a test looks at the screen.
    void SetUp() override {
        FrameworkTest::SetUp();
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->run());
        GameManager::Instance()->Init();
        frames(1);
    }
    // The director and its scene go before the delegate, because resetting the delegate releases
    // the manager, which nodes may still use while they leave.
    void TearDown() override {
        engine::Director::destroyInstance();
        app_.reset();  // releases the manager
        FrameworkTest::TearDown();
    }

    // A game on the play screen, under way (the tower full and "go" over).
    PlayLayer* StartPlaying() {
        AssetManager::Instance()->LoadImages();
        GameManager::Instance()->ChangeState(PlayState::Instance());
        // The wait is limited to 900 frames, 15 seconds of game time, so a game that never starts
        // gives a failure and a null result instead of a hang. Callers must check for null before
        // using the layer.
        for (int i = 0; i < 900; ++i) {
            PlayLayer* play = GameManager::Instance()->GetPlayLayer();
            if (play != nullptr && play->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING)
                return play;
            frames(1);
        }
        ADD_FAILURE() << "the game did not start";
        return nullptr;
    }
    // Parses the file on disk instead of asking the settings store, so a value counts only once it
    // has been written out.
    Json::Value Settings() {
        Json::Value settings;
        Json::Reader().parse(ReadFile(DataPath("settings.json")), settings);
        return settings;
    }
    SoundManager* Sound() { return SoundManager::Instance(); }

    std::unique_ptr<AppDelegate> app_;
};

TEST_F(AppDelegateTest, LaunchingSetsUpTheDirectorAndRunsTheLogoFirst) {
    engine::View* view = Director()->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize().width, 704);
    EXPECT_EQ(view->getDesignResolutionSize().height, 1056);
    EXPECT_DOUBLE_EQ(Director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(Director()->isDisplayStats());
    engine::Scene* scene = Director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ProducerLogoLayer*>(scene->getChildren().front()), nullptr);
    EXPECT_EQ(GameManager::Instance()->GetGameState(), ProducerLogoState::Instance());
    Back();  // nothing to leave yet
    EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());
}

TEST_F(AppDelegateTest, GoingToTheBackgroundSavesTheFourRecords) {
    // With both files deleted, whatever is read below must have been written by the call to
    // applicationDidEnterBackground.
    std::remove(DataPath("gameData.dat").c_str());
    std::remove(DataPath("settings.json").c_str());
    GameManager::Instance()->GetGameDataFile()->GetGameData()->SetCoin(777);
    QuestManager::Instance()->SetCurLevel(3);
    app_->applicationDidEnterBackground();

    EXPECT_TRUE(Director()->isPaused());
    EXPECT_NE(ReadFile(DataPath("gameData.dat")).find("\"coin\" : 777"), std::string::npos);
    Json::Value settings = Settings();
    // The quest level is stored as a plain number, while the two records after it are each stored
    // as one string, so only their type is checked.
    EXPECT_EQ(settings[QuestData::GetQuestLevelKey(0)].asInt(), 3);
    EXPECT_TRUE(settings[MyInformation::kRecordKey].isString());
    EXPECT_TRUE(settings[LifeSystem::kRecordKey].isString());
}

TEST_F(AppDelegateTest, ThePlayTimerDoesNotCountTheTimeAway) {
    PlayLayer* play = StartPlaying();
    ASSERT_NE(play, nullptr);
    frames(60);
    const long long left = play->GetGameClock().GetMsLeft();
    // Read right before leaving, with no frame run in between, so the pause tick can be compared
    // for equality.
    const unsigned away = Utility::GetTickCount();
    app_->applicationDidEnterBackground();
    EXPECT_EQ(play->GetPauseTickCount(), away);
    // An hour is 3,600,000 ms. If it were counted, the time left would miss the expected value by
    // far more than the 2 ms tolerance, which only has to absorb rounding around a frame of 16.67
    // ms.
    engine::Clock::advance(3600);
    app_->applicationWillEnterForeground();
    EXPECT_FALSE(Director()->isPaused());
    frames(1);
    // One frame of play later: the hour away is not counted.
    EXPECT_NEAR(static_cast<double>(play->GetGameClock().GetMsLeft()), left - 1000.0 / 60, 2.0);
}

TEST_F(AppDelegateTest, WithoutAGameNoTimerIsTouched) {
    PlayLayer* play = StartPlaying();
    ASSERT_NE(play, nullptr);
    // The value 17 is a marker: if either handler stored a tick count in this layer, it would be
    // overwritten.
    play->SetPauseTickCount(17);
    // Only the manager's pointer is cleared. The layer itself stays in the scene, so the test can
    // still read it and hand it back at the end.
    GameManager::Instance()->SetPlayLayer(nullptr);  // as when the play screen has gone
    app_->applicationDidEnterBackground();
    engine::Clock::advance(60);
    app_->applicationWillEnterForeground();
    EXPECT_EQ(play->GetPauseTickCount(), 17u);
    GameManager::Instance()->SetPlayLayer(play);
}

TEST_F(AppDelegateTest, MusicPausesAwayAndResumesOnReturn) {
    Sound()->PlayBackgroundMusic("bgm_mainmenu.mp3", true);
    app_->applicationDidEnterBackground();
    EXPECT_EQ(Silent()->getMusicState(), engine::MusicState::Paused);
    app_->applicationWillEnterForeground();
    EXPECT_EQ(Silent()->getMusicState(), engine::MusicState::Playing);
}

TEST_F(AppDelegateTest, MusicOffSoundOnStartsTheAmbienceLoopOnReturn) {
    Sound()->SetMusicEnabled(false);
    Sound()->PlayEffect("Play_ambience.mp3", true);
    app_->applicationDidEnterBackground();
    EXPECT_EQ(Silent()->countCalls("stopAllEffects"), 1u);
    // Clearing the record here means that a playEffect call found below comes from the return and
    // not from the first PlayEffect above.
    Silent()->clearCalls();
    app_->applicationWillEnterForeground();
    const engine::AudioCall* played = Silent()->lastCall("playEffect");
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->name, "Audio/SFX/Play_ambience.mp3");
    EXPECT_EQ(played->value, 1);  // looping
    EXPECT_NE(played->id, 0u);

    // With the sound off too, nothing plays.
    Sound()->SetSoundEnabled(false);
    // Cleared after the sound is switched off, so the count covers just the two handler calls.
    Silent()->clearCalls();
    app_->applicationDidEnterBackground();
    app_->applicationWillEnterForeground();
    EXPECT_EQ(Silent()->countCalls("playEffect"), 0u);
}

TEST_F(AppDelegateTest, PauseAndResultPopUpsKeepTheGameStillOnReturn) {
    // The casts give both pointers one common type, which the braced list needs for the loop to
    // deduce its element type.
    for (GameState* state : {static_cast<GameState*>(PauseState::Instance()),
                             static_cast<GameState*>(GameOverState::Instance())}) {
        GameManager::Instance()->SetState(state);
        Sound()->PlayBackgroundMusic("bgm_play.mp3", true);
        app_->applicationDidEnterBackground();
        app_->applicationWillEnterForeground();
        EXPECT_TRUE(Director()->isPaused()) << GameStates::NameOf(state);
        EXPECT_EQ(Silent()->getMusicState(), engine::MusicState::Paused);
        // Undoes the pause that was just checked, so the second state starts from a running
        // director and does not inherit the first one's result.
        Director()->resume();
    }
}

TEST_F(AppDelegateTest, AnOpenMessageBoxKeepsTheGameStillOnReturn) {
    // The logo screen alone opens no box on the back key, so a GameLayer is added to answer it.
    Director()->getRunningScene()->addChild(GameLayer::create());
    Back();  // the exit box
    ASSERT_TRUE(Director()->isPaused());
    app_->applicationDidEnterBackground();
    app_->applicationWillEnterForeground();
    EXPECT_TRUE(Director()->isPaused());
    MsgBox* box = MsgBox::GetOpenBoxes().front();
    // Answers No through the box's owner, as the owner handles the buttons. It is this answer that
    // resumes the director, not the return to the foreground.
    box->GetOwner()->OnMsgBoxCallback(box, MSGBOX_BUTTON_NO);
    EXPECT_FALSE(Director()->isPaused());
}

}  // namespace
}  // namespace framework_test
