/*
 * Keeps the one focused target and the one installed keyboard, and shows or hides the keyboard as
 * the focus comes and goes. Both are plain pointers, so the destructors of targets and backends
 * clear them.
 */
#include "engine/input/TextInput.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
TextInputTarget* gFocus = nullptr;
TextInputBackend* gBackend = nullptr;
}  // namespace

TextInputTarget::~TextInputTarget() {
    TextInput::release(this);
}

void TextInputTarget::replaceText(const std::string& utf8) {
    log("TextInput: this target takes typing only; the keyboard's text \"%s\" is dropped",
        utf8.c_str());
}

TextInputBackend::~TextInputBackend() {
    // Only the installed backend clears the pointer; destroying one that was replaced leaves its
    // successor in place.
    if (gBackend == this) gBackend = nullptr;
}

void TextInput::setBackend(TextInputBackend* backend) {
    gBackend = backend;
}

TextInputBackend* TextInput::getBackend() {
    return gBackend;
}

void TextInput::setFocus(TextInputTarget* target, const TextInputRequest& request) {
    if (!target) {
        if (gFocus) release(gFocus);
        return;
    }
    gFocus = target;
    if (gBackend) gBackend->showKeyboard(request);
}

TextInputTarget* TextInput::getFocus() {
    return gFocus;
}

void TextInput::release(TextInputTarget* target) {
    if (!target || gFocus != target) return;
    // Cleared before the backend is told, so a backend that asks for the focus finds none and a
    // nested release does nothing.
    gFocus = nullptr;
    if (gBackend) gBackend->hideKeyboard();
}

void TextInput::commitText(const std::string& utf8, bool submit) {
    // Remembered because `replaceText` may move the focus or destroy the target, whose destructor
    // clears `gFocus`.
    TextInputTarget* target = gFocus;
    if (!target) {
        log("TextInput: the keyboard's text \"%s\" came with no edit box focused; dropped",
            utf8.c_str());
        return;
    }
    target->replaceText(utf8);
    // The target may have given the focus away while it took the text.
    if (submit && gFocus == target) target->submitText();
}

}  // namespace engine
