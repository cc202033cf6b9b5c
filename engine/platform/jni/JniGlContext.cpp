// The natives of com.qorun.tovaro.GlContext: an OpenGL ES context for a desktop JVM host, where
// no GL surface view makes one. The host asks for it on its render thread before nativeInit (the
// library then draws with GLES2 into it, as into a phone's surface), can read back what the
// surface shows, and can destroy and make it again to play a lost context. A phone's host never
// calls these.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/egl/EglOffscreenContext.h"
#include "engine/platform/jni/JniSupport.h"

namespace {

struct GlContextState {
    std::unique_ptr<engine::EglOffscreenContext> context;
    std::string whyNot;  // why the last creation failed
};

GlContextState& glState() {
    // Lives for the whole process, as the renderer's state does.
    static GlContextState* instance = new GlContextState;
    return *instance;
}

}  // namespace

extern "C" {

/// Makes an EGL pbuffer context of `width` x `height` pixels current on the calling thread (any
/// earlier one is destroyed first). False when EGL cannot; `nativeDescribe` then says why.
JNIEXPORT jboolean JNICALL Java_com_qorun_tovaro_GlContext_nativeCreatePbuffer(JNIEnv*, jclass,
                                                                               jint width,
                                                                               jint height) {
    GlContextState& s = glState();
    s.context.reset();
    s.whyNot.clear();
    s.context = engine::EglOffscreenContext::create(width, height, &s.whyNot);
    return s.context ? JNI_TRUE : JNI_FALSE;
}

/// Destroys the context made by nativeCreatePbuffer; every GL object in it goes too.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_GlContext_nativeDestroy(JNIEnv*, jclass) {
    glState().context.reset();
}

/// Where the context came from, or why there is none.
JNIEXPORT jstring JNICALL Java_com_qorun_tovaro_GlContext_nativeDescribe(JNIEnv* env, jclass) {
    GlContextState& s = glState();
    std::string text = s.context          ? s.context->describe()
                       : s.whyNot.empty() ? std::string("no context was asked for")
                                          : s.whyNot;
    return engine::JniSupport::newString(env, text);
}

/// What the surface shows now: width * height * 4 bytes of straight RGBA, rows top to bottom; null
/// without a current context of this class's.
JNIEXPORT jbyteArray JNICALL Java_com_qorun_tovaro_GlContext_nativeReadSurface(JNIEnv* env,
                                                                               jclass) {
    GlContextState& s = glState();
    std::vector<unsigned char> rgba;
    if (!s.context || !s.context->readSurface(&rgba)) return nullptr;
    jbyteArray result = env->NewByteArray(static_cast<jsize>(rgba.size()));
    if (!result) {
        engine::JniSupport::checkException(env, "GlContext.nativeReadSurface");
        return nullptr;
    }
    env->SetByteArrayRegion(result, 0, static_cast<jsize>(rgba.size()),
                            reinterpret_cast<const jbyte*>(rgba.data()));
    return result;
}

}  // extern "C"
