/*
 * Puts the player's two switches and two folder prefixes between the game and the engine's audio.
 * Play, stop and cache calls first test the switch for music or sound, then go to the audio
 * engine, with a path built from folder and name where a file is involved. Which tracks and
 * effects are playing or cached is asked of the engine, not recorded here. The manager is created
 * on first use, and deleting it ends the engine's audio.
 */
#include "Framework/SoundManager.h"

#include "engine/audio/AudioEngine.h"

namespace {

SoundManager* gSoundManager = nullptr;

// Effects every screen shares, in the effect folder.
constexpr const char* kClickEffect = "Common/Icon_btn_select.mp3";
constexpr const char* kPopupOpenEffect = "Common/popup_open.mp3";
constexpr const char* kPopupCloseEffect = "Common/popup_close.mp3";

engine::AudioEngine* Audio() {
    return engine::AudioEngine::getInstance();
}

// A null name from a caller plays nothing rather than crashing.
std::string Text(const char* name) {
    return name ? std::string(name) : std::string();
}

}  // namespace

SoundManager* SoundManager::Instance() {
    if (gSoundManager == nullptr) gSoundManager = new SoundManager;
    return gSoundManager;
}

void SoundManager::ReleaseInstance() {
    delete gSoundManager;
    // Cleared so that a later Instance() builds a fresh manager, whose switches are both on until
    // they are set again.
    gSoundManager = nullptr;
}

SoundManager::~SoundManager() {
    Audio()->end();
}

void SoundManager::SetMusicEnabled(bool on) {
    musicEnabled_ = on;
    // Calls the engine directly: after switching off, PauseBackgroundMusic() would return at its
    // own test of the flag just stored.
    if (on)
        Audio()->resumeBackgroundMusic();
    else
        Audio()->pauseBackgroundMusic();
}

void SoundManager::SetSoundEnabled(bool on) {
    soundEnabled_ = on;
    // StopAllEffects() would do nothing here, because soundEnabled_ is already false.
    if (!on) Audio()->stopAllEffects();
}

void SoundManager::PlayBackgroundMusic(const char* name, bool loop) {
    if (!musicEnabled_) return;
    // The switch test inside StopBackgroundMusic() cannot block this stop, since music is known to
    // be on by now.
    if (Audio()->isBackgroundMusicPlaying()) StopBackgroundMusic();
    Audio()->playBackgroundMusic(MusicPath(name), loop);
}

void SoundManager::StopBackgroundMusic() {
    if (!musicEnabled_) return;
    Audio()->stopBackgroundMusic(false);
}

void SoundManager::PauseBackgroundMusic() {
    if (!musicEnabled_) return;
    Audio()->pauseBackgroundMusic();
}

void SoundManager::ResumeBackgroundMusic() {
    if (!musicEnabled_) return;
    Audio()->resumeBackgroundMusic();
}

bool SoundManager::IsBackgroundMusicPlaying() {
    if (!musicEnabled_) return false;
    return Audio()->isBackgroundMusicPlaying();
}

unsigned int SoundManager::PlayEffect(const char* name) {
    return PlayEffect(name, false);
}

unsigned int SoundManager::PlayEffect(const char* name, bool loop) {
    if (!soundEnabled_) return 0;
    return Audio()->playEffect(EffectPath(name), loop);
}

void SoundManager::StopEffect(unsigned int id) {
    if (!soundEnabled_) return;
    Audio()->stopEffect(id);
}

void SoundManager::StopAllEffects() {
    if (!soundEnabled_) return;
    Audio()->stopAllEffects();
}

void SoundManager::PreloadEffect(const char* name) {
    if (!soundEnabled_) return;
    Audio()->preloadEffect(EffectPath(name));
}

void SoundManager::UnloadEffect(const char* name) {
    if (!soundEnabled_) return;
    Audio()->unloadEffect(EffectPath(name));
}

void SoundManager::UnloadEffect(const char* file, const char* subfolder) {
    if (!soundEnabled_) return;
    // For "a.mp3" in "Common" this gives "Audio/SFX/Common/a.mp3", the same path EffectPath()
    // builds from "Common/a.mp3".
    Audio()->unloadEffect(effectFolder_ + "/" + Text(subfolder) + "/" + Text(file));
}

void SoundManager::PlayEffectClick() {
    // Passes through the sound switch like other effects, so a click is silent while sound is off.
    Instance()->PlayEffect(kClickEffect);
}

void SoundManager::PlayEffectPopup(bool open) {
    Instance()->PlayEffect(open ? kPopupOpenEffect : kPopupCloseEffect);
}

std::string SoundManager::MusicPath(const char* name) const {
    return musicFolder_ + "/" + Text(name);
}

std::string SoundManager::EffectPath(const char* name) const {
    return effectFolder_ + "/" + Text(name);
}
