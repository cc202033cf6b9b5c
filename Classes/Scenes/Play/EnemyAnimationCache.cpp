/*
 * Runs the two animals as a chain of timed sprite actions: runChangeAnimation starts one, its
 * closing callback reaches OnAnimationFinished, and that starts the next. The side number ties the
 * parts together, since it indexes the side records and is also the sprite's tag, by which a
 * finished sprite is matched to its side. Feeding changes the satiety and may ask the play screen
 * for a cut-in. ExpectChange announces a replacement and enemyChanged(side) carries it out.
 */
#include "Scenes/Play/EnemyAnimationCache.h"

#include <cstdio>
#include <vector>

#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/SoundManager.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

constexpr const char* kPushSound = "Play_pushed_box.mp3";

/// The live play screen, or null (without asking for a manager that does not
/// exist).
PlayLayer* LivePlayLayer() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetPlayLayer() : nullptr;
}

// Takes a plain int so that a sprite's tag can be tested as well, including the -1 used for a
// missing node. It guards the indexing of the side records.
bool IsSide(int side) {
    return side == ENEMY_LEFT || side == ENEMY_RIGHT;
}

/// The kinds 0 to 3 without `a` and `b`, in increasing order.
std::vector<int> KindsWithout(int a, int b) {
    // An argument of -1 matches no kind and so excludes nothing. KindsWithout(1, 3) gives 0 and 2.
    std::vector<int> kinds;
    for (int kind = 0; kind < kEnemyKindCount; ++kind)
        if (kind != a && kind != b) kinds.push_back(kind);
    return kinds;
}

/// One of `kinds`, chosen by the engine's random numbers.
int PickKind(const std::vector<int>& kinds) {
    // The list must not be empty. The callers exclude at most two of the four kinds, so at least
    // two remain.
    return kinds[engine::Random::below(static_cast<uint32_t>(kinds.size()))];
}

}  // namespace

EnemyAnimationCache* EnemyAnimationCache::create() {
    auto* layer = new EnemyAnimationCache;
    if (!layer->init()) {
        // The layer is not in the autorelease pool yet, so a failed set-up has to delete it here.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool EnemyAnimationCache::init() {
    if (!Layer::init()) return false;
    frameDelay_ = kEnemyFrameDelay;

    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        batchNodes_[kind] =
            engine::SpriteBatchNode::create(kEnemyKinds[kind].texture, kBatchCapacity);
        addChild(batchNodes_[kind], kBatchZOrder);
        sprites_[kind] = engine::Sprite::createWithSpriteFrameName(kEnemyKinds[kind].firstFrame);
        sprites_[kind]->setScale(kSpriteScale);
        // Hidden until the first choice is made; UpdateVisibility then shows the two kinds in use.
        sprites_[kind]->setVisible(false);
        batchNodes_[kind]->addChild(sprites_[kind]);
    }

    float windowWidth = engine::Director::getInstance()->getWinSize().width;
    leftPosition_ = engine::Vec2(0, kAnchorY);
    rightPosition_ = engine::Vec2(windowWidth, kAnchorY);

    // Registered under their names in the shared cache, where they stay for later
    // games.
    animationCache_ = engine::AnimationCache::getInstance();
    for (const EnemyAnimationInfo& info : kEnemyAnimations) {
        engine::Animation* animation = engine::Animation::create();
        animation->setDelayPerUnit(frameDelay_);
        // Frame numbers are padded to four digits: a first frame of 1 and a count of 3 load the
        // numbers 0001, 0002 and 0003 after the animation's name.
        for (int i = info.firstFrame; i < info.firstFrame + info.frameCount; ++i) {
            char frameName[64];
            std::snprintf(frameName, sizeof frameName, "%s%04d.png", info.name, i);
            animation->addSpriteFrameWithName(frameName);
        }
        animationCache_->addAnimation(animation, info.name);
    }

    // This comes last because it starts both idle actions, which need the sprites, the anchors and
    // the registered animations.
    enemyChanged();
    return true;
}

BlockColor EnemyAnimationCache::GetEnemyColor(enemyDirection side) const {
    return IsSide(side) ? static_cast<BlockColor>(enemies_[side].color) : COLOR_NONE;
}

void EnemyAnimationCache::SetEnemyColor(enemyDirection side, BlockColor color) {
    if (IsSide(side)) enemies_[side].color = color;
}

int EnemyAnimationCache::GetHealthPoint(enemyDirection side) const {
    return IsSide(side) ? enemies_[side].healthPoint : 0;
}

// Sets the value as given; unlike AddHealthPoint, it never asks for a cut-in.
void EnemyAnimationCache::SetHealthPoint(enemyDirection side, int satiety) {
    if (IsSide(side)) enemies_[side].healthPoint = satiety;
}

