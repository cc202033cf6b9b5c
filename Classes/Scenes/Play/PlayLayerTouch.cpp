// The play screen's touch, throwing and feeding: picking and dragging a block with a mouse
// joint, the throw test, the contact messages, the animals' reactions, the removal of blocks
// through the pending lists, and the combo award.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Data/Inventory.h"
#include "Framework/GameManager.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/Gauge.h"
#include "Framework/Utility.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

// The drag joint: force per kilogram of the block (N/kg), spring frequency (Hz) and damping ratio.
constexpr float kDragForcePerMass = 10000.0f;
constexpr float kDragFrequency = 5.0f;
constexpr float kDragDampingRatio = 0.7f;
// A block's friction at rest and while held.
constexpr float kRestFriction = 0.05f;
constexpr float kHeldFriction = 0.0f;
// Feeding: score (points) and satiety for a colour block, satiety for a bomb, the upgrade blocks'
// scores and satiety by level 1 to 3, the time block's gift (ms).
constexpr long long kColorScore = 100;
constexpr int kColorSatiety = 25;
constexpr int kBombSatiety = -15;
constexpr long long kUpgradeScores[3] = {1200, 4800, 9600};
constexpr int kUpgradeSatiety[3] = {20, 30, 40};
constexpr int kTimeBlockMs = 3000;
constexpr int kTimeBlockCode = 2;
// The judgement label's distance from the fed animal (points) and its z-order.
constexpr float kJudgmentOffset = 120.0f;
constexpr float kNeverDraggedX = -50.0f;
constexpr int kJudgmentZ = 21;
// A judgement shown high up keeps this far below the best score's label (points).
constexpr float kJudgmentGap = 4.0f;
// Pushes move nothing before this much play (ms).
constexpr unsigned kPushAllowedMs = 20000;
// The buff gauge and its frame stand this far from the left animal (points).
constexpr float kBuffOffsetX = 110.0f;
constexpr float kBuffOffsetY = 400.0f;
// Combo points per combo number.
constexpr float kComboPoints = 300.0f;
// Statistics events.
constexpr int kStatMatchBlock = 8;
constexpr int kStatUpgradeUsedFirst = 16;

void ResetContactFriction(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next)
        edge->contact->ResetFriction();
}

// The touch of `touches` with the id `id`, or null.
engine::Touch* TouchWithId(const engine::TouchSet& touches, int id) {
    for (engine::Touch* touch : touches)
        if (touch != nullptr && touch->getID() == id) return touch;
    return nullptr;
}

int ColorCode(const Block* block) {
    return block->GetBlockType() == BLOCK_COLOR
               ? static_cast<int>(static_cast<const ColorBlock*>(block)->GetBlockColor())
               : -1;
}

}  // namespace

// ---- the drag ---------------------------------------------------------------------------------

// The finger that picks a block holds it until it lifts: other fingers are ignored meanwhile.
void PlayLayer::ccTouchesBegan(const engine::TouchSet& touches, engine::Event* /*event*/) {
    if (touches.empty() || mouseJoint_ != nullptr || !world_) return;
    engine::Touch* touch = touches.front();
    engine::Vec2 p = touch->getLocation();
    b2Vec2 point(p.x / kPointsPerMetre, p.y / kPointsPerMetre);
    isTouchStart_ = true;

    Block* hit = nullptr;
    for (Block* block : blockTower_->GetTower()) {
        BlockType type = block->GetBlockType();
        if (type == BLOCK_OBSTRUCTION || type == BLOCK_BOMB) continue;
        if (block->GetFixture() != nullptr && block->GetFixture()->TestPoint(point)) {
            hit = block;
            break;
        }
    }
    if (hit == nullptr || hit->GetIsUpgrading()) return;

    touchPoint_ = previousTouchPoint_ = p;
    b2Body* body = hit->GetBody();
    b2MouseJointDef def;
    def.bodyA = groundBody_;
    def.bodyB = body;
    def.target = point;
    def.collideConnected = true;
    def.maxForce = kDragForcePerMass * body->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, kDragFrequency, kDragDampingRatio, def.bodyA,
                      def.bodyB);
    mouseJoint_ = static_cast<b2MouseJoint*>(world_->CreateJoint(&def));
    hit->SetMouseJoint(mouseJoint_);

    body->SetAwake(true);
    body->SetFixedRotation(true);  // resets the mass data
    hit->SetBeginPos(p);
    hit->GetFixture()->SetFriction(kHeldFriction);
    ResetContactFriction(body);
    hit->AddMaskSprite();
    draggedBlock_ = hit;
    dragTouchId_ = touch->getID();
}

