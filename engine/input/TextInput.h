#pragma once

#include <string>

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
};

/// Which target has the keyboard focus. The window host feeds SDL text input to it; the headless
/// runner's `text` step types into it. Engine thread only.
class TextInput {
public:
    /// Gives the focus to `target` (null: nobody). The previous target simply loses it.
    static void setFocus(TextInputTarget* target);
    static TextInputTarget* getFocus();
    /// Drops the focus if `target` has it (a target calls this when it goes away).
    static void release(TextInputTarget* target);
};

}  // namespace engine
