/*
 * Asks SDL to start or stop text input for a field, checking at each call that video is up, so
 * teardown after SDL has quit stays harmless.
 */
#include "engine/platform/sdl/SdlTextInput.h"

#include <SDL.h>

namespace engine {

SdlTextInput::~SdlTextInput() {
    hideKeyboard();
}

void SdlTextInput::showKeyboard(const TextInputRequest& request) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Rect r{static_cast<int>(request.pixels.origin.x), static_cast<int>(request.pixels.origin.y),
               static_cast<int>(request.pixels.size.width),
               static_cast<int>(request.pixels.size.height)};
    // Set before input starts, so the IME knows the field's place from the beginning.
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlTextInput::hideKeyboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace engine
