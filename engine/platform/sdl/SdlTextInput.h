#pragma once

#include "engine/input/TextInput.h"

namespace engine {

/// The window's keyboard: SDL's text input, on while a target has the focus, with the IME's
/// candidate window placed by the field. Typed text itself arrives as SDL events, which
/// `SdlMainLoop` hands to the focused target. Does nothing while SDL video is down.
class SdlTextInput : public TextInputBackend {
public:
    ~SdlTextInput() override;
    void showKeyboard(const TextInputRequest& request) override;
    void hideKeyboard() override;
};

}  // namespace engine
