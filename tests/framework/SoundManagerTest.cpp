/*
 * Checks what SoundManager asks of the audio engine by reading the calls that Silent() records.
 * Callers pass bare file names, and the recorded names show the folder the manager puts before
 * them. One switch gates music and another gates effects, and both are read from the saved game
 * data when the manager starts.
 */
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

using SoundManagerTest = FrameworkTest;

// A track asked for while music is off is dropped, not remembered: after switching on,
// bgm_play.mp3 is still the current one and bgm_result.mp3 never started.
TEST_F(SoundManagerTest, MusicOffPlaysNothingAndSwitchingOnResumesWhatWasPaused) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayBackgroundMusic("bgm_play.mp3", true);
    EXPECT_EQ(Silent()->getBackgroundMusicName(), "Audio/BGM/bgm_play.mp3");
    EXPECT_TRUE(sound->IsBackgroundMusicPlaying());

    // Switching off pauses the track instead of stopping it, which is what lets it resume later.
    sound->SetMusicEnabled(false);
    EXPECT_EQ(Silent()->getMusicState(), engine::MusicState::Paused);
    EXPECT_FALSE(sound->IsBackgroundMusicPlaying());
    sound->PlayBackgroundMusic("bgm_result.mp3", false);
    sound->ResumeBackgroundMusic();
    EXPECT_EQ(Calls("playBackgroundMusic").size(), 1u);
    EXPECT_EQ(Silent()->getMusicState(), engine::MusicState::Paused);

    sound->SetMusicEnabled(true);
    EXPECT_EQ(Calls("playBackgroundMusic").size(), 1u);  // resumed, not started anew
    EXPECT_EQ(Silent()->getBackgroundMusicName(), "Audio/BGM/bgm_play.mp3");
    EXPECT_TRUE(sound->IsBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, ANewTrackStopsThePlayingOneFirst) {
    SoundManager* sound = SoundManager::Instance();
    sound->PlayBackgroundMusic("bgm_mainmenu.mp3", true);
    // Clearing the record makes index 0 below the first call caused by the second track.
    Silent()->clearCalls();
    sound->PlayBackgroundMusic("bgm_play.mp3", true);
    ASSERT_GE(Silent()->calls().size(), 2u);
    EXPECT_EQ(Silent()->calls()[0].method, "stopBackgroundMusic");
    EXPECT_EQ(Silent()->calls()[0].value, 0);  // the data stays loaded
    EXPECT_EQ(Silent()->lastCall("playBackgroundMusic")->name, "Audio/BGM/bgm_play.mp3");
    EXPECT_EQ(Silent()->lastCall("playBackgroundMusic")->value, 1);  // looping
}

// PlayEffect() returns a nonzero id when an effect starts and 0 when sound is off, so callers can
// tell the two apart.
TEST_F(SoundManagerTest, SoundOffSilencesEveryEffect) {
    SoundManager* sound = SoundManager::Instance();
    unsigned id = sound->PlayEffect("Play_go.mp3");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(Silent()->lastCall("playEffect")->name, "Audio/SFX/Play_go.mp3");
    SoundManager::PlayEffectClick();
    EXPECT_EQ(Silent()->lastCall("playEffect")->name, "Audio/SFX/Common/Icon_btn_select.mp3");
    // True picks the opening sound and false the closing one.
    SoundManager::PlayEffectPopup(true);
    EXPECT_EQ(Silent()->lastCall("playEffect")->name, "Audio/SFX/Common/popup_open.mp3");
    SoundManager::PlayEffectPopup(false);
    EXPECT_EQ(Silent()->lastCall("playEffect")->name, "Audio/SFX/Common/popup_close.mp3");

    sound->SetSoundEnabled(false);
    // Effects that are already sounding are cut off too, with a single call.
    EXPECT_EQ(Calls("stopAllEffects").size(), 1u);
    // The count so far is the baseline: the plain, looping and click requests below must not raise
    // it. Preloading and unloading are also dropped while sound is off.
    size_t played = Calls("playEffect").size();
    EXPECT_EQ(sound->PlayEffect("Play_go.mp3"), 0u);
    EXPECT_EQ(sound->PlayEffect("Play_ambience.mp3", true), 0u);
    SoundManager::PlayEffectClick();
    sound->PreloadEffect("Play_volcano.mp3");
    sound->UnloadEffect("Play_go.mp3");
    EXPECT_EQ(Calls("playEffect").size(), played);
    EXPECT_TRUE(Calls("preloadEffect").empty());
    EXPECT_TRUE(Calls("unloadEffect").empty());
}

TEST_F(SoundManagerTest, EffectsComeFromTheEffectFolder) {
    SoundManager* sound = SoundManager::Instance();
    sound->PreloadEffect("Play_volcano.mp3");
    sound->UnloadEffect("Play_volcano.mp3");
    // The second argument is a folder below the effect folder, giving
    // Audio/SFX/Common/popup_open.mp3.
    sound->UnloadEffect("popup_open.mp3", "Common");
    EXPECT_EQ(Calls("preloadEffect"), std::vector<std::string>{"Audio/SFX/Play_volcano.mp3"});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Calls("unloadEffect"), (std::vector<std::string>{"Audio/SFX/Play_volcano.mp3",
                                                               "Audio/SFX/Common/popup_open.mp3"}));
    unsigned id = sound->PlayEffect("Play_ambience.mp3", true);
    EXPECT_EQ(Silent()->lastCall("playEffect")->value, 1);  // looping
    // The id from PlayEffect() is the handle that stops this one effect.
    sound->StopEffect(id);
    EXPECT_EQ(Silent()->lastCall("stopEffect")->value, id);
}

TEST_F(SoundManagerTest, TheRecordsSwitchesApplyAtInit) {
    GameManager* manager = GameManager::Instance();
    manager->GetGameDataFile()->GetGameData()->SetMusic(false);
    manager->GetGameDataFile()->GetGameData()->SetSound(false);
    // The restarted manager reads the switches from the file, so a failed save would make the
    // checks below meaningless.
    ASSERT_TRUE(manager->GetGameDataFile()->Save());
    Restart();  // a new manager, Init() reads the file
    EXPECT_FALSE(SoundManager::Instance()->GetMusicEnabled());
    EXPECT_FALSE(SoundManager::Instance()->GetSoundEnabled());
}

}  // namespace
}  // namespace framework_test