void EnemyAnimationCache::AddHealthPoint(enemyDirection side, int delta) {
    if (!IsSide(side)) return;
    PlayLayer* layer = LivePlayLayer();
    // Only gains are boosted: a wrong block hurts as much with the item as
    // without it.
    if (delta >= 1 && layer != nullptr && layer->IsHappyBoost()) delta += kHappyBoost;
    // The sum is not clamped. From 40, a gain of 10 with the boost gives 40 + 10 + 20 = 70 and
    // nothing more happens, while a loss of 40 gives 0 and asks for the cut-in.
    int& satiety = enemies_[side].healthPoint;
    satiety += delta;
    if ((satiety <= 0 || satiety >= kEnemyFullSatiety) && layer != nullptr)
        layer->ChangeEnemyCutin(side);
}

engine::Vec2 EnemyAnimationCache::GetEnemyPosition(enemyDirection side) const {
    if (!IsSide(side)) return engine::Vec2();
    // The sprite's own position is preferred, and the side's fixed anchor serves only while no
    // sprite is set.
    if (enemies_[side].sprite != nullptr) return enemies_[side].sprite->getPosition();
    return side == ENEMY_LEFT ? leftPosition_ : rightPosition_;
}

engine::Sprite* EnemyAnimationCache::GetEnemySprite(enemyDirection side) const {
    return IsSide(side) ? enemies_[side].sprite : nullptr;
}

engine::Sprite* EnemyAnimationCache::GetKindSprite(int kind) const {
    return kind >= 0 && kind < kEnemyKindCount ? sprites_[kind] : nullptr;
}

float EnemyAnimationCache::ActionDuration(int kind, enemyActionType action) {
    if (kind < 0 || kind >= kEnemyKindCount) return 0;
    // An animation of 10 frames repeated twice lasts 20 frame delays. The action itself is not
    // checked here, so it must be a valid index of the action table.
    return static_cast<float>(EnemyAnimation(kind, action).frameCount) * kEnemyFrameDelay *
           static_cast<float>(kEnemyActions[action].repeats);
}

void EnemyAnimationCache::runChangeAnimation(enemyDirection side, enemyActionType action) {
    // The range check relies on ENEMY_ANGRY being the first action and ENEMY_IDLE the last.
    if (!IsSide(side) || action < ENEMY_ANGRY || action > ENEMY_IDLE) return;
    EnemyInfo& enemy = enemies_[side];
    if (enemy.sprite == nullptr || enemy.color < 0 || enemy.color >= kEnemyKindCount) return;

    // The art faces left: the left animal is mirrored to face the tower.
    if (side == ENEMY_LEFT) enemy.sprite->setFlipX(true);
    SoundManager::Instance()->PlayEffect(kEnemyActions[action].sound);

    if (kEnemyActions[action].pushes) {
        PlayLayer* layer = LivePlayLayer();
        bool shielded = layer != nullptr && layer->IsAttackShield();
        // Either shield flag shows the item's effect, but only IsAttackShield holds back the push.
        // Without a play screen neither is consulted.
        if (layer != nullptr && (shielded || layer->IsAttackShield_t()))
            layer->ShowItemEffectAnimation(ITEM_ASHIELD);
        if (!shielded) AttackBlockTower(side);
    }

    // This also drops the closing callback of an interrupted action, so that only the new one
    // chains onwards and the side never runs two cycles at once.
    enemy.sprite->stopAllActions();
    const EnemyAnimationInfo& info = EnemyAnimation(enemy.color, action);
    engine::Animation* animation =
        animationCache_ ? animationCache_->animationByName(info.name) : nullptr;
    unsigned repeats = static_cast<unsigned>(kEnemyActions[action].repeats);
    engine::FiniteTimeAction* playing = nullptr;
    if (animation != nullptr && !animation->getFrames().empty()) {
        playing = engine::Repeat::create(engine::Animate::create(animation), repeats);
    } else {
        // Without its frames the action still takes its time, so that the idle
        // cycle keeps its pace instead of chaining actions without end within one
        // frame.
        engine::log("EnemyAnimationCache: no frames for %s", info.name);
        playing = engine::DelayTime::create(ActionDuration(enemy.color, action));
    }
    // The callback runs after this function has returned, so it captures its own copy of the name.
    std::string name = info.name;
    enemy.sprite->runAction(engine::Sequence::create(
        playing, engine::CallFuncN::create(
                     [this, name](engine::Node* node) { OnAnimationFinished(node, name); })));
}

void EnemyAnimationCache::OnAnimationFinished(engine::Node* node,
                                              const std::string& animationName) {
    int side = node != nullptr ? node->getTag() : -1;
    // A sprite that has left its side (the animal was replaced) drives nothing
    // any more.
    if (!IsSide(side) || enemies_[side].sprite != node) return;
    auto has = [&animationName](const char* word) {
        return animationName.find(word) != std::string::npos;
    };
    // The name is matched by the word it contains, whatever the kind. A name with none of these
    // words ends the chain.
    if (has("idle")) {
        runChangeAnimation(static_cast<enemyDirection>(side), ENEMY_ATTACK);
    } else if (has("angry") || has("attack") || has("eat") || has("happy") || has("damage")) {
        runChangeAnimation(static_cast<enemyDirection>(side), ENEMY_IDLE);
    }
}

