/*
 * Gives the game one shared audio object that forwards its calls to the current backend. The
 * constructor and setBackend both make sure backend_ is never null, which is why the forwarding
 * methods use it unchecked. The two volumes are also kept here, so they outlast a change of
 * backend.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"

namespace engine {

namespace {
AudioEngine* gAudioEngine = nullptr;
}

AudioEngine* AudioEngine::getInstance() {
    if (!gAudioEngine) gAudioEngine = new AudioEngine;
    return gAudioEngine;
}

void AudioEngine::destroyInstance() {
    if (!gAudioEngine) return;
    // Pointers from an earlier getInstance dangle after this. The next getInstance builds a new
    // engine with a silent backend and both volumes at 1.
    gAudioEngine->backend_->shutdown();
    delete gAudioEngine;
    gAudioEngine = nullptr;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend has to let go of its device before the new one takes over and may want it.
    backend_->shutdown();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // A fresh backend plays at full volume; it hears only volumes the game changed.
    if (musicVolume_ != 1) backend_->setBackgroundMusicVolume(musicVolume_);
    if (effectsVolume_ != 1) backend_->setEffectsVolume(effectsVolume_);
}

SilentAudioBackend* AudioEngine::getSilentBackend() const {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    backend_->preloadBackgroundMusic(name);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    backend_->playBackgroundMusic(name, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    backend_->stopBackgroundMusic(releaseData);
}
void AudioEngine::pauseBackgroundMusic() {
    backend_->pauseBackgroundMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend_->resumeBackgroundMusic();
}
void AudioEngine::rewindBackgroundMusic() {
    backend_->rewindBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_->getMusicState() == MusicState::Playing;
}

MusicState AudioEngine::getBackgroundMusicState() const {
    return backend_->getMusicState();
}

std::string AudioEngine::getBackgroundMusicName() const {
    return backend_->getBackgroundMusicName();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is both stored and sent, so the getter, this backend and a later one
    // agree: 1.5 becomes 1, -0.2 becomes 0.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setBackgroundMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop) {
    return backend_->playEffect(name, loop);
}

void AudioEngine::stopEffect(unsigned id) {
    backend_->stopEffect(id);
}
void AudioEngine::stopAllEffects() {
    backend_->stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    backend_->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend_->resumeAllEffects();
}
void AudioEngine::preloadEffect(const std::string& name) {
    backend_->preloadEffect(name);
}
void AudioEngine::unloadEffect(const std::string& name) {
    backend_->unloadEffect(name);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::end() {
    // Unlike destroyInstance, this keeps the backend object and the volumes, so pointers to the
    // engine stay valid.
    backend_->shutdown();
}

}  // namespace engine
