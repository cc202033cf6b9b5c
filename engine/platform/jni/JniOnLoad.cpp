// The library's entry point when a JVM loads it: keeps the virtual machine, looks the host class
// up while the loading class's class loader is in effect (native threads attached later only
// see the system class loader), and routes the host bridge to the JVM.
#include <jni.h>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/host/HostBridge.h"
#include "engine/platform/jni/JniApplication.h"
#include "engine/platform/jni/JniSupport.h"
#include "engine/platform/jni/JniHostBridge.h"

namespace {
// The JNI version the library needs: 1.4 (0x10004).
constexpr jint kRequiredJniVersion = JNI_VERSION_1_4;
}  // namespace

namespace engine {
namespace jni {

// Linked when nothing else supplies the application, so that a library built from a game that
// does not define its delegate yet still loads and says why nothing runs.
__attribute__((weak)) Application* createApplication() {
    return nullptr;
}

}  // namespace jni
}  // namespace engine

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniSupport::setJavaVM(vm);
    JNIEnv* env = engine::JniSupport::getEnv();
    if (!env) return JNI_ERR;
    if (!engine::JniSupport::findClass(env, engine::HostBridge::kHostClass)) {
        engine::log("JNI: the host class %s is missing; host calls report not found",
                    engine::HostBridge::kHostClass);
    }
    engine::HostBridge::setBackend(engine::JniHostBridge::getInstance());
    return kRequiredJniVersion;
}
