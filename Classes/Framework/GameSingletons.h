#pragma once

/// Releases every singleton of the game but the manager, in the one order that is safe: the
/// services, the game states, the screens' own singletons (the animals' states, through the
/// registered `GameScreens`), then the records. Each goes the way its `ReleaseInstance()` says,
/// and a later `Instance()` makes it anew. The manager's destructor ends with it; a test fixture
/// ends a test as the program ends with `GameManager::ReleaseInstance()` and then this, for what
/// a test made without a manager.
void ReleaseGameSingletons();