void PlayLayer::ccTouchesMoved(const engine::TouchSet& touches, engine::Event* /*event*/) {
    if (mouseJoint_ == nullptr || draggedBlock_ == nullptr) return;
    engine::Touch* touch = TouchWithId(touches, dragTouchId_);
    if (touch == nullptr || draggedBlock_->GetIsUpgrading()) return;
    engine::Vec2 p = touch->getLocation();
    // The drag only moves the block sideways.
    b2Vec2 target(p.x / kPointsPerMetre, mouseJoint_->GetTarget().y);
    previousTouchPoint_ = touchPoint_;
    touchPoint_ = p;
    draggedBlock_->SetEndPos(p);
    mouseJoint_->SetTarget(target);
}

void PlayLayer::ccTouchesEnded(const engine::TouchSet& touches, engine::Event* /*event*/) {
    if (draggedBlock_ == nullptr || mouseJoint_ == nullptr) return;
    if (TouchWithId(touches, dragTouchId_) == nullptr) return;  // another finger lifted
    dragTouchId_ = -1;
    b2Body* body = mouseJoint_->GetBodyB();
    if (body == nullptr) return;
    body->GetFixtureList()->SetFriction(kRestFriction);
    ResetContactFriction(body);
    if (!items_.physicsFree && draggedBlock_->GetBody() != nullptr)
        draggedBlock_->GetBody()->SetFixedRotation(false);
    draggedBlock_->RemoveMaskSprite();
    draggedBlock_->SetMouseJoint(nullptr);
    world_->DestroyJoint(mouseJoint_);
    mouseJoint_ = nullptr;
    // The block stays the dragged block: if it slides clear of its neighbours it is thrown.
}

void PlayLayer::ccTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) {
    ccTouchesEnded(touches, event);
}

void PlayLayer::FadeDragForce() {
    if (draggedBlock_ == nullptr || mouseJoint_ == nullptr || isTouchStart_) return;
    if (blockTower_->IndexOf(draggedBlock_) == 0) return;
    if (blockTower_->IsPriorBlockContacted(draggedBlock_)) return;
    mouseJoint_->SetMaxForce(mouseJoint_->GetMaxForce() * 0.5f);
}

void PlayLayer::ThrowTest() {
    if (draggedBlock_ == nullptr || !blockTower_->IsInThrowRegion(draggedBlock_)) return;
    Block* block = draggedBlock_;
    SendBlockToEnemy(block);
    if (!block->GetIsUpgrading()) RemoveCurrentBlock(block);
    draggedBlock_ = nullptr;
}

// ---- the contact messages -----------------------------------------------------------------------

void PlayLayer::OnMessage(int message, void* argument) {
    switch (message) {
        case MSG_TOWER_COMPLETE:
            if (playState_ == PLAY_STATE_READY) GameGo();
            break;
        case MSG_BLOCK_ON_FLOOR:
            if (playState_ >= PLAY_STATE_ENDED) break;  // the game ends once
            SoundManager::Instance()->PlayEffect("Play_box_fall_down.mp3");
            EndPlay();
            break;
        case MSG_BLOCK_AT_WALL: {
            auto* block = static_cast<Block*>(argument);
            if (block == nullptr || blockTower_->IndexOf(block) < 0) break;
            // A block already waiting for its removal is not fed twice.
            if (pending_.IsRemovalPending(block)) break;
            SendBlockToEnemy(block);
            if (!block->GetIsUpgrading()) pending_.removals.push_back(block);
            break;
        }
        default:
            break;
    }
}

void PlayLayer::WorkPendingLists() {
    // Each list is taken from the front, so that a removal that also takes the block out of
    // the rest of the lists (DestroyBlock) leaves nothing stale behind it.
    std::vector<Block*>& removals = pending_.removals;
    while (!removals.empty()) {
        Block* block = removals.front();
        removals.erase(removals.begin());
        RemoveCurrentBlock(block);
    }
    std::vector<Block*>& destructions = pending_.destructions;
    while (!destructions.empty()) {
        Block* block = destructions.front();
        destructions.erase(destructions.begin());
        DestroyBlock(block, false);
    }
    std::vector<AddUpgradeBlockInfo>& insertions = pending_.insertions;
    while (!insertions.empty()) {
        AddUpgradeBlockInfo info = insertions.front();
        insertions.erase(insertions.begin());
        InsertNewBlock(info);
    }
}

