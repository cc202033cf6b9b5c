#pragma once

#include <string>

namespace engine {

/// Where the background track is.
enum class MusicState {
    Stopped,  ///< nothing plays (never started, stopped, finished, or its file was missing)
    Playing,
    Paused,  ///< started and paused; `resume` goes on from here
};

/// What actually makes (or pretends to make) the sound. `AudioEngine` forwards to one backend.
/// Names are asset paths ("Audio/SFX/Play_go.mp3") that the backend resolves with `FileUtils`;
/// a file that cannot be opened is logged (once per name) and the call does nothing (an effect's
/// id is 0).
/// Volumes are 0..1. Engine thread only.
class AudioBackend {
public:
    virtual ~AudioBackend();

    /// A short name for logs and state dumps ("silent", "sdl_mixer").
    virtual const char* getName() const = 0;

    /// Loads a track so that its first play starts at once.
    virtual void preloadBackgroundMusic(const std::string& name) = 0;
    /// Stops the current track and plays `name`, for ever when `loop`, else once.
    virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
    /// Stops the track; its data stays loaded unless `releaseData`.
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    /// Goes on with a paused track; does nothing otherwise.
    virtual void resumeBackgroundMusic() = 0;
    /// Starts the current track again from its beginning.
    virtual void rewindBackgroundMusic() = 0;
    virtual MusicState getMusicState() const = 0;
    /// The track last asked for ("" before any).
    virtual std::string getBackgroundMusicName() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    /// Plays an effect, for ever when `loop`; returns its id (never 0), or 0 when it cannot play.
    virtual unsigned playEffect(const std::string& name, bool loop) = 0;
    /// Stops the effect `id`; an id that already finished is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    /// Loads an effect into the effect cache so that it plays without delay.
    virtual void preloadEffect(const std::string& name) = 0;
    /// Stops the effect's sounds and drops it from the cache.
    virtual void unloadEffect(const std::string& name) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    /// Stops everything, drops all loaded data and closes the device; a later call opens it again.
    virtual void shutdown() = 0;
};

}  // namespace engine
