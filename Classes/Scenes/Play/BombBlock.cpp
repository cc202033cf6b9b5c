#include "Scenes/Play/BombBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Framework/AnimationHelper.h"
#include "Framework/GameManager.h"
#include "Framework/ParticleManager.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Actions.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

constexpr const char* kFuseCheckKey = "BombBlock::UpdateTime";
/// Where the count label sits on the bomb (design points from its centre).
constexpr float kCountLabelX = 30.0f;
constexpr float kCountLabelY = 20.0f;
/// The burning fuse: two frames, 0.15 s each, for ever.
constexpr const char* kFireFrameFormat = "bomb_fire%02d.png";
constexpr int kFireFrameCount = 2;
constexpr float kFireFrameDelay = 0.15f;  // seconds
constexpr size_t kFireBatchCapacity = 29;
/// The flash: from half size to 2.5 times over 0.4 s, 50 points right of the
/// centre.
constexpr float kBoomX = 50.0f;
constexpr float kBoomStartScale = 0.5f;
constexpr float kBoomEndScale = 2.5f;
constexpr float kBoomSeconds = 0.4f;
/// The fling: the top block of a full tower goes down, the others up, less the
/// higher they are.
constexpr int kTopIndexOfFullTower = 13;
constexpr float kTopBombSpeed = -227.0f;    // m/s
constexpr float kBottomBombSpeed = 127.0f;  // m/s at index 0
constexpr float kSpeedLossPerIndex = 9.0f;  // m/s per block of height
constexpr float kSpin = 3.0f;               // rad/s
/// The end of the explosion: fade, pause, removal.
constexpr float kFadeSeconds = 0.1f;
constexpr float kPauseSeconds = 0.3f;

/// The live play screen, or null (without asking for a manager that does not
/// exist).
PlayLayer* LivePlayLayer() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetPlayLayer() : nullptr;
}

/// The index of `block` in the live play screen's tower (0 = bottom), or -1.
int TowerIndexOf(const Block* block) {
    PlayLayer* layer = LivePlayLayer();
    if (layer == nullptr || layer->GetBlockTower() == nullptr) return -1;
    const auto& tower = layer->GetBlockTower()->GetTower();
    auto it = std::find(tower.begin(), tower.end(), block);
    return it == tower.end() ? -1 : static_cast<int>(it - tower.begin());
}

}  // namespace

BombBlock* BombBlock::create() {
    auto* block = new BombBlock;
    block->autorelease();
    return block;
}

BombBlock::BombBlock() {
    SetBlockType(BLOCK_BOMB);
    Init("block_bomb.png");

    countLabel_ = engine::LabelBMFont::create("10", "Fonts/lv_num.fnt");
    countLabel_->setPosition(kCountLabelX, kCountLabelY);
    addChild(countLabel_);

    engine::Sprite* picture = GetSprite();
    engine::Size pictureSize = picture ? picture->getContentSize() : engine::Size();
    fireSprite_ = engine::Sprite::createWithSpriteFrameName("bomb_fire01.png");
    fireSprite_->setAnchorPoint(engine::Vec2(1, 1));
    fireSprite_->setPosition(pictureSize.width,
                             pictureSize.height);  // the top right corner
    fireBatchNode_ =
        engine::SpriteBatchNode::create("Images/Block/BombAni/BombAni.png", kFireBatchCapacity);
    fireBatchNode_->addChild(fireSprite_);
    if (picture != nullptr) picture->addChild(fireBatchNode_);
    engine::Animate* burning =
        AnimationHelper::AnimateWithFrame(kFireFrameFormat, kFireFrameCount, kFireFrameDelay);
    if (burning != nullptr) fireSprite_->runAction(engine::RepeatForever::create(burning));

    startTick_ = Utility::GetTickCount();
    pausedMs_ = 0;
    schedule([this](float dt) { UpdateTime(dt); }, kFuseCheckKey, kFuseCheckInterval);
}

BombBlock::~BombBlock() {
    if (fireBatchNode_ != nullptr && fireBatchNode_->getParent() != nullptr)
        fireBatchNode_->removeFromParentAndCleanup(true);
    fireBatchNode_ = nullptr;
}

void BombBlock::AddMaskSprite() {
    AddMaskSpriteWithFrame("block_white_box.png");
}

void BombBlock::StopBombTimer() {
    if (fuse_ != Fuse::Running) return;
    unschedule(kFuseCheckKey);
    stopTick_ = Utility::GetTickCount();
    fuse_ = Fuse::Stopped;
}

void BombBlock::ResumeBombTimer() {
    if (fuse_ != Fuse::Stopped) return;
    // A clock set back during the stop counts as no stopped time.
    auto stopped = static_cast<int32_t>(Utility::GetTickCount() - stopTick_);
    if (stopped > 0) pausedMs_ += static_cast<unsigned>(stopped);
    fuse_ = Fuse::Running;
    schedule([this](float dt) { UpdateTime(dt); }, kFuseCheckKey, kFuseCheckInterval);
}

void BombBlock::ExcludeMs(unsigned ms) {
    if (fuse_ == Fuse::Running) pausedMs_ += ms;
}

void BombBlock::UpdateTime(float /*dt*/) {
    if (fuse_ != Fuse::Running) return;
    // Tick differences in signed 32 bits: right across the tick's wrap, and a
    // clock set back reads as a fuse that has not run yet instead of one that ran
    // for weeks.
    auto ranMs = static_cast<int32_t>(Utility::GetTickCount() - startTick_ - pausedMs_);
    // The whole part of (10 - seconds run), in whole milliseconds so that it is exact.
    int32_t secondsRun = ranMs >= 0 ? (ranMs + 999) / 1000 : ranMs / 1000;  // rounded up
    int secondsLeft = kFuseSeconds - secondsRun;
    if (secondsLeft >= kFuseSeconds + 1) {
        countLabel_->setString("10");
    } else if (secondsLeft >= 1) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", secondsLeft);
        countLabel_->setString(text);
    } else {
        Explode();
    }
}

b2Vec2 BombBlock::ExplosionVelocity(int towerIndex) {
    if (towerIndex == kTopIndexOfFullTower) return b2Vec2(0, kTopBombSpeed);
    return b2Vec2(0, kBottomBombSpeed - kSpeedLossPerIndex * static_cast<float>(towerIndex));
}

void BombBlock::Explode() {
    fuse_ = Fuse::Exploded;
    unschedule(kFuseCheckKey);

    engine::Sprite* boom = engine::Sprite::createWithSpriteFrameName("boom.png");
    boom->setScale(kBoomStartScale);
    boom->setPositionX(kBoomX);
    addChild(boom);
    boom->runAction(engine::Sequence::create(engine::ScaleTo::create(kBoomSeconds, kBoomEndScale),
                                             engine::RemoveSelf::create()));

    if (PlayLayer* layer = LivePlayLayer()) layer->DamageEnemy();

    SoundManager::Instance()->PlayEffect("Play_Boom.mp3");
    ParticleManager::Instance()->RunParticle(this, "bomb01.plist", engine::Vec2(0, 0));

    if (GetMaskSprite() != nullptr) GetMaskSprite()->setOpacity(0);
    if (engine::Sprite* picture = GetSprite()) picture->setOpacity(0);
    if (fireSprite_ != nullptr) {
        fireSprite_->removeFromParentAndCleanup(true);
        fireSprite_ = nullptr;
    }
    if (countLabel_ != nullptr) {
        countLabel_->removeFromParentAndCleanup(true);
        countLabel_ = nullptr;
    }

    int index = TowerIndexOf(this);
    if (GetBody() != nullptr && index >= 0) {
        GetBody()->SetLinearVelocity(ExplosionVelocity(index));
        GetBody()->SetAngularVelocity(kSpin);
    }

    runAction(engine::Sequence::create(
        engine::FadeOut::create(kFadeSeconds), engine::DelayTime::create(kPauseSeconds),
        engine::CallFuncN::create([this](engine::Node* node) { SetBomb(node); })));
}

void BombBlock::SetBomb(engine::Node* /*node*/) {
    // A bomb that a merge has taken over in the meantime is the merge's to
    // remove.
    if (GetIsUpgrading()) return;
    if (PlayLayer* layer = LivePlayLayer()) layer->RemoveCurrentBlock(this);
}