// ---- feeding ----------------------------------------------------------------------------------

void PlayLayer::SendBlockToEnemy(Block* block) {
    if (block == nullptr || block->GetBody() == nullptr || enemyCache_ == nullptr) return;
    float half = engine::Director::getInstance()->getWinSize().width / 2;
    enemyDirection side =
        block->GetBody()->GetPosition().x * kPointsPerMetre < half ? ENEMY_LEFT : ENEMY_RIGHT;
    BlockType type = block->GetBlockType();
    int color = ColorCode(block);
    bool eats = type == BLOCK_UPGRADE || (color >= 0 && color == enemyCache_->GetEnemyColor(side));
    enemyCache_->runChangeAnimation(side, eats ? ENEMY_EAT : ENEMY_ANGRY);

    if (color >= 0 && (color == enemyCache_->GetEnemyColor(ENEMY_LEFT) ||
                       color == enemyCache_->GetEnemyColor(ENEMY_RIGHT)))
        SetInformation(kStatMatchBlock);
    int level = block->GetUpgradeLevel();
    if (type == BLOCK_UPGRADE) SetInformation(kStatUpgradeUsedFirst + level);
    if (type == BLOCK_ITEM && static_cast<ItemBlock*>(block)->GetBlockCode() == kTimeBlockCode)
        clock_.AddTimeLimitMs(kTimeBlockMs);

    fedSide_ = block->IsLeftThrow() ? 1 : 2;
    if (items_.happyBoost) ShowItemEffectAnimation(ITEM_HAPPYBOOSTER);

    if (type == BLOCK_UPGRADE && level >= 1 && level <= 3 && !isCakeRunning_) StartBuff(level);
    if (type == BLOCK_UPGRADE && level == 4) {
        if (clock_.GetComboMsLeft() > 0) {
            isComboRunning_ = true;
            savedComboCount_ = comboCount_;
        }
        isX32Showing_ = buffGauges_[3] != nullptr && buffGauges_[3]->isVisible();
        HideBuffGauges();
        StopBuffTimeAnimation();
        PlayLastUpgradeAnimation();
        blockTower_->BomActive(false);
    }
}

void PlayLayer::StartBuff(int level) {
    StopBuffTimeAnimation();
    if (items_.doubleEffect) ShowItemEffectAnimation(ITEM_DOUBLEFF);
    scoreMultiplier_ = 2 << level;
    HideBuffGauges();
    Gauge* gauge = buffGauges_[level - 1];
    engine::Vec2 place =
        enemyCache_->GetEnemyPosition(ENEMY_LEFT) + engine::Vec2(kBuffOffsetX, kBuffOffsetY);
    gauge->setPosition(place);
    gauge->setVisible(true);
    buffFrame_->setPosition(place);
    buffFrame_->setVisible(true);
    const int lengthMs = items_.BuffLengthMs(level);
    gauge->Restart(static_cast<float>(lengthMs) / 1000, 100);
    clock_.OpenBuffWindow(Utility::GetTickCount(), lengthMs);
    buffLevel_ = level;
    if (playEffectsBack_ != nullptr) playEffectsBack_->runEffect(PlayEffectsBack::EFFECT_GAME_GLOW);
}

void PlayLayer::UpdateEnemyHealthPointByThrow(Block* block) {
    if (block == nullptr || enemyCache_ == nullptr) return;
    bool right = !block->IsLeftThrow() && block->GetBeginPos().x >= kNeverDraggedX;
    enemyDirection side = right ? ENEMY_RIGHT : ENEMY_LEFT;
    float offset = right ? -kJudgmentOffset : kJudgmentOffset;
    engine::Vec2 point(enemyCache_->GetEnemyPosition(side).x + offset, block->getPositionY());

    switch (block->GetBlockType()) {
        case BLOCK_COLOR:
            if (ColorCode(block) == enemyCache_->GetEnemyColor(side)) {
                BlockJudgmentScore(point, "Fonts/point_num_p.fnt", "+100");
                gameScore_ += kColorScore;
                enemyCache_->AddHealthPoint(side, kColorSatiety);
            } else {
                BlockJudgmentScore(point, "Fonts/point_num_m.fnt", "-100");
                gameScore_ -= kColorScore;
                enemyCache_->AddHealthPoint(side, -kColorSatiety);
            }
            break;
        case BLOCK_UPGRADE: {
            int level = block->GetUpgradeLevel();
            if (level >= 1 && level <= 3) {
                gameScore_ += kUpgradeScores[level - 1];
                enemyCache_->AddHealthPoint(side, kUpgradeSatiety[level - 1]);
            }
            BlockJudgment(point, "good_job.png");
            break;
        }
        case BLOCK_BOMB:
            enemyCache_->AddHealthPoint(side, kBombSatiety);
            break;
        default:
            break;
    }
}

