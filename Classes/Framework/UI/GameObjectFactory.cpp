#include "Framework/UI/GameObjectFactory.h"

#include <utility>

#include "Scenes/Play/Enemy.h"

Gauge* GameObjectFactory::CreateGauge(int /*flag*/, engine::Sprite* background,
                                      engine::Sprite* front, GaugeDirection direction) {
    return Gauge::create(background, front, direction);
}

Enemy* GameObjectFactory::CreateEnemy(int id, std::string kindName, BlockColor color,
                                      bool display) {
    auto* enemy = new Enemy(id, std::move(kindName), display);
    enemy->autorelease();
    enemy->SetEnemyColor(color);
    return enemy;
}
