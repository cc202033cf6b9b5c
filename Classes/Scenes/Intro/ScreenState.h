#pragma once

#include "Framework/GameManager.h"

/// Releases the singleton of `State` (the loading and intro states live only as long as their
/// screens), unless it is still the current state: the manager points at it then (the game ended
/// on that screen), and it goes with the manager's singletons instead.
template <class State>
void ReleaseScreenState() {
    if (GameManager::HasInstance() &&
        dynamic_cast<State*>(GameManager::Instance()->GetGameState()) != nullptr)
        return;
    State::ReleaseInstance();
}
