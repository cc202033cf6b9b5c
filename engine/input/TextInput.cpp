#include "engine/input/TextInput.h"

namespace engine {

namespace {
TextInputTarget* gFocus = nullptr;
}

TextInputTarget::~TextInputTarget() { TextInput::release(this); }

void TextInput::setFocus(TextInputTarget* target) { gFocus = target; }
TextInputTarget* TextInput::getFocus() { return gFocus; }
void TextInput::release(TextInputTarget* target) {
    if (gFocus == target) gFocus = nullptr;
}

}  // namespace engine
