// The engine's renderer and input entry points for the JVM host's class
// com.qorun.tovaro.TovaroRenderer. The host calls nativeInit, nativeRender, nativeOnPause and
// nativeOnResume on its render thread; touches and keys may come from its UI thread, since they
// only fill the director's input queue, which is emptied at the start of the next frame.
#include <jni.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/host/HostKeyboard.h"
#include "engine/input/TextInput.h"
#include "engine/platform/egl/EglOffscreenContext.h"
#include "engine/platform/jni/JniApplication.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Renderer.h"
#include "engine/resources/TextureCache.h"

namespace {

// The host's key code of the back key.
constexpr jint kBackKeyCode = 4;
// Posted after the graphics context came back and every texture was reloaded.
constexpr const char* kComeToForeground = "event_come_to_foreground";

// What the entry points share. Frames are drawn with GLES2 into the host's context (a phone's GL
// surface, or the desktop JVM host's EGL pbuffer); a host with no context current gets the null
// renderer, which still runs the whole frame (scene visit, batching).
struct RendererState {
    bool started = false;
    std::unique_ptr<engine::View> view;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Gles2Renderer* gles = nullptr;  // renderer, when it draws with GLES2
    std::unique_ptr<engine::Application> application;
    std::function<void()> contextLostHandler;
};

RendererState& state() {
    // Lives for the whole process: the JVM may run finalisers and exit handlers in any order, so
    // the application is never torn down from a static destructor.
    static RendererState* instance = new RendererState;
    return *instance;
}

void attachRenderer(RendererState& s, int width, int height) {
    // The objects of a previous context went with it: nothing of them may be deleted now.
    if (s.gles) s.gles->contextLost();
    s.gles = nullptr;
    s.renderer.reset();
    if (engine::EglOffscreenContext::hasCurrentContext()) {
        engine::Gles2Config config;
        config.frameWidth = width;
        config.frameHeight = height;
        // The host's surface is the frame: frames go straight into it, and the host swaps its
        // buffers after the frame.
        config.drawIntoSurface = true;
        std::unique_ptr<engine::Gles2Renderer> gles = engine::Gles2Renderer::create(config);
        s.gles = gles.get();
        s.renderer = std::move(gles);
    } else {
        engine::log(
            "JNI: no OpenGL ES context is current; frames are drawn into the null renderer");
    }
    if (!s.renderer)
        s.renderer = std::make_unique<engine::NullRenderer>(engine::Size(width, height));
    engine::Director::getInstance()->setRenderer(s.renderer.get());
}

void startEngine(RendererState& s, int width, int height) {
    s.started = true;
    s.view = std::make_unique<engine::View>(width, height);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(s.view.get());
    attachRenderer(s, width, height);
    // Edit boxes raise the host's keyboard; its text comes back through nativeCommitText.
    engine::TextInput::setBackend(engine::HostKeyboard::getInstance());
    s.application.reset(engine::jni::createApplication());
    if (!s.application) {
        engine::log("JNI: no application delegate is linked into the library; nothing runs");
        return;
    }
    s.application->run();
}

void restoreContext(RendererState& s, int width, int height) {
    engine::log("JNI: the graphics context came back (%d x %d); reloading textures", width, height);
    s.view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    attachRenderer(s, width, height);
    engine::TextureCache::getInstance()->reloadAllTextures();
    if (s.contextLostHandler) s.contextLostHandler();
    engine::NotificationCenter::getInstance()->postNotification(kComeToForeground);
}

bool readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys,
                 std::vector<jint>* outIds, std::vector<jfloat>* outXs,
                 std::vector<jfloat>* outYs) {
    if (!ids || !xs || !ys) {
        engine::log("JNI: touch arrays missing");
        return false;
    }
    jsize count =
        std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    outIds->resize(static_cast<size_t>(count));
    outXs->resize(static_cast<size_t>(count));
    outYs->resize(static_cast<size_t>(count));
    if (count == 0) return true;
    env->GetIntArrayRegion(ids, 0, count, outIds->data());
    env->GetFloatArrayRegion(xs, 0, count, outXs->data());
    env->GetFloatArrayRegion(ys, 0, count, outYs->data());
    return !env->ExceptionCheck();
}

template <class Queue>
void queueTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, Queue queue) {
    std::vector<jint> touchIds;
    std::vector<jfloat> touchXs, touchYs;
    if (!readTouches(env, ids, xs, ys, &touchIds, &touchXs, &touchYs)) return;
    engine::Director* director = engine::Director::getInstance();
    for (size_t i = 0; i < touchIds.size(); ++i)
        queue(director, touchIds[i], touchXs[i], touchYs[i]);
}

}  // namespace

namespace engine {
namespace jni {

void setContextLostHandler(std::function<void()> handler) {
    state().contextLostHandler = std::move(handler);
}

}  // namespace jni
}  // namespace engine

extern "C" {

/// First call: the frame size in pixels, then the application starts. A later call: the graphics
/// context was lost and came back (textures are reloaded, "event_come_to_foreground" is posted).
JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    if (width <= 0 || height <= 0) {
        engine::log("JNI: nativeInit with a frame of %d x %d ignored", static_cast<int>(width),
                    static_cast<int>(height));
        return;
    }
    RendererState& s = state();
    if (!s.started) {
        startEngine(s, width, height);
    } else {
        restoreContext(s, width, height);
    }
}

/// Runs one frame.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeRender(JNIEnv*, jclass) {
    if (!state().started) {
        static bool reported = false;
        if (!reported) engine::log("JNI: nativeRender before nativeInit ignored");
        reported = true;
        return;
    }
    engine::Director::getInstance()->mainLoop();
}

/// The host went to the background.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeOnPause(JNIEnv*, jclass) {
    engine::Application* app = state().application.get();
    if (app && app->isLaunched()) app->applicationDidEnterBackground();
}

/// The host came back to the foreground.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeOnResume(JNIEnv*, jclass) {
    engine::Application* app = state().application.get();
    if (app && app->isLaunched()) app->applicationWillEnterForeground();
}

// Touch positions are frame pixels, y down.

JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    engine::Director::getInstance()->queueTouchBegin(id, x, y);
}

JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                              jintArray ids,
                                                                              jfloatArray xs,
                                                                              jfloatArray ys) {
    queueTouches(env, ids, xs, ys, [](engine::Director* d, jint id, jfloat x, jfloat y) {
        d->queueTouchMove(id, x, y);
    });
}

JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                             jint id, jfloat x,
                                                                             jfloat y) {
    engine::Director::getInstance()->queueTouchEnd(id, x, y);
}

JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                jintArray ids,
                                                                                jfloatArray xs,
                                                                                jfloatArray ys) {
    queueTouches(env, ids, xs, ys, [](engine::Director* d, jint id, jfloat x, jfloat y) {
        d->queueTouchCancel(id, x, y);
    });
}

/// A key went down. Returns true when the engine takes the key (the back key, 4).
JNIEXPORT jboolean JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                              jint keyCode) {
    if (keyCode != kBackKeyCode) return JNI_FALSE;
    engine::Director::getInstance()->queueBackKey();
    return JNI_TRUE;
}

}  // extern "C"
