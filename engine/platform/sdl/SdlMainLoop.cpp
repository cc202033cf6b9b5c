#include "engine/platform/sdl/SdlMainLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/input/TextInput.h"
#include "engine/platform/sdl/SdlTextInput.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {
// Posted after the render device was lost and every texture was reloaded, as after a return
// from the background on a phone, so that screens can rebuild what they drew themselves.
constexpr const char* kComeToForeground = "event_come_to_foreground";
// While minimised the loop sleeps in the event queue for at most this long (milliseconds).
constexpr int kBackgroundWaitMs = 100;
}  // namespace

void fitFrameInside(int* width, int* height, int availableWidth, int availableHeight) {
    if (*width <= 0 || *height <= 0 || availableWidth <= 0 || availableHeight <= 0) return;
    if (*width <= availableWidth && *height <= availableHeight) return;
    const double scale = std::min(static_cast<double>(availableWidth) / *width,
                                  static_cast<double>(availableHeight) / *height);
    *width = std::max(1, static_cast<int>(*width * scale));
    *height = std::max(1, static_cast<int>(*height * scale));
}

SdlMainLoop::SdlMainLoop() = default;

SdlMainLoop::~SdlMainLoop() {
    if (Director* d = Director::existingInstance()) {
        if (d->getOpenGLView() == &view_) d->setOpenGLView(nullptr);
        if (d->getRenderer() == getFrameRenderer()) d->setRenderer(nullptr);
    }
    keyboard_.reset();  // stops SDL's text input and uninstalls itself
    renderer_.reset();
    if (glContext_) {
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(glContext_));
        gles_.reset();  // its GL objects go while the context is current
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlMainLoop::open(const WindowConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlMainLoop: no display: %s", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (config.renderer == RendererBackend::Gles2) {
        // An OpenGL ES 2.0 context with an RGBA8 double-buffered surface, as a phone's.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        flags |= SDL_WINDOW_OPENGL;
    }
    int width = config.frameWidth, height = config.frameHeight;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // A window taller than the screen (792 pixels on a 768-pixel laptop) would lose its top
        // bar and its bottom buttons: it is made smaller, in the same shape, to fit.
        fitFrameInside(&width, &height, usable.w, usable.h);
        if (width != config.frameWidth || height != config.frameHeight)
            log("SdlMainLoop: the window is %d x %d to fit the %d x %d screen", width, height,
                usable.w, usable.h);
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height, flags);
    if (!window_) {
        log("SdlMainLoop: cannot open a %d x %d window: %s", width, height, SDL_GetError());
        return false;
    }
    view_.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view_.setDesignResolutionSize(config.designWidth, config.designHeight,
                                  ResolutionPolicy::ExactFit);
    if (config.renderer == RendererBackend::Gles2) {
        if (!openGles2(width, height)) return false;
    } else {
        renderer_ = SdlRenderer::createForWindow(window_, view_.getFrameSize());
        if (!renderer_) return false;
    }
    // SDL starts with text input on; it is on only while an edit box has the focus.
    SDL_StopTextInput();
    keyboard_ = std::make_unique<SdlTextInput>();
    TextInput::setBackend(keyboard_.get());
    Director* director = Director::getInstance();
    director->setOpenGLView(&view_);
    director->setRenderer(getFrameRenderer());
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>());
    return true;
}

bool SdlMainLoop::openGles2(int frameWidth, int frameHeight) {
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (!context) {
        log("SdlMainLoop: no OpenGL ES 2.0 context for the window: %s", SDL_GetError());
        return false;
    }
    glContext_ = context;
    if (SDL_GL_MakeCurrent(window_, context) != 0) {
        log("SdlMainLoop: cannot make the window's GL context current: %s", SDL_GetError());
        return false;
    }
    // The loop paces frames itself; waiting for the display as well would halve the rate.
    SDL_GL_SetSwapInterval(0);
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    Gles2Config gl;
    gl.frameWidth = frameWidth;
    gl.frameHeight = frameHeight;
    gl.surfaceWidth = drawableWidth;
    gl.surfaceHeight = drawableHeight;
    SDL_Window* window = window_;
    gl.present = [window] { SDL_GL_SwapWindow(window); };
    gles_ = Gles2Renderer::create(gl);
    return gles_ != nullptr;
}

