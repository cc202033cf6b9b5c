#include "engine/platform/headless/HeadlessMainLoop.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/host/HostKeyboard.h"
#include "engine/input/TextInput.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

HeadlessMainLoop::~HeadlessMainLoop() {
    // The director may outlive this loop; it must not keep pointers to what goes now.
    if (Director* d = Director::existingInstance()) {
        if (d->getOpenGLView() == &view_) d->setOpenGLView(nullptr);
        if (d->getRenderer() == renderer_.get()) d->setRenderer(nullptr);
    }
    if (TextInput::getBackend() == HostKeyboard::getInstance()) TextInput::setBackend(nullptr);
}

bool HeadlessMainLoop::open(const HeadlessConfig& config) {
    Clock::useVirtualTime(config.startTime);
    Random::seed(config.seed);
    view_.setFrameSize(static_cast<float>(config.frameWidth),
                       static_cast<float>(config.frameHeight));
    view_.setDesignResolutionSize(config.designWidth, config.designHeight,
                                  ResolutionPolicy::ExactFit);
    if (config.offscreen) {
        picture_ = SdlRenderer::createOffscreen(config.frameWidth, config.frameHeight);
        if (!picture_) return false;
    }
    renderer_ = std::make_unique<NullRenderer>(view_.getFrameSize());
    Director* director = Director::getInstance();
    director->setOpenGLView(&view_);
    director->setRenderer(renderer_.get());
    AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    // The keyboard is the host's, as on a phone: the host table hears it shown and hidden, and
    // scenarios type into the focused box directly.
    TextInput::setBackend(HostKeyboard::getInstance());
    return true;
}

bool HeadlessMainLoop::runFrame() {
    Director* director = Director::getInstance();
    if (director->isEnded()) return false;
    director->mainLoop();
    return !director->isEnded();
}

uint64_t HeadlessMainLoop::run(uint64_t frames) {
    uint64_t ran = 0;
    while (ran < frames && !Director::getInstance()->isEnded()) {
        runFrame();
        ++ran;
    }
    return ran;
}

SdlRenderer* HeadlessMainLoop::drawPicture() {
    if (!picture_) return nullptr;
    Director* director = Director::getInstance();
    picture_->setViewTransform(view_.designToPixelsTransform());
    picture_->beginFrame(director->getClearColor());
    if (Scene* scene = director->getRunningScene()) scene->visit(picture_.get(), DrawState());
    picture_->endFrame();
    return picture_.get();
}

void HeadlessMainLoop::enterBackground() {
    if (background_) return;
    background_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void HeadlessMainLoop::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace engine
