/*
 * Imitates playback with bookkeeping: calls are appended to a bounded record, while a few fields
 * hold the state that callers can query. Requests to play go through a file lookup, whose answer
 * decides the music state or the effect id. Nothing ends by itself, so a track started without
 * looping stays playing until another call changes it.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {
// The record keeps at most this many calls; when full, the older half goes (calls).
constexpr size_t kMaxRecordedCalls = 100000;
}  // namespace

// Scans the retained calls only, so entries dropped from the record no longer count.
size_t SilentAudioBackend::countCalls(const std::string& method) const {
    size_t n = 0;
    for (const AudioCall& call : calls_)
        n += call.method == method ? 1 : 0;
    return n;
}

// The pointer goes into the record itself: a later recorded call or a clear can leave it dangling,
// so copy what must outlast it.
const AudioCall* SilentAudioBackend::lastCall(const std::string& method) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->method == method) return &*it;
    }
    return nullptr;
}

void SilentAudioBackend::record(const char* method, const std::string& name, double value,
                                unsigned id) {
    if (calls_.size() >= kMaxRecordedCalls) {
        // Dropping half at once keeps the costly front erase rare: at 100000 entries 50000 go, and
        // the next erase comes 50000 calls later.
        size_t drop = kMaxRecordedCalls / 2;
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    calls_.push_back(AudioCall{method, name, value, id});
}

// Music and effects share the set of reported names, so a name missing as both is logged once, as
// the kind asked for first.
bool SilentAudioBackend::exists(const char* what, const std::string& name) {
    if (FileUtils::getInstance()->isFileExist(name)) return true;
    // Once per name: a sound played every frame must not push everything else out of the log.
    if (reportedMissing_.insert(name).second) {
        log("AudioEngine: cannot open %s %s: no such file", what, name.c_str());
    }
    return false;
}

void SilentAudioBackend::preloadBackgroundMusic(const std::string& name) {
    record("preloadBackgroundMusic", name);
    exists("music", name);
}

void SilentAudioBackend::playBackgroundMusic(const std::string& name, bool loop) {
    record("playBackgroundMusic", name, loop ? 1 : 0);
    // The name is kept even when the file is missing, and a stop does not clear it.
    musicName_ = name;
    musicState_ = exists("music", name) ? MusicState::Playing : MusicState::Stopped;
}

void SilentAudioBackend::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", "", releaseData ? 1 : 0);
    musicState_ = MusicState::Stopped;
}

void SilentAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (musicState_ == MusicState::Playing) musicState_ = MusicState::Paused;
}

void SilentAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (musicState_ == MusicState::Paused) musicState_ = MusicState::Playing;
}

void SilentAudioBackend::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
    // Paused music starts playing again here, but a stopped track stays stopped.
    if (!musicName_.empty() && musicState_ != MusicState::Stopped)
        musicState_ = MusicState::Playing;
}

void SilentAudioBackend::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume", "", volume);
}

unsigned SilentAudioBackend::playEffect(const std::string& name, bool loop) {
    unsigned id = 0;
    if (exists("effect", name)) {
        loadedEffects_.insert(name);
        id = nextEffectId_++;
        if (nextEffectId_ == 0) nextEffectId_ = 1;  // 0 means "did not play"
    }
    // Recorded last, unlike in the other methods, because the entry carries the id.
    record("playEffect", name, loop ? 1 : 0, id);
    return id;
}

void SilentAudioBackend::stopEffect(unsigned id) {
    record("stopEffect", "", id);
}
void SilentAudioBackend::stopAllEffects() {
    record("stopAllEffects");
}
void SilentAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}
void SilentAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}

void SilentAudioBackend::preloadEffect(const std::string& name) {
    record("preloadEffect", name);
    if (exists("effect", name)) loadedEffects_.insert(name);
}

void SilentAudioBackend::unloadEffect(const std::string& name) {
    record("unloadEffect", name);
    loadedEffects_.erase(name);
}

void SilentAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume", "", volume);
}

void SilentAudioBackend::shutdown() {
    // The entry is named "end", so searches of the record must use that word. Effect numbering and
    // the track name carry on afterwards.
    record("end");
    musicState_ = MusicState::Stopped;
    loadedEffects_.clear();
}

}  // namespace engine
