/*
 * Plays music and effects through SDL2_mixer, or hands calls to the silent fallback_ when no sound
 * can be had. Most calls go through ensureOpen, which loads the library and opens the device on
 * first need; a failure sets silent_, and from then on fallback_ answers. Loaded tracks and
 * effects are cached by name in musics_ and chunks_, which own them until they are released or
 * shut down. channelOwner_ records, for each mixer channel, the id of the effect last started
 * there, so that an id can be turned back into a channel.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {
constexpr int kSampleRate = 44100;    // Hz
constexpr int kChunkSamples = 1024;   // samples per mixing buffer: about 23 ms of latency
constexpr int kInitialChannels = 16;  // effects that can sound at once before more are added
constexpr int kMaxChannels = 128;     // never more than this many effects at once

// SDL2_mixer is opened when a sound device is first wanted, not when the process starts: with the
// decoders it brings (FluidSynth, libsndfile, a sound server's client and theirs) it is 14 of the
// executable's libraries, which every headless run and test would load for nothing. Its file
// names: Debian's, then the plain one (a phone's package).
const char* const kMixerLibraries[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};

// The SDL2_mixer functions the backend calls, from the library opened at run time.
struct MixerFunctions {
    // decltype takes the exact signature from the SDL2_mixer header without calling or linking to
    // the function. A function added here also needs a load line in loadMixer, or its pointer
    // stays null. Mix_GetError needs no slot, because it is a macro for SDL_GetError.
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_PausedMusic) PausedMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_RewindMusic) RewindMusic = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
};

MixerFunctions gMix;

// Opens SDL2_mixer and finds its functions, once; false (logged once) when it is not there, and
// the backend plays silently.
bool loadMixer() {
    // The result is kept for the whole process, so a failed search is neither repeated nor logged
    // again, even by another backend object.
    static int state = 0;  // 0 not tried, 1 loaded, -1 missing
    if (state != 0) return state > 0;
    void* library = nullptr;
    for (const char* name : kMixerLibraries)
        if ((library = SDL_LoadObject(name)) != nullptr) break;
    // Lookups fill a local table, so gMix never holds a half-filled set when a function is
    // missing.
    MixerFunctions table;
    // The function's type is deduced from the slot, so each looked-up address is cast to the
    // signature of the slot it goes in. The library handle is captured by value, so this must come
    // after the search loop.
    auto load = [library](auto* slot, const char* name) {
        using Function = std::remove_pointer_t<decltype(slot)>;
        *slot = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
        return *slot != nullptr;
    };
    if (library == nullptr ||
        !(load(&table.AllocateChannels, "Mix_AllocateChannels") &&
          load(&table.CloseAudio, "Mix_CloseAudio") && load(&table.FreeChunk, "Mix_FreeChunk") &&
          load(&table.FreeMusic, "Mix_FreeMusic") && load(&table.GetChunk, "Mix_GetChunk") &&
          load(&table.HaltChannel, "Mix_HaltChannel") && load(&table.HaltMusic, "Mix_HaltMusic") &&
          load(&table.Init, "Mix_Init") && load(&table.LoadMUS, "Mix_LoadMUS") &&
          load(&table.LoadWAV_RW, "Mix_LoadWAV_RW") && load(&table.OpenAudio, "Mix_OpenAudio") &&
          load(&table.Pause, "Mix_Pause") && load(&table.PauseMusic, "Mix_PauseMusic") &&
          load(&table.PausedMusic, "Mix_PausedMusic") &&
          load(&table.PlayChannelTimed, "Mix_PlayChannelTimed") &&
          load(&table.PlayMusic, "Mix_PlayMusic") && load(&table.Playing, "Mix_Playing") &&
          load(&table.PlayingMusic, "Mix_PlayingMusic") && load(&table.Quit, "Mix_Quit") &&
          load(&table.Resume, "Mix_Resume") && load(&table.ResumeMusic, "Mix_ResumeMusic") &&
          load(&table.RewindMusic, "Mix_RewindMusic") && load(&table.Volume, "Mix_Volume") &&
          load(&table.VolumeMusic, "Mix_VolumeMusic"))) {
        // The error text is read before the library is unloaded, since another SDL call could
        // replace it.
        log("AudioEngine: SDL2_mixer cannot be opened (%s); playing silently", SDL_GetError());
        if (library != nullptr) SDL_UnloadObject(library);
        state = -1;
        return false;
    }
    gMix = table;  // the library stays open for the process
    state = 1;
    return true;
}

int mixerVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64. Rounding to the nearest step turns 0.7 (89.6) into
    // 90 where a plain cast would give 89.
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    shutdown();
}

bool SdlMixerAudioBackend::ensureOpen() {
    if (open_) return true;
    // Nothing below clears silent_, so after one failure this object stays with fallback_ and
    // doesn't try the device on every call.
    if (silent_) return false;
    if (!loadMixer()) {
        silent_ = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: no sound device (%s); playing silently", SDL_GetError());
        silent_ = true;
        return false;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int have = gMix.Init(wanted);
    // A missing decoder is only logged: the device still opens, and files in the other formats can
    // play. Init returns a bit mask, so both wanted bits are tested.
    if ((have & wanted) != wanted)
        log("AudioEngine: some decoders are missing: %s", Mix_GetError());
    if (gMix.OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        log("AudioEngine: cannot open the sound device (%s); playing silently", Mix_GetError());
        // Undoes the earlier steps in reverse order, because shutdown does nothing for a device
        // that never reached open_.
        gMix.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        silent_ = true;
        return false;
    }
    // One entry per channel the mixer really allocated, which may differ from the number asked
    // for; 0 marks a channel no effect has used yet.
    channelOwner_.assign(static_cast<size_t>(gMix.AllocateChannels(kInitialChannels)), 0);
    open_ = true;
    // Volumes set while the device was closed were only stored, so they are applied now. This also
    // restores them when the device is reopened after shutdown.
    gMix.VolumeMusic(mixerVolume(musicVolume_));
    applyEffectsVolume();
    return true;
}

void SdlMixerAudioBackend::applyEffectsVolume() {
    // Channel -1 means every channel allocated at this moment; channels added later need another
    // call.
    gMix.Volume(-1, mixerVolume(effectsVolume_));
}

Mix_Music* SdlMixerAudioBackend::music(const std::string& name) {
    auto it = musics_.find(name);
    if (it != musics_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    Mix_Music* m = gMix.LoadMUS(path.c_str());
    if (!m) {
        // insert reports true only the first time a name is added, which limits the log to one
        // line per name. Music and effects share this set.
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
    // The final 1 makes the mixer close the file handle itself, whether or not loading succeeds.
    // If the file cannot be opened, the null handle makes the load fail and the branch below
    // handles it.
    Mix_Chunk* c = gMix.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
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
    gMix.HaltMusic();
    // Set before loading, so the name reports the track last asked for even if its file cannot be
    // opened.
    musicName_ = name;
    Mix_Music* m = music(name);
    // For music the count is the number of plays: -1 repeats for ever and 1 plays once. Effects
    // count differently, see playEffect.
    if (m && gMix.PlayMusic(m, loop ? -1 : 1) != 0) {
        log("AudioEngine: cannot play music %s: %s", name.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!ensureOpen()) return fallback_.stopBackgroundMusic(releaseData);
    gMix.HaltMusic();
    if (!releaseData) return;
    // Releases every cached track, not only the current one, so preloaded tracks must be read from
    // disk again.
    for (auto& entry : musics_)
        gMix.FreeMusic(entry.second);
    musics_.clear();
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (!ensureOpen()) return fallback_.pauseBackgroundMusic();
    if (gMix.PlayingMusic()) gMix.PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (!ensureOpen()) return fallback_.resumeBackgroundMusic();
    if (gMix.PausedMusic()) gMix.ResumeMusic();
}

void SdlMixerAudioBackend::rewindBackgroundMusic() {
    if (!ensureOpen()) return fallback_.rewindBackgroundMusic();
    if (gMix.PlayingMusic()) gMix.RewindMusic();
}

MusicState SdlMixerAudioBackend::getMusicState() const {
    // State queries look at the flags instead of calling ensureOpen, so asking never opens the
    // device. gMix may still be empty here, so open_ must be tested before its functions are
    // called.
    if (silent_) return fallback_.getMusicState();
    if (!open_ || !gMix.PlayingMusic()) return MusicState::Stopped;
    // PlayingMusic stays true for a paused track, so the paused check is what tells the two states
    // apart.
    return gMix.PausedMusic() ? MusicState::Paused : MusicState::Playing;
}

std::string SdlMixerAudioBackend::getBackgroundMusicName() const {
    return silent_ ? fallback_.getBackgroundMusicName() : musicName_;
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    // Stored first, so that ensureOpen can apply it if the device is not open yet; setting a
    // volume does not open it.
    musicVolume_ = volume;
    if (silent_) return fallback_.setBackgroundMusicVolume(volume);
    if (open_) gMix.VolumeMusic(mixerVolume(volume));
}

// ---- effects -----------------------------------------------------------------------------------

unsigned SdlMixerAudioBackend::playEffect(const std::string& name, bool loop) {
    if (!ensureOpen()) return fallback_.playEffect(name, loop);
    Mix_Chunk* c = chunk(name);
    if (!c) return 0;
    // Channel -1 picks a free one. Here the count is of extra repeats, so 0 plays once and -1 for
    // ever; the last -1 sets no time limit.
    int channel = gMix.PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
    // Starting from 16 channels, doubling gives 32, 64 and then 128, where the size test stops
    // further growth and a failed play is logged.
    if (channel < 0 && channelOwner_.size() < static_cast<size_t>(kMaxChannels)) {
        // Every channel is busy: add more rather than drop the sound.
        int count = gMix.AllocateChannels(static_cast<int>(channelOwner_.size() * 2));
        channelOwner_.resize(static_cast<size_t>(count), 0);
        // New channels start at full volume, so the effects volume has to be set again before the
        // sound is retried.
        applyEffectsVolume();
        channel = gMix.PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
    }
    if (channel < 0) {
        log("AudioEngine: cannot play effect %s: %s", name.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // 0 means "did not play"
    // Overwrites the id of the effect that used this channel before, so that old id no longer
    // matches anything in stopEffect.
    channelOwner_[static_cast<size_t>(channel)] = id;
    return id;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    if (!ensureOpen()) return fallback_.stopEffect(id);
    if (id == 0) return;
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        // A channel reused by a later effect belongs to that effect now.
        if (channelOwner_[channel] == id) gMix.HaltChannel(static_cast<int>(channel));
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (!ensureOpen()) return fallback_.stopAllEffects();
    gMix.HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (!ensureOpen()) return fallback_.pauseAllEffects();
    gMix.Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (!ensureOpen()) return fallback_.resumeAllEffects();
    gMix.Resume(-1);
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
        // GetChunk still returns the last chunk of a channel that has finished, so Playing is
        // needed to find those in use. A paused channel counts as playing and is halted too.
        if (gMix.GetChunk(static_cast<int>(channel)) == it->second &&
            gMix.Playing(static_cast<int>(channel))) {
            gMix.HaltChannel(static_cast<int>(channel));
        }
    }
    gMix.FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (silent_) return fallback_.setEffectsVolume(volume);
    if (open_) applyEffectsVolume();
}

void SdlMixerAudioBackend::shutdown() {
    // While silent_ is set the mixer was never left open by this object, so only fallback_ has
    // anything to shut down.
    if (silent_) {
        fallback_.shutdown();
        return;
    }
    // Makes a second call harmless, as when the engine shuts the backend down and the destructor
    // then does so again.
    if (!open_) return;
    // Playback stops before any data is freed, and the data is freed before the audio device and
    // decoders close.
    gMix.HaltMusic();
    gMix.HaltChannel(-1);
    for (auto& entry : musics_)
        gMix.FreeMusic(entry.second);
    for (auto& entry : chunks_)
        gMix.FreeChunk(entry.second);
    // The caches must be emptied, or a later play would find pointers to freed sounds. The
    // volumes, the track name and the next effect id are kept, so ids go on counting after a
    // reopen.
    musics_.clear();
    chunks_.clear();
    channelOwner_.clear();
    gMix.CloseAudio();
    gMix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Lets the next call that needs sound open the device again through ensureOpen.
    open_ = false;
}

}  // namespace engine
