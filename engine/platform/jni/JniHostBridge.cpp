/*
 * Turns each typed host call into a static Java method call through one shared path. The public
 * methods supply a signature and a lambda that does the typed JNI call; `call` resolves the
 * environment, class and method, surrounds the lambda with a local reference frame and has the
 * last word on success. Results therefore have to be copied into C++ values inside the lambda,
 * before the frame is popped.
 */
#include "engine/platform/jni/JniHostBridge.h"

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/jni/JniSupport.h"

namespace engine {

namespace {
// Local references one call may create (its string arguments and answer).
constexpr jint kLocalFrameCapacity = 8;
}  // namespace

// Constructed on first use, which C++ makes thread-safe. The object is static, so callers must not
// delete it.
JniHostBridge* JniHostBridge::getInstance() {
    static JniHostBridge instance;
    return &instance;
}

// Each lookup depends on the one before and any failure ends the call before Java runs. `invoke`
// must return normally, since an early exit past it would leave the local frame pushed.
template <class Invoke>
bool JniHostBridge::call(const char* method, const char* signature, Invoke invoke) {
    JNIEnv* env = JniSupport::getEnv();
    if (!env) return false;
    jclass cls = JniSupport::findClass(env, HostBridge::kHostClass);
    if (!cls) return false;
    jmethodID id = JniSupport::getStaticMethod(env, cls, method, signature);
    if (!id) return false;
    // A failed push creates no frame, so this path reports the exception and returns without
    // popping.
    if (env->PushLocalFrame(kLocalFrameCapacity) != 0) {
        JniSupport::checkException(env, "PushLocalFrame");
        return false;
    }
    bool answered = invoke(env, cls, id);
    // Checked after every invocation, whatever the lambda returned: the void calls return true
    // even if Java threw, and this turns that into false.
    if (JniSupport::checkException(env, method)) answered = false;
    // Frees the strings made or received in the lambda. Null means that no reference is carried
    // out to the caller's frame.
    env->PopLocalFrame(nullptr);
    return answered;
}

bool JniHostBridge::callStaticString(const char* method, std::string* out) {
    return call(method, HostBridge::kSignatureString, [&](JNIEnv* env, jclass cls, jmethodID id) {
        auto answer = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
        // After a throw the returned value means nothing, so it is not used and `*out` keeps its
        // old content. The exception stays pending for `call` to handle. The boolean calls follow
        // the same rule.
        if (env->ExceptionCheck()) return false;
        if (!answer) {
            log("JniHostBridge: %s answered null", method);
            return false;
        }
        std::string text = JniSupport::toUtf8(env, answer);
        // `out` may be null when the caller only wants to know whether the method answered.
        if (out) *out = std::move(text);
        return true;
    });
}

bool JniHostBridge::callStaticBool(const char* method, bool* out) {
    return call(method, HostBridge::kSignatureBool, [&](JNIEnv* env, jclass cls, jmethodID id) {
        // The Call...Method variant has to agree with the return type in the signature passed
        // above; JNI does not convert between them.
        jboolean answer = env->CallStaticBooleanMethod(cls, id);
        if (env->ExceptionCheck()) return false;
        if (out) *out = answer == JNI_TRUE;
        return true;
    });
}

bool JniHostBridge::callStaticVoid(const char* method) {
    return call(method, HostBridge::kSignatureVoid, [&](JNIEnv* env, jclass cls, jmethodID id) {
        env->CallStaticVoidMethod(cls, id);
        return true;
    });
}

bool JniHostBridge::callStaticVoidBool(const char* method, bool arg) {
    return call(method, HostBridge::kSignatureVoidBool, [&](JNIEnv* env, jclass cls, jmethodID id) {
        // The arguments travel through C varargs, where nothing checks them against the signature,
        // so they are cast to the exact JNI type.
        env->CallStaticVoidMethod(cls, id, static_cast<jboolean>(arg ? JNI_TRUE : JNI_FALSE));
        return true;
    });
}

bool JniHostBridge::callStaticBoolBool(const char* method, bool arg, bool* out) {
    return call(method, HostBridge::kSignatureBoolBool, [&](JNIEnv* env, jclass cls, jmethodID id) {
        jboolean answer = env->CallStaticBooleanMethod(
            cls, id, static_cast<jboolean>(arg ? JNI_TRUE : JNI_FALSE));
        if (env->ExceptionCheck()) return false;
        if (out) *out = answer == JNI_TRUE;
        return true;
    });
}

bool JniHostBridge::callStaticVoidStringString(const char* method, const std::string& first,
                                               const std::string& second) {
    return call(method, HostBridge::kSignatureVoidStringString,
                [&](JNIEnv* env, jclass cls, jmethodID id) {
                    jstring a = JniSupport::newString(env, first);
                    jstring b = JniSupport::newString(env, second);
                    // If either string could not be made, Java is not called at all; the one that
                    // was made is released with the frame.
                    if (!a || !b) return false;
                    env->CallStaticVoidMethod(cls, id, a, b);
                    return true;
                });
}

bool JniHostBridge::callStaticVoidStringInt(const char* method, const std::string& text,
                                            int number) {
    return call(method, HostBridge::kSignatureVoidStringInt,
                [&](JNIEnv* env, jclass cls, jmethodID id) {
                    jstring s = JniSupport::newString(env, text);
                    if (!s) return false;
                    env->CallStaticVoidMethod(cls, id, s, static_cast<jint>(number));
                    return true;
                });
}

}  // namespace engine
