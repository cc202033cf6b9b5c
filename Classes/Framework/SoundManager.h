#pragma once

#include <string>

/// Background music and sound effects through the engine's audio engine. Music names are files
/// of the music folder ("bgm_play.mp3" plays "Audio/BGM/bgm_play.mp3"), effect names files of
/// the effect folder, possibly with a subfolder ("Common/popup_open.mp3").
///
/// The player's two switches gate everything: an operation on music does nothing (and answers
/// false or 0) while music is off, one on effects does the same while sound is off. The switches
/// are not stored here; the save file keeps them and `GameManager::Init` applies them.
class SoundManager {
public:
    static SoundManager* Instance();
    static void ReleaseInstance();

    /// Shuts the engine's audio down.
    ~SoundManager();

    bool GetMusicEnabled() const { return musicEnabled_; }
    /// Stores the switch, then resumes (on) or pauses (off) the engine's music; switching on never
    /// starts a track of its own.
    void SetMusicEnabled(bool on);
    bool GetSoundEnabled() const { return soundEnabled_; }
    /// Stores the switch; switching off also stops every playing effect.
    void SetSoundEnabled(bool on);

    /// Plays the music `name`, stopping a playing track first so that two never overlap.
    void PlayBackgroundMusic(const char* name, bool loop);
    /// Stops the track; its data stays loaded.
    void StopBackgroundMusic();
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();
    /// The engine's answer; false while music is off.
    bool IsBackgroundMusicPlaying();

    /// Plays the effect `name` once; the engine's id of the playing effect, 0 while sound is off.
    unsigned int PlayEffect(const char* name);
    /// Plays the effect `name`, looping for ever when `loop`; its id, 0 while sound is off.
    unsigned int PlayEffect(const char* name, bool loop);
    void StopEffect(unsigned int id);
    void StopAllEffects();
    /// Loads the effect `name` into the engine's effect cache.
    void PreloadEffect(const char* name);
    /// Drops the effect `name` from the engine's effect cache.
    void UnloadEffect(const char* name);
    /// Drops the effect `file` of the effect folder's `subfolder`.
    void UnloadEffect(const char* file, const char* subfolder);

    /// The button click, once (every screen's button handlers).
    static void PlayEffectClick();
    /// The pop-up sound, once: opening when `open`, else closing.
    static void PlayEffectPopup(bool open);

private:
    SoundManager() = default;

    std::string MusicPath(const char* name) const;
    std::string EffectPath(const char* name) const;

    bool musicEnabled_ = true;
    bool soundEnabled_ = true;
    std::string musicFolder_ = "Audio/BGM";
    std::string effectFolder_ = "Audio/SFX";
};
