#pragma once

#include <string>

namespace engine {

/// What answers `HostBridge`'s calls: the JVM (when a JVM loaded the library) or a table of
/// native functions (the desktop host). Every call returns false when the host has no method of
/// that name and signature, or when the method could not answer; outputs are then untouched.
class HostBridgeBackend {
public:
    virtual ~HostBridgeBackend() = default;

    /// "()Ljava/lang/String;": the answer as UTF-8 in `*out` (`out` may be null).
    virtual bool callStaticString(const char* method, std::string* out) = 0;
    /// "()Z"
    virtual bool callStaticBool(const char* method, bool* out) = 0;
    /// "()V"
    virtual bool callStaticVoid(const char* method) = 0;
    /// "(Z)V"
    virtual bool callStaticVoidBool(const char* method, bool arg) = 0;
    /// "(Z)Z"
    virtual bool callStaticBoolBool(const char* method, bool arg, bool* out) = 0;
    /// "(Ljava/lang/String;Ljava/lang/String;)V" with two UTF-8 strings.
    virtual bool callStaticVoidStringString(const char* method, const std::string& first,
                                            const std::string& second) = 0;
    /// "(Ljava/lang/String;I)V" with a UTF-8 string and a 32-bit integer.
    virtual bool callStaticVoidStringInt(const char* method, const std::string& text,
                                         int number) = 0;
};

}  // namespace engine
