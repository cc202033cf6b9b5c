#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend;

/// The game's audio: one background track and any number of sound effects, played through a
/// backend. Hosts choose the backend at start (SDL_mixer in a window, silent in headless runs
/// and tests); until one is set the engine is silent, so nothing opens a sound device by
/// surprise. Names are asset paths ("Audio/BGM/bgm_play.mp3"). Engine thread only.
class AudioEngine {
public:
    /// The audio engine, created (silent) on first use.
    static AudioEngine* getInstance();
    /// Shuts the backend down and destroys the engine (tests, host shutdown).
    static void destroyInstance();

    /// Replaces the backend (owned); the old one is shut down first. Null installs a silent one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// The backend in use (owned by the engine).
    AudioBackend* getBackend() const { return backend_.get(); }
    /// The backend when it is the silent one, else null (tests read its record of calls).
    SilentAudioBackend* getSilentBackend() const;

    // ---- background music ----------------------------------------------------------------------
    void preloadBackgroundMusic(const std::string& name);
    /// Plays `name`, stopping the current track first; `loop` repeats it for ever.
    void playBackgroundMusic(const std::string& name, bool loop = false);
    /// Stops the track; its data stays loaded unless `releaseData`.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    /// Resumes a paused track; a stopped track stays stopped.
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    /// True while a track plays (false while it is paused or stopped).
    bool isBackgroundMusicPlaying() const;
    MusicState getBackgroundMusicState() const;
    /// The track last asked for ("" before any).
    std::string getBackgroundMusicName() const;
    /// 0..1 (values outside are clamped); 1 at start.
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    // ---- effects -------------------------------------------------------------------------------
    /// Plays an effect; returns its id, or 0 when it cannot play (logged).
    unsigned playEffect(const std::string& name, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);
    /// 0..1 (values outside are clamped); 1 at start.
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    /// Stops all sound and releases the device and every loaded sound. The engine stays usable:
    /// a later play opens the device again.
    void end();

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine
