// The play screen's cake event: the bonus that follows the feeding of a diamond. The timer
// stops while the effect layer plays the event's pictures; at its end the tower is filled up and
// stacked straight, and the cake buff (x32, or x64) runs for 17 s.
#include <box2d/box2d.h>

#include <vector>

#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Framework/UI/Gauge.h"
#include "Framework/Utility.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// The quests a cake event reports, each with its own first target.
constexpr int kCakeQuests[4] = {24, 40, 56, 68};
// The cake buff: its gauge index (x32; one more for x64), its level and its length (ms).
constexpr int kCakeGaugeIndex = 3;
constexpr int kCakeBuffLevel = 4;
constexpr int kCakeBuffMs = 17000;
// The buff gauge and its frame stand this far from the left animal (points).
constexpr float kBuffOffsetX = 110.0f;
constexpr float kBuffOffsetY = 400.0f;
// New blocks wait above the window, 50 points up and 100 apart.
constexpr float kNewBlockAbove = 50.0f;
constexpr float kNewBlockSpacing = 100.0f;
// The straight column: the first block's centre stands on the floor (a share of the window
// height) plus a share of its picture's height; each next one a share of the previous picture's
// height higher (the bodies are that share of their picture high, so they just touch).
constexpr float kFloorShare = 0.045f;
constexpr float kFirstCentreShare = 0.4f;
constexpr float kStepShare = 0.8f;

float PictureHeight(const Block* block) {
    const engine::Sprite* sprite = block->GetSprite();
    return sprite != nullptr ? sprite->getContentSize().height : 0.0f;
}

}  // namespace

void PlayLayer::PlayLastUpgradeAnimation() {
    PausePlay();
    isCakeRunning_ = true;
    if (playEffects_ != nullptr) playEffects_->runCakeEffect();
    if (countNumber_ != nullptr) countNumber_->setVisible(false);
    if (countBackground_ != nullptr) countBackground_->setVisible(false);
    for (int quest : kCakeQuests) {
        std::vector<int> targets = QuestInformation::Instance()->GetCompleteMaxCnt(quest);
        std::vector<int> values{targets.empty() ? 0 : targets[0]};
        if (QuestInformation::Instance()->GetConditionCnt(quest) > 1) values.push_back(1);
        QuestManager::Instance()->CheckQuest(THEME0, quest, values);
    }
}

void PlayLayer::CakeBlockThrowEvent() {
    unsigned now = Utility::GetTickCount();
    // The event's pictures took no game time.
    clock_.EndHold(GameClock::Hold::Cake, now);
    ScheduleUpdatePlay();

    buffLevel_ = kCakeBuffLevel;
    cakeGaugeStep_ = isX32Showing_ ? 1 : 0;
    int index = kCakeGaugeIndex + cakeGaugeStep_;
    HideBuffGauges();
    Gauge* gauge = buffGauges_[index];
    engine::Vec2 place =
        enemyCache_ != nullptr ? enemyCache_->GetEnemyPosition(ENEMY_LEFT) : engine::Vec2(0, 0);
    place = place + engine::Vec2(kBuffOffsetX, kBuffOffsetY);
    if (gauge != nullptr) {
        gauge->setPosition(place);
        gauge->setVisible(true);
        gauge->Restart(kCakeBuffMs / 1000.0f, 100);
    }
    if (buffFrame_ != nullptr) {
        buffFrame_->setPosition(place);
        buffFrame_->setVisible(true);
    }
    scoreMultiplier_ = 2 << (kCakeBuffLevel + cakeGaugeStep_);  // 32, or 64
    clock_.OpenBuffWindow(now, kCakeBuffMs);

    if (isComboRunning_) {
        comboCount_ = savedComboCount_;
        clock_.OpenComboWindow(now);
        isComboRunning_ = false;
    }
    if (blockTower_) blockTower_->BomActive(true);

    FillAndStraightenTower();

    if (playEffectsBack_ != nullptr) playEffectsBack_->runEffect(PlayEffectsBack::EFFECT_CAKE_GLOW);
    if (playEffects_ != nullptr) playEffects_->runEffect(PlayEffects::EFFECT_ADD);
}

void PlayLayer::FillAndStraightenTower() {
    if (!blockTower_ || !world_) return;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    int missing = kTowerSize - blockTower_->GetVirtualSize();
    if (missing > 0) {
        std::vector<Block*> blocks = blockGenerator_->GetBlocks(BLOCK_COLOR, 0, missing);
        for (size_t i = 0; i < blocks.size(); ++i) {
            BlockPlaceInfo placement;
            placement.block = blocks[i];
            placement.position =
                engine::Vec2(win.width / 2, win.height + kNewBlockAbove +
                                                kNewBlockSpacing * static_cast<float>(i));
            AddNewBlockAtPosition(nullptr, placement, false);
        }
    }

    float x = win.width / 2 / kPointsPerMetre;
    float y = 0;
    const Block* previous = nullptr;
    for (Block* block : blockTower_->GetTower()) {
        y = previous == nullptr
                ? kFloorShare * win.height + kFirstCentreShare * PictureHeight(block)
                : y + kStepShare * PictureHeight(previous);
        previous = block;
        b2Body* body = block->GetBody();
        if (body == nullptr) continue;
        body->SetTransform(b2Vec2(x, y / kPointsPerMetre), 0);
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
        body->SetAwake(true);
    }
    world_->ClearForces();
    RenderFullStep();
}