engine::Vec2 PlayLayer::BelowBestScore(engine::Vec2 point, float height) const {
    if (!highScoreLabel_) return point;
    // The label's lower edge, in this screen's space (the head-up display is a child layout).
    const float bottom =
        convertToNodeSpace(highScoreLabel_->convertToWorldSpace(engine::Vec2(0, 0))).y;
    const float highest = bottom - kJudgmentGap - height / 2;
    if (point.y > highest) point.y = highest;
    return point;
}

void PlayLayer::BlockJudgment(engine::Vec2 point, const char* frameName) {
    if (playState_ != PLAY_STATE_PLAYING) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    point = BelowBestScore(point, sprite->getContentSize().height * sprite->getScaleY());
    sprite->setPosition(point);
    addChild(sprite, kJudgmentZ);
    sprite->runAction(
        engine::Sequence::create(engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
}

void PlayLayer::BlockJudgmentScore(engine::Vec2 point, const char* fontName, const char* text) {
    if (playState_ != PLAY_STATE_PLAYING) return;
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, fontName);
    if (label == nullptr) return;
    label->setName("judgment");
    point = BelowBestScore(point, label->getContentSize().height * label->getScaleY());
    label->setPosition(point);
    addChild(label, kJudgmentZ);
    label->runAction(
        engine::Sequence::create(engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
}

// ---- removal ------------------------------------------------------------------------------------

void PlayLayer::DestroyBlock(Block* block, bool silent) {
    if (block == nullptr) return;
    // Nothing may leave the world inside its step: a removal asked for there waits for the
    // next play update (the contact handlers only ever append to the pending lists).
    if (!ENGINE_CHECK(!world_ || !world_->IsLocked(),
                      "no block is destroyed in the physics step")) {
        if (!pending_.IsDestructionPending(block)) pending_.destructions.push_back(block);
        return;
    }
    block->RemoveMaskSprite();
    if (mouseJoint_ != nullptr && world_ && mouseJoint_->GetBodyB() == block->GetBody()) {
        world_->DestroyJoint(mouseJoint_);
        mouseJoint_ = nullptr;
    }
    blockTower_->Remove(block);
    RemovePendingEntriesOf(block);
    if (!silent && !block->GetIsUpgrading()) UpdateEnemyHealthPointByThrow(block);
    if (block->GetBody() != nullptr && world_) {
        world_->DestroyBody(block->GetBody());
        block->SetBody(nullptr);
        block->SetFixture(nullptr);
        block->SetMouseJoint(nullptr);
    }
    block->removeFromParentAndCleanup(true);
}

void PlayLayer::RemovePendingEntriesOf(Block* block) {
    if (draggedBlock_ == block) draggedBlock_ = nullptr;
    pending_.Forget(block);
}

void PlayLayer::RemoveCurrentBlock(Block* block) {
    if (block == nullptr) return;
    DestroyBlock(block, false);
    GenerateBlocks();
}

void PlayLayer::ApplyForceToColorBlocks(BlockColor color, float force) {
    if (clock_.GetPlayTimeMark() < kPushAllowedMs || !blockTower_) return;
    blockTower_->ApplyForceToColorBlocks(color, force);
}

void PlayLayer::ShowComboEffect(int combo, engine::Vec2 /*point*/) {
    float score = static_cast<float>(gameScore_) +
                  static_cast<float>(combo) * kComboPoints * static_cast<float>(scoreMultiplier_);
    gameScore_ = static_cast<long long>(score);
    char sound[32];
    int number = combo >= 10 ? 4 : (combo - 1) / 3 + 1;
    if (combo >= 1) {
        std::snprintf(sound, sizeof sound, "Play_combo_%d.mp3", number);
        SoundManager::Instance()->PlayEffect(sound);
    }
    if (GameManager::Instance()->GetItemInventory()->FindItem(ITEM_ECOMBO) != nullptr)
        ShowItemEffectAnimation(ITEM_ECOMBO);
    if (playEffects_ != nullptr) {
        char text[16];
        std::snprintf(text, sizeof text, "%dC", combo);
        playEffects_->runEffect(PlayEffects::EFFECT_COMBO, 0, text);
    }
}