Renderer* SdlMainLoop::getFrameRenderer() const {
    if (gles_) return gles_.get();
    return renderer_.get();
}

bool SdlMainLoop::isQuit() const {
    return quit_ || Director::getInstance()->isEnded();
}

bool SdlMainLoop::runFrame() {
    if (isQuit()) return false;
    SDL_Event event;
    if (background_) {
        // Nothing is drawn while minimised; wait for the window to come back.
        if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) handleEvent(event);
    }
    while (SDL_PollEvent(&event))
        handleEvent(event);
    if (quit_) return false;
    if (!background_) {
        Director::getInstance()->mainLoop();
        pace();
    }
    return !isQuit();
}

void SdlMainLoop::run() {
    while (runFrame()) {
    }
}

void SdlMainLoop::pace() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t interval = static_cast<uint64_t>(
        Director::getInstance()->getAnimationInterval() * static_cast<double>(frequency));
    uint64_t now = SDL_GetPerformanceCounter();
    if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + interval) {
        // First frame, or far behind (a stall): start the schedule again from now.
        nextFrameTicks_ = now + interval;
    } else {
        nextFrameTicks_ += interval;
    }
    if (nextFrameTicks_ > now) {
        uint64_t waitMs = (nextFrameTicks_ - now) * 1000 / frequency;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
}

void SdlMainLoop::mouseToFrame(int x, int y, float* fx, float* fy) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Size& frame = view_.getFrameSize();
    *fx =
        w > 0 ? static_cast<float>(x) * frame.width / static_cast<float>(w) : static_cast<float>(x);
    *fy = h > 0 ? static_cast<float>(y) * frame.height / static_cast<float>(h)
                : static_cast<float>(y);
}

void SdlMainLoop::handleEvent(const SDL_Event& event) {
    Director* director = Director::getInstance();
    float x = 0, y = 0;
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event);
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            resetRenderDevice();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            mouseToFrame(event.button.x, event.button.y, &x, &y);
            mouseDown_ = true;
            director->queueTouchBegin(0, x, y);
            break;
        case SDL_MOUSEMOTION:
            if (!mouseDown_) break;
            mouseToFrame(event.motion.x, event.motion.y, &x, &y);
            director->queueTouchMove(0, x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseToFrame(event.button.x, event.button.y, &x, &y);
            mouseDown_ = false;
            director->queueTouchEnd(0, x, y);
            break;
        case SDL_KEYDOWN:
            handleKey(event);
            break;
        case SDL_TEXTINPUT:
            if (TextInputTarget* target = TextInput::getFocus())
                target->insertText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            // Text still being composed stays in the input method's own window; the edit box
            // receives it once committed, as SDL_TEXTINPUT.
            break;
        default:
            break;
    }
}

void SdlMainLoop::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) {
                // The button's release will go to another window: end the touch here.
                mouseDown_ = false;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                float x = 0, y = 0;
                mouseToFrame(mx, my, &x, &y);
                Director::getInstance()->queueTouchCancel(0, x, y);
            }
            break;
        default:
            break;
    }
}

void SdlMainLoop::handleKey(const SDL_Event& event) {
    SDL_Keycode key = event.key.keysym.sym;
    TextInputTarget* focus = TextInput::getFocus();
    if (focus && key == SDLK_BACKSPACE) {
        focus->deleteBackward();
        return;
    }
    if (focus && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        if (!event.key.repeat) focus->submitText();
        return;
    }
    if ((key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) && !event.key.repeat) {
        Director::getInstance()->queueBackKey();
    }
}

void SdlMainLoop::resetRenderDevice() {
    if (!renderer_) return;  // SDL reports this for its own renderers only
    log("SdlMainLoop: the render device was reset; reloading every texture");
    renderer_->resetDeviceObjects();
    TextureCache::getInstance()->reloadAllTextures();
    NotificationCenter::getInstance()->postNotification(kComeToForeground);
}

void SdlMainLoop::enterBackground() {
    if (background_) return;
    background_ = true;
    if (mouseDown_) {
        mouseDown_ = false;
        Director::getInstance()->queueTouchCancel(0, 0, 0);
    }
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlMainLoop::enterForeground() {
    if (!background_) return;
    background_ = false;
    nextFrameTicks_ = 0;  // the time away is not a run of late frames
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace engine
