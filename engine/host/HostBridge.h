#pragma once

#include <string>

namespace engine {

class HostBridgeBackend;

/// Calls static methods of the host application's class "com/qorun/tovaro/Tovaro" by name and
/// JNI signature. Each call returns whether the host has that method and answered; when it does
/// not ("not found"), outputs are left as they were, so the caller keeps its default:
///
///     bool online = true;  // the default when the host cannot tell
///     HostBridge::callStaticBool("IsNetworkConnection", &online);
///
/// Strings cross as UTF-8. The answers come from the installed backend: the JVM's when a JVM
/// loaded the library, the desktop host's native table otherwise; with none, every call is
/// "not found". Callable from any thread; the first miss of each method is logged.
class HostBridge {
public:
    /// The host class, in JNI's slash notation.
    static constexpr const char* kHostClass = "com/qorun/tovaro/Tovaro";

    /// The signatures in use.
    static constexpr const char* kSignatureString = "()Ljava/lang/String;";
    static constexpr const char* kSignatureBool = "()Z";
    static constexpr const char* kSignatureVoid = "()V";
    static constexpr const char* kSignatureVoidBool = "(Z)V";
    static constexpr const char* kSignatureBoolBool = "(Z)Z";
    static constexpr const char* kSignatureVoidStringString =
        "(Ljava/lang/String;Ljava/lang/String;)V";
    static constexpr const char* kSignatureVoidStringInt = "(Ljava/lang/String;I)V";

    /// Installs the backend that answers calls (not owned; it must outlive its use); null
    /// removes it. Hosts install theirs once, before the engine starts.
    static void setBackend(HostBridgeBackend* backend);
    static HostBridgeBackend* getBackend();

    /// "()Ljava/lang/String;": `*out` receives the answer (`out` may be null).
    static bool callStaticString(const char* method, std::string* out);
    /// "()Z"
    static bool callStaticBool(const char* method, bool* out);
    /// "()V"
    static bool callStaticVoid(const char* method);
    /// "(Z)V"
    static bool callStaticVoidBool(const char* method, bool arg);
    /// "(Z)Z"
    static bool callStaticBoolBool(const char* method, bool arg, bool* out);
    /// "(Ljava/lang/String;Ljava/lang/String;)V"
    static bool callStaticVoidStringString(const char* method, const std::string& first,
                                           const std::string& second);
    /// "(Ljava/lang/String;I)V"
    static bool callStaticVoidStringInt(const char* method, const std::string& text, int number);
};

}  // namespace engine
