/*
 * Links the engine's text focus to the host's own keyboard. Show and hide go out through
 * `HostBridge`; committed text comes back as a task posted to the engine thread, which checks it
 * against the keyboard session before `TextInput` gets it.
 */
#include "engine/host/HostKeyboard.h"

#include "engine/base/Log.h"
#include "engine/core/EngineThread.h"
#include "engine/host/HostBridge.h"

namespace engine {

HostKeyboard* HostKeyboard::getInstance() {
    // Never destroyed: host threads may commit text while static destructors run at exit.
    static HostKeyboard* instance = new HostKeyboard;
    return instance;
}

void HostKeyboard::showKeyboard(const TextInputRequest& request) {
    const uint64_t state = state_.load();
    // From 0 this gives 3 (session 1, shown); hiding leaves 2, and the next show gives 5. An odd
    // value stays, so showing again keeps the session.
    if ((state & 1) == 0) state_.store(state + 3);  // the next session, shown
    HostBridge::callStaticVoidStringInt(kShowMethod, request.text, request.maxLength);
}

void HostKeyboard::hideKeyboard() {
    state_.store(state_.load() & ~uint64_t{1});
    HostBridge::callStaticVoid(kHideMethod);
}

void HostKeyboard::commitFromHost(const std::string& utf8, bool done) {
    const uint64_t state = state_.load();
    EngineThread::post([this, utf8, done, state] {
        if ((state & 1) == 0 || state != state_.load()) {
            log("HostKeyboard: text from a keyboard that is no longer shown; dropped");
            return;
        }
        TextInput::commitText(utf8, done);
    });
}

}  // namespace engine
