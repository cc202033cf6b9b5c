#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

/// Something that takes typed text while it has the keyboard focus (an edit box).
class TextInputTarget {
public:
    virtual ~TextInputTarget();
    /// UTF-8 text typed or composed (an IME's committed text arrives the same way).
    virtual void insertText(const std::string& utf8) = 0;
    /// The key that removes the character before the cursor.
    virtual void deleteBackward() = 0;
    /// The return key: the typing is done.
    virtual void submitText() = 0;
    /// The whole text as a keyboard that edits its own copy hands it back (a phone's keyboard):
    /// it replaces what the target holds, as if typed. By default logged and ignored, for
    /// targets that only take typing.
    virtual void replaceText(const std::string& utf8);
};

/// What the keyboard is asked to edit when a target takes the focus.
struct TextInputRequest {
    std::string text;        ///< the text so far (UTF-8)
    int maxLength = 0;       ///< the most characters (code points) the text may hold; 0: no limit
    bool multiLine = false;  ///< a line break is kept (else it is the return key)
    Rect pixels;             ///< the field in frame pixels (y down), for an IME's candidate window
};

/// Where the keyboard lives: SDL's text input in a window, the host's keyboard on a phone. The
/// headless runner has none: its `text` step types into the focused target directly.
class TextInputBackend {
public:
    virtual ~TextInputBackend();
    /// A target took the focus, or was tapped again while it has it (a phone's keyboard may have
    /// been put away meanwhile): show the keyboard for `request`.
    virtual void showKeyboard(const TextInputRequest& request) = 0;
    /// Nobody has the focus any more.
    virtual void hideKeyboard() = 0;
};

/// Which target has the keyboard focus, and the keyboard that goes with it: the installed
/// backend shows the keyboard when a target takes the focus and hides it when the focus goes.
/// What is typed reaches the focused target from the host: the window's SDL text events, a
/// phone keyboard's committed text (`commitText`, handed to the engine thread), the headless
/// runner's `text` step. Engine thread only.
class TextInput {
public:
    /// Installs the keyboard (not owned; it must outlive its use; null: none). Hosts install
    /// theirs when they open, before the first frame.
    static void setBackend(TextInputBackend* backend);
    static TextInputBackend* getBackend();

    /// Gives the focus to `target` and shows the keyboard for `request`; null takes the focus
    /// away and hides the keyboard. The previous target simply loses the focus. Giving it to the
    /// target that has it shows the keyboard again.
    static void setFocus(TextInputTarget* target, const TextInputRequest& request = {});
    static TextInputTarget* getFocus();
    /// Drops the focus and hides the keyboard if `target` has it (a target calls this when it
    /// stops editing or goes away).
    static void release(TextInputTarget* target);

    /// What a keyboard that edits its own copy sends back: the focused target's text becomes
    /// `utf8`, then, when `submit` is true, the return key is pressed. With nobody focused it is
    /// logged and dropped (the box went away while the player typed).
    static void commitText(const std::string& utf8, bool submit);
};

}  // namespace engine
