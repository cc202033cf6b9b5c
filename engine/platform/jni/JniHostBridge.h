#pragma once

#include <jni.h>

#include <string>

#include "engine/host/HostBridgeBackend.h"

namespace engine {

/// `HostBridge`'s answers from the JVM: static methods of `HostBridge::kHostClass`, looked up by
/// name and signature on each call. A missing class or method, a Java exception (printed to the
/// log) or a null string answer count as "not found". Local references are freed before each call
/// returns. Any thread: a native thread is attached to the JVM on first use.
class JniHostBridge : public HostBridgeBackend {
public:
    /// The process's instance, installed by `JNI_OnLoad`.
    static JniHostBridge* getInstance();

    bool callStaticString(const char* method, std::string* out) override;
    bool callStaticBool(const char* method, bool* out) override;
    bool callStaticVoid(const char* method) override;
    bool callStaticVoidBool(const char* method, bool arg) override;
    bool callStaticBoolBool(const char* method, bool arg, bool* out) override;
    bool callStaticVoidStringString(const char* method, const std::string& first,
                                    const std::string& second) override;
    bool callStaticVoidStringInt(const char* method, const std::string& text, int number) override;

private:
    // Finds `method` with `signature` and runs `invoke(env, cls, id)` inside a local frame;
    // returns false when the method is missing, `invoke` returns false, or Java threw.
    template <class Invoke>
    bool call(const char* method, const char* signature, Invoke invoke);
};

}  // namespace engine
