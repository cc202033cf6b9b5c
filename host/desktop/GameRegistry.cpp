#include "host/desktop/GameRegistry.h"

namespace desktop {

namespace {
// Function-local so that registration from another file's static initialiser finds it built.
std::unique_ptr<GameHooks>& registered() {
    static std::unique_ptr<GameHooks> hooks;
    return hooks;
}
}  // namespace

void GameRegistry::registerGame(GameHooks hooks) {
    registered() = std::make_unique<GameHooks>(std::move(hooks));
}

const GameHooks* GameRegistry::game() {
    return registered().get();
}

}  // namespace desktop
