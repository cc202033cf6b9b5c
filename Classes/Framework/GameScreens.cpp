/*
 * Keeps one program-wide pointer to the registered screens and answers with a fallback object
 * while it is null, so callers use Get() without a null test.
 */
#include "Framework/GameScreens.h"

#include "Framework/GameStates.h"
#include "engine/base/Log.h"

namespace {

GameScreens* gGameScreens = nullptr;

}  // namespace

GameScreens* GameScreens::Get() {
    static GameScreens none;  // no state: safe to outlive everything
    return gGameScreens != nullptr ? gGameScreens : &none;
}

void GameScreens::Register(GameScreens* screens) {
    gGameScreens = screens;
}

void GameScreens::EnterState(GameState* state) {
    const char* name = GameStates::NameOf(state);
    // NameOf() gives null for a null or unlisted state, and null must not reach %s.
    engine::log("%s: no screen answers it; nothing to show", name ? name : "a state");
}

Enemy* GameScreens::CreateEnemy(int /*id*/, const std::string& kindName, BlockColor /*color*/,
                                bool /*display*/) {
    engine::log("GameObjectFactory: no screens are registered; no animal \"%s\"", kindName.c_str());
    return nullptr;
}
