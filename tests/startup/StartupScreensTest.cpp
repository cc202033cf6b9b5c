// The logo, loading, intro and title screens as the player meets them: what each shows and
// plays, how each leads to the next, the back key on them, and what they leave behind.
#include <string>

#include "Framework/LayoutAnimationObject.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/MsgBox.h"
#include "Scenes/Intro/IntroLayer.h"
#include "Scenes/Intro/LoadingLayer.h"
#include "Scenes/Intro/ProducerLogoLayer.h"
#include "Scenes/Title/TitleLayer.h"
#include "engine/base/Ref.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/MenuItem.h"
#include "startup/StartupFixture.h"
#include "support/RefusingPort.h"

namespace startup_test {
namespace {

constexpr const char* kJinglePath = "Audio/SFX/ProducerLogo_jingle.mp3";

class StartupScreensTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        deviceUser = "{\"uuid\": \"u-1\"}";
        GameManager::Instance()->Init();
    }
    /// Runs to the end of the fade into the screen of class `T` (at most `seconds`).
    template <class T>
    T* RunUntilShown(double seconds) {
        T* screen = nullptr;
        RunFor(seconds, [&] {
            screen = Shown<T>();
            return screen != nullptr &&
                   dynamic_cast<engine::TransitionScene*>(Director()->getRunningScene()) == nullptr;
        });
        return screen;
    }
    bool MusicIs(const std::string& name) {
        return Silent()->getBackgroundMusicName() == "Audio/BGM/" + name &&
               Silent()->getMusicState() == engine::MusicState::Playing;
    }
};

// Screens that show nothing: entering a state changes only the state.
struct NoScreens : GameScreens {
    NoScreens() : previous(GameScreens::Get()) { GameScreens::Register(this); }
    ~NoScreens() override { GameScreens::Register(previous); }
    void EnterState(GameState*) override {}
    GameScreens* previous;
};

TEST_F(StartupScreensTest, TheLogoPlaysItsCardThenTheLettersWithTheJingleAndLeavesNothingBehind) {
    NoScreens quiet;  // the logo's last step stays on screen
    RunScene(nullptr);
    frames(2);
    const size_t liveBefore = engine::Ref::liveCount();

    Director()->replaceScene(ProducerLogoLayer::scene());
    frames(1);
    auto* logo = Shown<ProducerLogoLayer>();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(StateName(), "ProducerLogoState");
    ASSERT_NE(logo->GetLogoObject(), nullptr);
    EXPECT_TRUE(
        engine::SpriteFrameCache::getInstance()->isSheetLoaded(ProducerLogoLayer::kLogoSheet));
    Back();  // nothing to leave yet
    EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());
    EXPECT_FALSE(GameManager::Instance()->GetIsKeyBackClicked());

    // The card's timeline, then the letters on white with the jingle, then half a second.
    ASSERT_TRUE(RunFor(3, [&] { return logo->GetLetters() != nullptr; }));
    frames(1);
    EXPECT_EQ(Calls("playEffect"), std::vector<std::string>{kJinglePath});
    EXPECT_EQ(StateName(), "ProducerLogoState");
    ASSERT_TRUE(RunFor(2, [&] { return logo->IsFinished(); }));
    EXPECT_EQ(StateName(), "LoadingState");
    EXPECT_EQ(Calls("unloadEffect"), std::vector<std::string>{kJinglePath});

    // The sheet, its frames and its texture go with the screen.
    EXPECT_FALSE(
        engine::SpriteFrameCache::getInstance()->isSheetLoaded(ProducerLogoLayer::kLogoSheet));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("logo0009.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey(ProducerLogoLayer::kLogoTexture),
              nullptr);
    Director()->replaceScene(engine::Scene::create());
    frames(2);
    drain();
    EXPECT_EQ(engine::Ref::liveCount(), liveBefore);
}

TEST_F(StartupScreensTest, TheLoadingScreenStartsTheMusicLoadsEverythingAndGoesOnToTheIntro) {
    for (bool music : {true, false}) {
        SoundManager::Instance()->SetMusicEnabled(music);
        Silent()->clearCalls();
        calls.clear();
        engine::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        GameManager::Instance()->SetState(LoadingState::Instance());
        if (Director()->getRunningScene() == nullptr)
            RunScene(LoadingLayer::create());
        else
            Director()->replaceScene(LoadingLayer::scene());
        frames(1);
        auto* loading = Shown<LoadingLayer>();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(Count("ShowProgressBar(true)"), 1);
        EXPECT_EQ(MusicIs("bgm_mainmenu.mp3"), music);
        EXPECT_EQ(Silent()->countCalls("playBackgroundMusic"), music ? 1u : 0u);
        Back();
        EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());

        // 0.7 s (42 frames) after it entered the stage, and not before.
        frames(36);
        EXPECT_FALSE(loading->HasLoaded());
        EXPECT_EQ(StateName(), "LoadingState");
        frames(8);
        EXPECT_TRUE(loading->HasLoaded());
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("block_blue.png"),
                  nullptr);
        EXPECT_EQ(StateName(), "IntroState");
        ASSERT_NE(RunUntilShown<IntroLayer>(2), nullptr);
    }
}

TEST_F(StartupScreensTest, ATapSkipsTheIntroAndTheTitleIsEnteredOnce) {
    AssetManager::Instance()->LoadImages();
    GameManager::Instance()->ChangeState(IntroState::Instance());
    auto* intro = RunUntilShown<IntroLayer>(2);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(MusicIs("Bgm_Intro.mp3"));
    EXPECT_EQ(GameManager::Instance()->GetCurrentBGM(), "Bgm_Intro.mp3");
    EXPECT_EQ(Count("ShowProgressBar(false)"), 1);
    // The back key does nothing on the intro, and leaves the exit box to the screens after it.
    Back();
    EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());
    EXPECT_FALSE(GameManager::Instance()->GetIsKeyBackClicked());

    frames(60);
    EXPECT_EQ(StateName(), "IntroState");
    const size_t clicks = Silent()->countCalls("playEffect");
    Tap(engine::Vec2(500, 300));  // anywhere
    EXPECT_EQ(StateName(), "TitleState");
    EXPECT_EQ(Silent()->countCalls("playEffect"), clicks);  // no click sound
    auto* title = RunUntilShown<TitleLayer>(2);
    ASSERT_NE(title, nullptr);
    // Long past the intro's own end: still the first title, and no fade after it.
    frames(9 * 60);
    EXPECT_EQ(Shown<TitleLayer>(), title);
    EXPECT_FALSE(Director()->hasPendingScene());
    EXPECT_EQ(StateName(), "TitleState");
    Back();
    EXPECT_EQ(MsgBox::GetOpenBoxes().size(), 1u);  // the title offers to quit
}

TEST_F(StartupScreensTest, TheIntroGoesOnToTheTitleWhenItsTimelineEnds) {
    AssetManager::Instance()->LoadImages();
    GameManager::Instance()->ChangeState(IntroState::Instance());
    auto* intro = RunUntilShown<IntroLayer>(2);
    ASSERT_NE(intro, nullptr);
    engine::LayoutAnimationManager* timelines = intro->GetIntroObject()->GetAnimationManager();
    const double length = timelines->getTimelineDuration(timelines->getRunningTimelineName());
    EXPECT_GT(length, 3);
    RunFor(length - 0.1, [] { return false; });
    EXPECT_EQ(StateName(), "IntroState");
    frames(12);
    EXPECT_EQ(StateName(), "TitleState");
}

TEST_F(StartupScreensTest, TheTitleOpensThenBlinksItsButtonAndAnyTouchStarts) {
    AssetManager::Instance()->LoadImages();
    GameManager::Instance()->ChangeState(TitleState::Instance());
    auto* title = RunUntilShown<TitleLayer>(2);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(GameManager::Instance()->GetTitleLayer(), title);
    EXPECT_TRUE(MusicIs("bgm_mainmenu.mp3"));
    auto* version = dynamic_cast<engine::LabelTTF*>(title->getChildByName("titleVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "9.8.7");
    EXPECT_EQ(version->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_EQ(version->getPosition(), engine::Vec2(704, 0));

    // During the opening a touch away from the button does nothing.
    Tap(engine::Vec2(100, 900));
    EXPECT_EQ(StateName(), "TitleState");
    ASSERT_TRUE(RunFor(2, [&] { return title->isTouchEnabled(); }));
    engine::MenuItem* start = title->GetMenuItemStart();
    ASSERT_NE(start, nullptr);
    EXPECT_GT(start->getNumberOfRunningActions(), 0u);  // blinking

    const size_t effects = Silent()->countCalls("playEffect");
    Tap(engine::Vec2(100, 900));
    EXPECT_EQ(StateName(), "MainMenuState");
    EXPECT_FALSE(start->isVisible());
    EXPECT_TRUE(title->IsStarted());
    title->StartGame();                                          // again: nothing more
    EXPECT_EQ(Silent()->countCalls("playEffect"), effects + 1);  // one click
}

TEST_F(StartupScreensTest, WithoutAServerTheTitleStillShowsAndATapReachesTheMainMenu) {
    testing_support::RefusingPort refusing;
    const std::string url = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/GamePlatform";
    host_.setString(ServerBaseUrl::kHostMethod, [url] { return url; });
    ReleaseGame();  // the records take the base URL when they are made
    GameManager::Instance()->Init();
    AssetManager::Instance()->LoadImages();
    GameManager::Instance()->ChangeState(TitleState::Instance());
    auto* title = RunUntilShown<TitleLayer>(2);
    ASSERT_NE(title, nullptr);
    RunUntilIdle();
    EXPECT_EQ(engine::HttpClient::getInstance()->getFailedCount(), 3u);
    EXPECT_TRUE(MusicIs("bgm_mainmenu.mp3"));
    EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());
    EXPECT_EQ(Count("RegistOnGCM"), 0);
    TapNode(title->GetMenuItemStart());
    EXPECT_EQ(StateName(), "MainMenuState");
}

}  // namespace
}  // namespace startup_test
