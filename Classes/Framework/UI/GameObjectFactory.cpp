#include "Framework/UI/GameObjectFactory.h"

Gauge* GameObjectFactory::CreateGauge(int /*flag*/, engine::Sprite* background,
                                      engine::Sprite* front, GaugeDirection direction) {
    return Gauge::create(background, front, direction);
}
