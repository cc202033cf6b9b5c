/*
 * Answers host calls from native functions kept in one map per signature, so a name may be
 * registered under several signatures at once. Setters go through `put` and calls through `find`,
 * both guarded by the same mutex. A call copies its function out, lets go of the lock and only
 * then runs it, and a miss returns false before any output is written.
 */
#include "engine/host/NativeHostTable.h"

#include <utility>

#include "engine/host/HostBridge.h"

namespace engine {

template <class Function>
void NativeHostTable::put(std::map<std::string, Function>& methods, const std::string& name,
                          Function function) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty function unregisters the name, so the maps never hold one that would throw
    // std::bad_function_call when called.
    if (function) {
        methods[name] = std::move(function);
    } else {
        methods.erase(name);
    }
}

// Looks `name` up in one signature's map. The name must not be null, since it becomes a
// std::string key; calls that come through `HostBridge` have been checked for that already.
template <class Function>
bool NativeHostTable::find(const std::map<std::string, Function>& methods, const char* name,
                           Function* out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = methods.find(name);
    if (it == methods.end()) return false;
    *out = it->second;  // a copy, so the call runs outside the lock and may change the table
    return true;
}

// The setter chosen decides the map, so entries of the same name under other signatures stay as
// they are, also when an empty function removes this one.
void NativeHostTable::setString(const std::string& name, StringMethod function) {
    put(strings_, name, std::move(function));
}

void NativeHostTable::setBool(const std::string& name, BoolMethod function) {
    put(bools_, name, std::move(function));
}

void NativeHostTable::setVoid(const std::string& name, VoidMethod function) {
    put(voids_, name, std::move(function));
}

void NativeHostTable::setVoidBool(const std::string& name, VoidBoolMethod function) {
    put(voidBools_, name, std::move(function));
}

void NativeHostTable::setBoolBool(const std::string& name, BoolBoolMethod function) {
    put(boolBools_, name, std::move(function));
}

void NativeHostTable::setVoidStringString(const std::string& name,
                                          VoidStringStringMethod function) {
    put(voidStringStrings_, name, std::move(function));
}

void NativeHostTable::setVoidStringInt(const std::string& name, VoidStringIntMethod function) {
    put(voidStringInts_, name, std::move(function));
}

void NativeHostTable::remove(const std::string& name) {
    // One lock covers all the maps, so no lookup finds the name half removed. A call that has
    // already copied its function still runs it.
    std::lock_guard<std::mutex> lock(mutex_);
    strings_.erase(name);
    bools_.erase(name);
    voids_.erase(name);
    voidBools_.erase(name);
    boolBools_.erase(name);
    voidStringStrings_.erase(name);
    voidStringInts_.erase(name);
}

bool NativeHostTable::has(const std::string& name, const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Compares the characters, not the pointers, so a signature built at run time matches too. A
    // name set with `setBool` is found as "()Z" but not as "()V".
    if (signature == HostBridge::kSignatureString) return strings_.count(name) > 0;
    if (signature == HostBridge::kSignatureBool) return bools_.count(name) > 0;
    if (signature == HostBridge::kSignatureVoid) return voids_.count(name) > 0;
    if (signature == HostBridge::kSignatureVoidBool) return voidBools_.count(name) > 0;
    if (signature == HostBridge::kSignatureBoolBool) return boolBools_.count(name) > 0;
    if (signature == HostBridge::kSignatureVoidStringString) {
        return voidStringStrings_.count(name) > 0;
    }
    if (signature == HostBridge::kSignatureVoidStringInt) return voidStringInts_.count(name) > 0;
    // A signature with no map here counts as not registered.
    return false;
}

bool NativeHostTable::callStaticString(const char* method, std::string* out) {
    StringMethod function;
    if (!find(strings_, method, &function)) return false;
    // Runs even when `out` is null, so the function's effects take place whether or not the caller
    // wants the answer.
    std::string answer = function();
    if (out) *out = std::move(answer);
    return true;
}

bool NativeHostTable::callStaticBool(const char* method, bool* out) {
    BoolMethod function;
    if (!find(bools_, method, &function)) return false;
    bool answer = function();
    if (out) *out = answer;
    return true;
}

bool NativeHostTable::callStaticVoid(const char* method) {
    VoidMethod function;
    if (!find(voids_, method, &function)) return false;
    // The function reports nothing back, so true means only that it was registered and returned.
    function();
    return true;
}

bool NativeHostTable::callStaticVoidBool(const char* method, bool arg) {
    VoidBoolMethod function;
    if (!find(voidBools_, method, &function)) return false;
    function(arg);
    return true;
}

bool NativeHostTable::callStaticBoolBool(const char* method, bool arg, bool* out) {
    BoolBoolMethod function;
    if (!find(boolBools_, method, &function)) return false;
    // The answer itself may be false; the return value below says only that there was one.
    bool answer = function(arg);
    if (out) *out = answer;
    return true;
}

bool NativeHostTable::callStaticVoidStringString(const char* method, const std::string& first,
                                                 const std::string& second) {
    VoidStringStringMethod function;
    if (!find(voidStringStrings_, method, &function)) return false;
    function(first, second);
    return true;
}

bool NativeHostTable::callStaticVoidStringInt(const char* method, const std::string& text,
                                              int number) {
    VoidStringIntMethod function;
    if (!find(voidStringInts_, method, &function)) return false;
    function(text, number);
    return true;
}

}  // namespace engine
