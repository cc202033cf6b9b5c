/*
 * Forwards calls by name to the host through one installed backend. Each public call pairs the
 * method name with its fixed JNI signature and wraps the matching backend call in a lambda;
 * `dispatch` then refuses a null name, runs the lambda and reports a miss. The backend pointer is
 * atomic because calls may come from one thread while another installs it.
 */
#include "engine/host/HostBridge.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/host/HostBridgeBackend.h"

namespace engine {

namespace {

std::atomic<HostBridgeBackend*> gBackend{nullptr};

// A host without some method is normal (an older host, the desktop): say so once per method
// instead of on every frame that asks.
void reportNotFound(const char* method, const char* signature) {
    // Shared by all threads, hence the lock. The key is name plus signature, so one name missing
    // as "()Z" and as "()V" is logged twice, and further misses of either stay silent for the rest
    // of the process.
    static std::mutex mutex;
    static std::set<std::pair<std::string, std::string>> reported;
    std::lock_guard<std::mutex> lock(mutex);
    if (reported.emplace(method, signature).second) {
        log("HostBridge: %s.%s %s not found (or it failed); the caller keeps its default",
            HostBridge::kHostClass, method, signature);
    }
}

template <class Call>
bool dispatch(const char* method, const char* signature, Call call) {
    // Must come before the report below, which builds a std::string from the name and cannot do so
    // from null.
    if (!method) {
        log("HostBridge: null method name");
        return false;
    }
    // Read once, so the null test and the call see the same backend even if `setBackend` runs in
    // between.
    HostBridgeBackend* backend = gBackend.load();
    bool answered = backend && call(backend);
    if (!answered) reportNotFound(method, signature);
    return answered;
}

}  // namespace

void HostBridge::setBackend(HostBridgeBackend* backend) {
    gBackend.store(backend);
}

HostBridgeBackend* HostBridge::getBackend() {
    return gBackend.load();
}

bool HostBridge::callStaticString(const char* method, std::string* out) {
    return dispatch(method, kSignatureString,
                    [&](HostBridgeBackend* b) { return b->callStaticString(method, out); });
}

bool HostBridge::callStaticBool(const char* method, bool* out) {
    return dispatch(method, kSignatureBool,
                    [&](HostBridgeBackend* b) { return b->callStaticBool(method, out); });
}

bool HostBridge::callStaticVoid(const char* method) {
    return dispatch(method, kSignatureVoid,
                    [&](HostBridgeBackend* b) { return b->callStaticVoid(method); });
}

bool HostBridge::callStaticVoidBool(const char* method, bool arg) {
    return dispatch(method, kSignatureVoidBool,
                    [&](HostBridgeBackend* b) { return b->callStaticVoidBool(method, arg); });
}

bool HostBridge::callStaticBoolBool(const char* method, bool arg, bool* out) {
    return dispatch(method, kSignatureBoolBool,
                    [&](HostBridgeBackend* b) { return b->callStaticBoolBool(method, arg, out); });
}

bool HostBridge::callStaticVoidStringString(const char* method, const std::string& first,
                                            const std::string& second) {
    return dispatch(method, kSignatureVoidStringString, [&](HostBridgeBackend* b) {
        return b->callStaticVoidStringString(method, first, second);
    });
}

bool HostBridge::callStaticVoidStringInt(const char* method, const std::string& text, int number) {
    return dispatch(method, kSignatureVoidStringInt, [&](HostBridgeBackend* b) {
        return b->callStaticVoidStringInt(method, text, number);
    });
}

}  // namespace engine
