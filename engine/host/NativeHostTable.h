#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "engine/host/HostBridgeBackend.h"

namespace engine {

/// The host's static methods as native functions, for hosts without a JVM (the desktop host
/// fills one and installs it with `HostBridge::setBackend`). A method is found only under the
/// name and signature it was registered with, as in the JVM. Thread-safe; the functions run on
/// the calling thread, outside the table's lock.
class NativeHostTable : public HostBridgeBackend {
public:
    using StringMethod = std::function<std::string()>;  ///< "()Ljava/lang/String;"
    using BoolMethod = std::function<bool()>;           ///< "()Z"
    using VoidMethod = std::function<void()>;           ///< "()V"
    using VoidBoolMethod = std::function<void(bool)>;   ///< "(Z)V"
    using BoolBoolMethod = std::function<bool(bool)>;   ///< "(Z)Z"
    /// "(Ljava/lang/String;Ljava/lang/String;)V", with UTF-8 strings.
    using VoidStringStringMethod = std::function<void(const std::string&, const std::string&)>;
    /// "(Ljava/lang/String;I)V", with a UTF-8 string.
    using VoidStringIntMethod = std::function<void(const std::string&, int)>;

    /// Registers `function` as `name` with the signature of its type, replacing an earlier one.
    void setString(const std::string& name, StringMethod function);
    void setBool(const std::string& name, BoolMethod function);
    void setVoid(const std::string& name, VoidMethod function);
    void setVoidBool(const std::string& name, VoidBoolMethod function);
    void setBoolBool(const std::string& name, BoolBoolMethod function);
    void setVoidStringString(const std::string& name, VoidStringStringMethod function);
    void setVoidStringInt(const std::string& name, VoidStringIntMethod function);
    /// Forgets `name` under every signature.
    void remove(const std::string& name);
    /// True when `name` is registered with `signature`.
    bool has(const std::string& name, const std::string& signature) const;

    bool callStaticString(const char* method, std::string* out) override;
    bool callStaticBool(const char* method, bool* out) override;
    bool callStaticVoid(const char* method) override;
    bool callStaticVoidBool(const char* method, bool arg) override;
    bool callStaticBoolBool(const char* method, bool arg, bool* out) override;
    bool callStaticVoidStringString(const char* method, const std::string& first,
                                    const std::string& second) override;
    bool callStaticVoidStringInt(const char* method, const std::string& text, int number) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, StringMethod> strings_;
    std::map<std::string, BoolMethod> bools_;
    std::map<std::string, VoidMethod> voids_;
    std::map<std::string, VoidBoolMethod> voidBools_;
    std::map<std::string, BoolBoolMethod> boolBools_;
    std::map<std::string, VoidStringStringMethod> voidStringStrings_;
    std::map<std::string, VoidStringIntMethod> voidStringInts_;

    template <class Function>
    void put(std::map<std::string, Function>& methods, const std::string& name, Function function);
    template <class Function>
    bool find(const std::map<std::string, Function>& methods, const char* name,
              Function* out) const;
};

}  // namespace engine
