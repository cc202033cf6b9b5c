#pragma once

#include "Framework/UI/Gauge.h"

namespace engine {
class Sprite;
}

/// Builds the game objects of the play screen and the main menu. Each of those screens owns one.
/// (The animals' factory operation arrives with the animals.)
class GameObjectFactory {
public:
    /// A gauge of `background` with a bar over `front` growing in `direction` (autoreleased).
    /// `flag` is accepted for the callers' sake and not used (they pass 0 or 1).
    Gauge* CreateGauge(int flag, engine::Sprite* background, engine::Sprite* front,
                       GaugeDirection direction);
};