float EnemyAnimationCache::PushForce(enemyDirection side, int satiety) {
    float force = side == ENEMY_LEFT ? kPushForce : -kPushForce;
    // A starving animal shoves harder towards the right, whichever side it is on.
    if (satiety <= 0) force += kStarvingPushBonus;
    return force;
}

void EnemyAnimationCache::AttackBlockTower(enemyDirection side) {
    if (!IsSide(side)) return;
    SoundManager::Instance()->PlayEffect(kPushSound);
    // The satiety is read at the moment of the push, so feeding since the last attack already
    // counts.
    float force = PushForce(side, enemies_[side].healthPoint);
    if (PlayLayer* layer = LivePlayLayer())
        layer->ApplyForceToColorBlocks(static_cast<BlockColor>(enemies_[side].color), force);
}

void EnemyAnimationCache::enemyChanged() {
    leftKind_ = PickKind(KindsWithout(-1, -1));
    // Leaving out the left kind keeps the two different: with 2 on the left, the right one comes
    // from 0, 1 and 3.
    rightKind_ = PickKind(KindsWithout(leftKind_, -1));
    UpdateVisibility();
    // ShowSide fills in the side's sprite, without which runChangeAnimation returns at once.
    ShowSide(ENEMY_LEFT, leftKind_);
    ShowSide(ENEMY_RIGHT, rightKind_);
    ShowPictures(true);
    runChangeAnimation(ENEMY_LEFT, ENEMY_IDLE);
    runChangeAnimation(ENEMY_RIGHT, ENEMY_IDLE);
}

void EnemyAnimationCache::enemyChanged(enemyDirection side) {
    if (!IsSide(side)) return;
    // Picked while both old kinds are still recorded, so the leaving animal cannot come straight
    // back. With 0 and 2 in use the choice is between 1 and 3.
    int kind = PickKind(KindsWithout(leftKind_, rightKind_));
    // The leaving animal stops where it is: its idle cycle must not go on driving
    // the side.
    if (enemies_[side].sprite != nullptr) enemies_[side].sprite->stopAllActions();
    (side == ENEMY_LEFT ? leftKind_ : rightKind_) = kind;
    UpdateVisibility();
    ShowSide(side, kind);
    // A change that was never announced leaves the count at 0. With two announced, the first
    // change leaves 1 and keeps the other pictures, and the second reaches 0 and releases them.
    if (expectedChanges_ > 0) --expectedChanges_;
    // While another replacement is awaited, the kinds that may come for it stay ready.
    ShowPictures(expectedChanges_ == 0);
    runChangeAnimation(side, ENEMY_IDLE);
}

void EnemyAnimationCache::ExpectChange() {
    // Counted before the check for a renderer, so the count matches the later changes with or
    // without one.
    ++expectedChanges_;
    if (!AssetManager::IsDrawing()) return;
    std::vector<engine::Texture2D*> coming;
    for (int kind : KindsWithout(leftKind_, rightKind_))
        coming.push_back(batchNodes_[kind]->getTexture());
    AssetManager::Instance()->ComingAnimals(coming);
}

void EnemyAnimationCache::ShowPictures(bool releaseOthers) {
    if (!AssetManager::IsDrawing()) return;
    AssetManager::Instance()->ShowAnimals(
        {batchNodes_[leftKind_]->getTexture(), batchNodes_[rightKind_]->getTexture()},
        releaseOthers);
}

void EnemyAnimationCache::ShowSide(enemyDirection side, int kind) {
    engine::Sprite* sprite = sprites_[kind];
    bool left = side == ENEMY_LEFT;
    sprite->setPosition(left ? leftPosition_ : rightPosition_);
    // The left animal is held by its bottom-left corner and the right one by its bottom-right, so
    // both stand inside the window's edges.
    sprite->setAnchorPoint(left ? engine::Vec2(0, 0) : engine::Vec2(1, 0));
    // OnAnimationFinished reads this tag to find the side, so it must be set before an action
    // starts.
    sprite->setTag(side);
    // A sprite used on the left stays mirrored until it is used on the right.
    if (!left) sprite->setFlipX(false);
    // The whole record is replaced, so a newcomer starts at the initial satiety and inherits
    // nothing from the animal before it.
    enemies_[side] = EnemyInfo{sprite, kind, kEnemyStartSatiety};
}

void EnemyAnimationCache::UpdateVisibility() {
    // Reads the recorded kinds, so both must be up to date before the call; a replaced animal
    // disappears here.
    for (int kind = 0; kind < kEnemyKindCount; ++kind)
        sprites_[kind]->setVisible(kind == leftKind_ || kind == rightKind_);
}
