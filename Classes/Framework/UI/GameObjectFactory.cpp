/*
 * Holds no state of its own: gauges come straight from `Gauge::create`, while animals are
 * forwarded to the registered screens with their arguments unchanged.
 */
#include "Framework/UI/GameObjectFactory.h"

#include "Framework/GameScreens.h"

Gauge* GameObjectFactory::CreateGauge(int /*flag*/, engine::Sprite* background,
                                      engine::Sprite* front, GaugeDirection direction) {
    return Gauge::create(background, front, direction);
}

Enemy* GameObjectFactory::CreateEnemy(int id, std::string kindName, BlockColor color,
                                      bool display) {
    return GameScreens::Get()->CreateEnemy(id, kindName, color, display);
}
