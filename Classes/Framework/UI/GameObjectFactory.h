#pragma once

#include <string>

#include "Framework/UI/Gauge.h"

namespace engine {
class Sprite;
}

class Enemy;
enum BlockColor : int;

/// Builds the game objects of the play screen and the main menu. Each of those screens owns one.
class GameObjectFactory {
public:
    /// A gauge of `background` with a bar over `front` growing in `direction` (autoreleased).
    /// `flag` is accepted for the callers' sake and not used (they pass 0 or 1).
    Gauge* CreateGauge(int flag, engine::Sprite* background, engine::Sprite* front,
                       GaugeDirection direction);
    /// A gallery animal (autoreleased): `id` (2 faces as drawn), the kind name ("bird", "frog",
    /// "foxmonkey", "fox"), the colour it eats, and whether it starts idling at once (`display`).
    /// The animals are the play screen's: the registered screens make it (`GameScreens`); null
    /// (logged) when none are registered.
    Enemy* CreateEnemy(int id, std::string kindName, BlockColor color, bool display);
};
