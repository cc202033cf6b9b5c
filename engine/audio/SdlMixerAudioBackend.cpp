#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {
constexpr int kSampleRate = 44100;    // Hz
constexpr int kChunkSamples = 1024;   // samples per mixing buffer: about 23 ms of latency
constexpr int kInitialChannels = 16;  // effects that can sound at once before more are added
constexpr int kMaxChannels = 128;     // never more than this many effects at once

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    shutdown();
}

bool SdlMixerAudioBackend::ensureOpen() {
    if (open_) return true;
    if (silent_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no sound device (%s); playing silently", SDL_GetError());
        silent_ = true;
        return false;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int have = Mix_Init(wanted);
    if ((have & wanted) != wanted)
        log("AudioEngine: some decoders are missing: %s", Mix_GetError());
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        log("AudioEngine: cannot open the sound device (%s); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        silent_ = true;
        return false;
    }
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    open_ = true;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    applyEffectsVolume();
    return true;
}

void SdlMixerAudioBackend::applyEffectsVolume() {
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

Mix_Music* SdlMixerAudioBackend::music(const std::string& name) {
    auto it = musics_.find(name);
    if (it != musics_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        if (reported_.insert(name).second) {
            log("AudioEngine: cannot open music %s: %s", name.c_str(), Mix_GetError());
        }
        return nullptr;  // not cached: the file may appear later
    }
    musics_[name] = m;
    return m;
}

Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        if (reported_.insert(name).second) {
            log("AudioEngine: cannot open effect %s: %s", name.c_str(), Mix_GetError());
        }
        return nullptr;
    }
    chunks_[name] = c;
    return c;
}

// ---- music -------------------------------------------------------------------------------------

void SdlMixerAudioBackend::preloadBackgroundMusic(const std::string& name) {
    if (!ensureOpen()) return fallback_.preloadBackgroundMusic(name);
    music(name);
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& name, bool loop) {
    if (!ensureOpen()) return fallback_.playBackgroundMusic(name, loop);
    Mix_HaltMusic();
    musicName_ = name;
    Mix_Music* m = music(name);
    if (m && Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        log("AudioEngine: cannot play music %s: %s", name.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!ensureOpen()) return fallback_.stopBackgroundMusic(releaseData);
    Mix_HaltMusic();
    if (!releaseData) return;
    for (auto& entry : musics_)
        Mix_FreeMusic(entry.second);
    musics_.clear();
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (!ensureOpen()) return fallback_.pauseBackgroundMusic();
    if (Mix_PlayingMusic()) Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (!ensureOpen()) return fallback_.resumeBackgroundMusic();
    if (Mix_PausedMusic()) Mix_ResumeMusic();
}

void SdlMixerAudioBackend::rewindBackgroundMusic() {
    if (!ensureOpen()) return fallback_.rewindBackgroundMusic();
    if (Mix_PlayingMusic()) Mix_RewindMusic();
}

MusicState SdlMixerAudioBackend::getMusicState() const {
    if (silent_) return fallback_.getMusicState();
    if (!open_ || !Mix_PlayingMusic()) return MusicState::Stopped;
    return Mix_PausedMusic() ? MusicState::Paused : MusicState::Playing;
}

std::string SdlMixerAudioBackend::getBackgroundMusicName() const {
    return silent_ ? fallback_.getBackgroundMusicName() : musicName_;
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    if (silent_) return fallback_.setBackgroundMusicVolume(volume);
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

// ---- effects -----------------------------------------------------------------------------------

unsigned SdlMixerAudioBackend::playEffect(const std::string& name, bool loop) {
    if (!ensureOpen()) return fallback_.playEffect(name, loop);
    Mix_Chunk* c = chunk(name);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 && channelOwner_.size() < static_cast<size_t>(kMaxChannels)) {
        // Every channel is busy: add more rather than drop the sound.
        int count = Mix_AllocateChannels(static_cast<int>(channelOwner_.size() * 2));
        channelOwner_.resize(static_cast<size_t>(count), 0);
        applyEffectsVolume();
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel < 0) {
        log("AudioEngine: cannot play effect %s: %s", name.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // 0 means "did not play"
    channelOwner_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    if (!ensureOpen()) return fallback_.stopEffect(id);
    if (id == 0) return;
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        // A channel reused by a later effect belongs to that effect now.
        if (channelOwner_[channel] == id) Mix_HaltChannel(static_cast<int>(channel));
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (!ensureOpen()) return fallback_.stopAllEffects();
    Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (!ensureOpen()) return fallback_.pauseAllEffects();
    Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (!ensureOpen()) return fallback_.resumeAllEffects();
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::preloadEffect(const std::string& name) {
    if (!ensureOpen()) return fallback_.preloadEffect(name);
    chunk(name);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& name) {
    if (!ensureOpen()) return fallback_.unloadEffect(name);
    auto it = chunks_.find(name);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        if (Mix_GetChunk(static_cast<int>(channel)) == it->second &&
            Mix_Playing(static_cast<int>(channel))) {
            Mix_HaltChannel(static_cast<int>(channel));
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (silent_) return fallback_.setEffectsVolume(volume);
    if (open_) applyEffectsVolume();
}

void SdlMixerAudioBackend::shutdown() {
    if (silent_) {
        fallback_.shutdown();
        return;
    }
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& entry : musics_)
        Mix_FreeMusic(entry.second);
    for (auto& entry : chunks_)
        Mix_FreeChunk(entry.second);
    musics_.clear();
    chunks_.clear();
    channelOwner_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

}  // namespace engine
