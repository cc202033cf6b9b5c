// The options screen: the two switches and what they keep, the nickname and version, the rename
// with its price, the about pop-up, and the screen as a pop-up with its own close button.
#include "Data/GameDataFile.h"
#include "Platform/GamePlatform.h"
#include "Platform/User.h"
#include "Scenes/LicenseAgreement/LicenseAgreementLayer.h"
#include "Scenes/Login/LoginLayer.h"
#include "Scenes/Shop/ShopLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/Layer.h"
#include "menus/MenusFixture.h"

namespace menus_test {
namespace {

class OptionTest : public MenusTest {
protected:
    /// The main menu with music and sound as the save record has them, then its options.
    OptionLayer* OpenOptions(bool music = true, bool sound = true) {
        Data()->SetMusic(music);
        Data()->SetSound(sound);
        SoundManager::Instance()->SetMusicEnabled(music);
        SoundManager::Instance()->SetSoundEnabled(sound);
        StartMenu();
        return Open<OptionLayer>("menuItemOption");
    }
    bool Shown(const char* name) { return Find(name) != nullptr; }
    /// True when the nickname screen is open over the options.
    bool NicknameScreenAsked() {
        LoginLayer* login = Live<LoginLayer>();
        return login != nullptr && login->getParent() == Live<OptionLayer>();
    }
    /// The save file as the next start would read it.
    GameData Saved() {
        GameDataFile file("gameData.dat");
        EXPECT_TRUE(file.Load());
        return *file.GetGameData();
    }
};

TEST_F(OptionTest, TheSwitchesShowTheirStateAndChangeItAtOnce) {
    struct Case {
        const char* on;
        const char* off;
        bool (GameData::*saved)() const;
        bool (SoundManager::*live)() const;
    };
    for (Case c :
         {Case{"musicOn", "musicOff", &GameData::GetMusic, &SoundManager::GetMusicEnabled},
          Case{"soundOn", "soundOff", &GameData::GetSound, &SoundManager::GetSoundEnabled}}) {
        SCOPED_TRACE(c.on);
        ASSERT_NE(OpenOptions(), nullptr);
        EXPECT_TRUE(Shown(c.on));
        EXPECT_FALSE(Shown(c.off));
        Press(c.on);
        EXPECT_FALSE(Shown(c.on));
        EXPECT_TRUE(Shown(c.off));
        EXPECT_FALSE((Data()->*c.saved)());
        EXPECT_FALSE((SoundManager::Instance()->*c.live)());
        Press(c.off);
        EXPECT_TRUE(Shown(c.on));
        EXPECT_TRUE((Data()->*c.saved)());
        EXPECT_TRUE((SoundManager::Instance()->*c.live)());
        Director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

// Music was off when the main menu started its track, so none plays: switching it on starts the
// track the main menu chose.
TEST_F(OptionTest, MusicSwitchedOnWithNoTrackPlayingStartsTheScreensTrack) {
    ASSERT_NE(OpenOptions(false, true), nullptr);
    engine::SilentAudioBackend* audio = Silent();
    ASSERT_EQ(audio->getMusicState(), engine::MusicState::Stopped);
    EXPECT_EQ(GameManager::Instance()->GetCurrentBGM(), "bgm_mainmenu.mp3");
    EXPECT_TRUE(Shown("musicOff"));
    Press("musicOff");
    EXPECT_EQ(audio->getMusicState(), engine::MusicState::Playing);
    EXPECT_EQ(audio->getBackgroundMusicName(), "Audio/BGM/bgm_mainmenu.mp3");

    // Off and on again: the paused track goes on, no second start.
    const size_t starts = Calls("playBackgroundMusic").size();
    Press("musicOn");
    EXPECT_EQ(audio->getMusicState(), engine::MusicState::Paused);
    Press("musicOff");
    EXPECT_EQ(audio->getMusicState(), engine::MusicState::Playing);
    EXPECT_EQ(Calls("playBackgroundMusic").size(), starts);
}

TEST_F(OptionTest, TheSwitchesAreSavedWhenTheScreenCloses) {
    ASSERT_NE(OpenOptions(), nullptr);
    Press("musicOn");
    Press("soundOn");
    EXPECT_TRUE(Saved().GetMusic());  // not yet
    Press("menuItemHome");            // the main menu closes the options
    EXPECT_EQ(Live<OptionLayer>(), nullptr);
    EXPECT_EQ(menu_->GetCurrentMenu(), Equip());
    GameData saved = Saved();
    EXPECT_FALSE(saved.GetMusic());
    EXPECT_FALSE(saved.GetSound());
}

TEST_F(OptionTest, TheLabelsShowTheNicknameAndTheVersion) {
    host_.setString("GetVersionInfo", [] { return std::string("2.3.4"); });
    GameManager::Instance()->GetGamePlatform()->GetUser()->SetNickname("小明");
    ASSERT_NE(OpenOptions(), nullptr);
    EXPECT_EQ(Label("label_id"), "小明");
    EXPECT_EQ(Label("label_version"), "2.3.4");
    EXPECT_FALSE(Shown("menuItemClose"));  // in the main menu the bottom bar closes it

    // A pop-up of the options closing (the nickname screen after a rename) shows the new name.
    GameManager::Instance()->GetGamePlatform()->GetUser()->SetNickname("小红");
    Live<OptionLayer>()->SetMenuEnabled(true);
    EXPECT_EQ(Label("label_id"), "小红");
}

TEST_F(OptionTest, ARenameCostsAHundredGems) {
    struct Case {
        long long gems;
        bool nickname;  // the nickname screen is asked for
    };
    for (Case c : {Case{100, true}, Case{99, false}}) {
        SCOPED_TRACE(c.gems);
        log_.clear();
        Data()->SetTopaz(c.gems);
        ASSERT_NE(OpenOptions(), nullptr);
        Press("menuItemRename");
        ASSERT_NE(TopBox(), nullptr);
        EXPECT_EQ(TopBox()->GetTag(), OptionLayer::kRenameBox);
        EXPECT_EQ(TopBox()->GetText(), "修改昵称将花费100钻石。\n是否修改？");
        Answer("yesButton");
        EXPECT_EQ(NicknameScreenAsked(), c.nickname);
        EXPECT_EQ(Data()->GetTopaz(), c.gems);  // the nickname screen takes them, on success
        if (c.nickname) {
            EXPECT_EQ(TopBox(), nullptr);
        } else {
            ASSERT_NE(TopBox(), nullptr);
            EXPECT_EQ(TopBox()->GetTag(), OptionLayer::kGemsShortBox);
            EXPECT_EQ(TopBox()->GetText(), "还需要1个钻石。\n 是否购买？");
            Answer("yesButton");
            EXPECT_NE(Shop(), nullptr);
            EXPECT_EQ(Shop()->getParent(), Live<OptionLayer>());
        }
        Director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

TEST_F(OptionTest, ARenameAnsweredNoDoesNothing) {
    Data()->SetTopaz(500);
    ASSERT_NE(OpenOptions(), nullptr);
    Press("menuItemRename");
    Answer("noButton");
    EXPECT_EQ(TopBox(), nullptr);
    EXPECT_FALSE(NicknameScreenAsked());
    EXPECT_TRUE(Pressable("menuItemRename"));
}

TEST_F(OptionTest, AboutDimsAndHoldsTheOptionsUntilItCloses) {
    ASSERT_NE(OpenOptions(), nullptr);
    Press("menuItemAbout");
    AboutLayer* about = Live<AboutLayer>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(Logged("---------------- AboutLayer : onEnter"));
    EXPECT_TRUE(Logged("---------------- AboutLayer : onLoaded"));
    EXPECT_TRUE(Logged("---------------- AboutLayer : create ccb"));
    ASSERT_NE(about->GetDarkLayer(), nullptr);
    EXPECT_EQ(about->GetDarkLayer()->getOpacity(), AboutLayer::kDarkOpacity);
    EXPECT_FALSE(Pressable("menuItemAbout"));
    EXPECT_FALSE(Pressable("musicOn"));
    EXPECT_FALSE(Pressable("menuItemHome"));
    Press("aboutClose");
    frames(1);
    EXPECT_EQ(Live<AboutLayer>(), nullptr);
    EXPECT_TRUE(Pressable("menuItemAbout"));
    EXPECT_TRUE(Pressable("musicOn"));
    EXPECT_TRUE(Live<OptionLayer>()->IsMenuEnabled());
}

TEST_F(OptionTest, TheTermsOfUseOpenOverTheOptions) {
    ASSERT_NE(OpenOptions(), nullptr);
    Press("menuItemLicense");
    LicenseAgreementLayer* terms = Live<LicenseAgreementLayer>();
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->getParent(), Live<OptionLayer>());
    EXPECT_FALSE(Pressable("menuItemLicense"));  // held while the terms are up
}

// As a pop-up (over the pause pop-up) the screen shows its close button, stays out of the main
// menu, holds what lies below and saves the switches when it closes.
TEST_F(OptionTest, AsAPopUpItHasItsCloseButtonAndSavesWhenItCloses) {
    StartMenu();
    EquipLayer* equip = Equip();
    OptionLayer* options = OptionLayer::create();
    options->SetCloseButtonEnabled(true);
    equip->SetMenuEnabled(false);  // what the pause pop-up does for its own buttons
    equip->addChild(options);
    frames(1);
    EXPECT_EQ(menu_->GetCurrentMenu(), equip);
    EXPECT_TRUE(Shown("menuItemClose"));
    EXPECT_FALSE(Pressable("menu_play"));
    EXPECT_FALSE(Pressable("menuItemHelp"));
    Press("soundOn");
    Press("menuItemClose");
    frames(1);
    EXPECT_EQ(Live<OptionLayer>(), nullptr);
    EXPECT_EQ(menu_->GetCurrentMenu(), equip);
    EXPECT_TRUE(Pressable("menu_play"));
    EXPECT_FALSE(Saved().GetSound());
}

}  // namespace
}  // namespace menus_test
