#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// Plays through SDL2_mixer: the track as mixer music, effects as chunks on mixer channels (mp3,
/// ogg and wav). The sound device opens at the first call that needs it; when there is none, one
/// line is logged and every call goes on in a silent backend, so the game runs the same.
class SdlMixerAudioBackend : public AudioBackend {
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    const char* getName() const override { return silent_ ? "silent" : "sdl_mixer"; }
    /// True once the device could not be opened and calls go to the silent stand-in.
    bool isSilentFallback() const { return silent_; }

    void preloadBackgroundMusic(const std::string& name) override;
    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void rewindBackgroundMusic() override;
    MusicState getMusicState() const override;
    std::string getBackgroundMusicName() const override;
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
    bool ensureOpen();
    Mix_Music* music(const std::string& name);
    Mix_Chunk* chunk(const std::string& name);
    void applyEffectsVolume();

    bool open_ = false;
    bool silent_ = false;  // no device: `fallback_` answers
    SilentAudioBackend fallback_;
    std::map<std::string, Mix_Music*> musics_;  // by asset name; kept loaded after a stop
    std::map<std::string, Mix_Chunk*> chunks_;  // by asset name
    std::set<std::string> reported_;            // names that failed to open, logged once each
    std::string musicName_;
    std::vector<unsigned> channelOwner_;  // the effect id last started on each channel
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine
