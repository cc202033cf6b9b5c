#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/input/TextInput.h"

namespace engine {

/// The host application's keyboard (a phone's), reached through `HostBridge`:
/// - a target takes the focus: "ShowKeyboard" "(Ljava/lang/String;I)V" with the text so far and
///   the most characters it may hold (0: no limit); again when the box is tapped while it edits;
/// - the focus goes: "HideKeyboard" "()V";
/// - the host's keyboard edits its own copy and hands the whole text back with `commitFromHost`
///   (the JVM's native export `TovaroRenderer.nativeCommitText`), from any thread; the text is
///   carried to the engine thread and given to the focused target at the next frame.
/// A host without the two methods shows no keyboard (logged once by the bridge). The one
/// instance lives for the process. Engine thread, except `commitFromHost`.
class HostKeyboard : public TextInputBackend {
public:
    static constexpr const char* kShowMethod = "ShowKeyboard";
    static constexpr const char* kHideMethod = "HideKeyboard";

    static HostKeyboard* getInstance();

    void showKeyboard(const TextInputRequest& request) override;
    void hideKeyboard() override;
    /// True between a show and the hide after it.
    bool isShown() const { return (state_.load() & 1) != 0; }

    /// The host's keyboard's whole text (UTF-8), with `done` true when its return ("done") key
    /// closed it. Any thread. At the next frame the focused target's text becomes `utf8` (cleaned
    /// and cut as typed text is), then `done` presses return. Text that comes while no keyboard
    /// is shown, or from a keyboard shown for an earlier focus, is logged and dropped, so it can
    /// never land in a box the player did not type into.
    void commitFromHost(const std::string& utf8, bool done);

private:
    HostKeyboard() = default;
    ~HostKeyboard() override = default;

    // Twice the keyboard session (one more with each show that follows a hide), plus one while
    // shown: one value, so a thread that commits reads both at once.
    std::atomic<uint64_t> state_{0};
};

}  // namespace engine
