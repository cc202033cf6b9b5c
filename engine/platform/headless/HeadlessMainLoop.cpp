/*
 * Wires a display-free run together and drives it: `open` fixes the clock and seed, builds a
 * renderer and lends it and the view to the shared director, after which frames are stepped
 * through that director. The loop owns what it lends, so the destructor detaches it again. `gles_`
 * is the switch between the two modes: when set, it aliases the owned renderer and pictures are
 * drawn with it; otherwise they need the separate software renderer.
 */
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
#include "engine/platform/egl/EglOffscreenContext.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {

HeadlessMainLoop::HeadlessMainLoop() = default;

HeadlessMainLoop::~HeadlessMainLoop() {
    // The director may outlive this loop; it must not keep pointers to what goes now.
    if (Director* d = Director::existingInstance()) {
        // Each detachment first checks that the registered object is this loop's own, so a view,
        // renderer or keyboard installed by someone else since then stays in place.
        if (d->getOpenGLView() == &view_) d->setOpenGLView(nullptr);
        if (d->getRenderer() == renderer_.get()) d->setRenderer(nullptr);
    }
    if (TextInput::getBackend() == HostKeyboard::getInstance()) TextInput::setBackend(nullptr);
    // The GL objects go while their context is still current.
    if (context_) context_->makeCurrent();
    // Reset by hand because the context may have to be made current first; leaving it to member
    // destruction would skip that step.
    renderer_.reset();
}

bool HeadlessMainLoop::open(const HeadlessConfig& config) {
    // Time and randomness are set before anything else is built, so whatever reads them during
    // setup already gets the repeatable values.
    Clock::useVirtualTime(config.startTime);
    Random::seed(config.seed);
    view_.setFrameSize(static_cast<float>(config.frameWidth),
                       static_cast<float>(config.frameHeight));
    view_.setDesignResolutionSize(config.designWidth, config.designHeight,
                                  ResolutionPolicy::ExactFit);
    if (config.renderer == RendererBackend::Gles2) {
        // Both failure exits come before the director is touched, so a failed `open` leaves no
        // pointers to this loop there.
        if (!openGles2(config)) return false;
    } else {
        if (config.offscreen) {
            picture_ = SdlRenderer::createOffscreen(config.frameWidth, config.frameHeight);
            if (!picture_) return false;
        }
        renderer_ = std::make_unique<NullRenderer>(view_.getFrameSize());
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(&view_);
    director->setRenderer(renderer_.get());
    AudioEngine::getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
    // The keyboard is the host's, as on a phone: the host table hears it shown and hidden, and
    // scenarios type into the focused box directly.
    TextInput::setBackend(HostKeyboard::getInstance());
    return true;
}

// The context comes first because `create` leaves it current on this thread, and the GL renderer
// needs a current context to make its objects.
bool HeadlessMainLoop::openGles2(const HeadlessConfig& config) {
    std::string why;
    context_ = EglOffscreenContext::create(config.frameWidth, config.frameHeight, &why);
    if (!context_) {
        log("HeadlessMainLoop: no OpenGL ES context for --renderer gles2: %s", why.c_str());
        return false;
    }
    Gles2Config gl;
    gl.frameWidth = config.frameWidth;
    gl.frameHeight = config.frameHeight;
    // Sampled as the software renderer samples, so that headless pictures of both backends match.
    gl.smoothTextures = false;
    // Nothing shows these frames, so nothing paces them.
    gl.waitForEachFrame = true;
    std::unique_ptr<Gles2Renderer> renderer = Gles2Renderer::create(gl);
    if (!renderer) return false;
    // The raw pointer is taken before the move, which empties the local. It stays null if the
    // renderer fails, even though `context_` is already set.
    gles_ = renderer.get();
    renderer_ = std::move(renderer);
    return true;
}

std::string HeadlessMainLoop::describeContext() const {
    // `gles_` is set only after `context_`, so testing it covers both.
    if (!gles_) return std::string();
    return context_->describe() + ", " + gles_->describeContext();
}

bool HeadlessMainLoop::runFrame() {
    Director* director = Director::getInstance();
    if (director->isEnded()) return false;
    director->mainLoop();
    return !director->isEnded();
}

// The frame in which the director ends is still counted: if it ends during the third frame of
// run(10), the result is 3. A director that has already ended gives 0.
uint64_t HeadlessMainLoop::run(uint64_t frames) {
    uint64_t ran = 0;
    while (ran < frames && !Director::getInstance()->isEnded()) {
        runFrame();
        ++ran;
    }
    return ran;
}

// Visits the scene without calling the director's main loop. With no running scene the picture is
// just the clear colour. In GLES2 mode this redraws over the last frame, since the same renderer
// serves both.
Renderer* HeadlessMainLoop::drawPicture() {
    Renderer* picture = gles_ ? static_cast<Renderer*>(gles_) : picture_.get();
    if (!picture) return nullptr;
    Director* director = Director::getInstance();
    picture->setViewTransform(view_.designToPixelsTransform());
    picture->beginFrame(director->getClearColor());
    if (Scene* scene = director->getRunningScene()) scene->visit(picture, DrawState());
    picture->endFrame();
    return picture;
}

// The flag makes repeated calls harmless: the application hears one notification per change. It
// changes even when there is no application, and `runFrame` does not consult it.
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
