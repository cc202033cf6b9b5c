// The game's native exports for the JVM host (com.qorun.tovaro.Tovaro and ServerUtilities) and
// the application delegate that the engine's renderer init runs. Built only into libtovaro.so:
// the rest of the game never sees JNI.
#include <jni.h>

#include <string>

#include "AppDelegate.h"
#include "Platform/NativeEntryPoints.h"
#include "engine/platform/jni/JniApplication.h"
#include "engine/platform/jni/JniSupport.h"

namespace {

/// A host string as UTF-8 (null gives "").
std::string ConvertJString(JNIEnv* env, jstring text) {
    return engine::JniSupport::toUtf8(env, text);
}

}  // namespace

namespace engine {
namespace jni {

Application* createApplication() {
    // The settings store must find the host's data directory, whichever entry point runs first.
    NativeEntryPoints::UseHostDataDirectory();
    return new AppDelegate;
}

}  // namespace jni
}  // namespace engine

extern "C" {

/// The host's start call: creates the game manager and loads the save file.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_Tovaro_initGame(JNIEnv*, jclass) {
    NativeEntryPoints::InitGame();
}

/// Saves the save file.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_Tovaro_saveGameData(JNIEnv*, jclass) {
    NativeEntryPoints::SaveGameData();
}

/// The push registration id the host obtained.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_Tovaro_setUserPushNotificationId(JNIEnv* env, jclass,
                                                                              jstring id) {
    NativeEntryPoints::SetUserPushNotificationId(ConvertJString(env, id));
}

/// The same id, for the live title screen to register on the server.
JNIEXPORT void JNICALL Java_com_qorun_tovaro_ServerUtilities_registDeviceRegistrationIdOnServer(
    JNIEnv* env, jclass, jstring id) {
    NativeEntryPoints::RegistDeviceRegistrationIdOnServer(ConvertJString(env, id));
}

}  // extern "C"
