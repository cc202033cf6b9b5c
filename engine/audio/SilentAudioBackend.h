#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// One call that reached the silent backend.
struct AudioCall {
    std::string method;  ///< the backend method: "playEffect", "stopBackgroundMusic", ...
    std::string name;    ///< the asset name it was given, or ""
    double value = 0;  ///< its other argument: a loop or release flag (0/1), a volume, an effect id
    unsigned id = 0;   ///< what `playEffect` returned (0: the file could not be opened)
};

/// Makes no sound and records every call, in order, for tests and state dumps. It behaves like a
/// real backend where the game can tell: a missing file is logged (once per name) and does not
/// play, music is reported playing, paused or stopped, and effect ids count up from 1.
class SilentAudioBackend : public AudioBackend {
public:
    const char* getName() const override { return "silent"; }

    /// The calls so far, oldest first. A long run keeps the latest ones only (see
    /// `droppedCalls`), so that hours of headless play do not grow without bound.
    const std::vector<AudioCall>& calls() const { return calls_; }
    /// How many of the oldest calls were dropped to bound the record.
    size_t droppedCalls() const { return dropped_; }
    /// How many calls of `method` were made.
    size_t countCalls(const std::string& method) const;
    /// The latest call of `method`, or null.
    const AudioCall* lastCall(const std::string& method) const;
    void clearCalls() { calls_.clear(), dropped_ = 0; }
    /// Effects loaded into the cache by preloading or playing, by name.
    const std::set<std::string>& loadedEffects() const { return loadedEffects_; }

    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    MusicState getMusicState() const override { return musicState_; }
    std::string getBackgroundMusicName() const override { return musicName_; }
    void setBackgroundMusicVolume(float volume) override;

    unsigned playEffect(const std::string& name, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& name) override;
    void unloadEffect(const std::string& name) override;
    void setEffectsVolume(float volume) override;

    void shutdown() override;

private:
    void record(const char* method, const std::string& name = "", double value = 0,
                unsigned id = 0);
    bool exists(const char* what, const std::string& name);

    std::vector<AudioCall> calls_;
    size_t dropped_ = 0;
    std::string musicName_;
    MusicState musicState_ = MusicState::Stopped;
    std::set<std::string> loadedEffects_;
    std::set<std::string> reportedMissing_;  // names already logged as missing
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
