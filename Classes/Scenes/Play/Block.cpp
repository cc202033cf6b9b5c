/*
 * Draws a block as a picture with an optional mask and answers where it lies for collision and
 * throw tests. Init has to run first: it adds the picture, derives stateSize_ from it and
 * schedules update, which notes when the block has come into the window. Positions are taken from
 * the Box2D body, scaled from metres to points, or from the node while there is no body.
 */
#include "Scenes/Play/Block.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace {

/// The mask draws over the picture.
constexpr int kMaskZOrder = 1;

}  // namespace

Block::~Block() {
    unscheduleUpdate();
    RemoveMaskSprite();
    if (sprite_ != nullptr) {
        removeChild(sprite_, true);
        sprite_ = nullptr;
    }
}

void Block::Init(const char* frameName) {
    scheduleUpdate();
    // A null or empty name makes a block without a picture, whose sizes are all zero.
    if (frameName != nullptr && frameName[0] != '\0') {
        sprite_ = engine::Sprite::createWithSpriteFrameName(frameName);
        addChild(sprite_);
    }
    currentState_ = BLOCK_STATE_NORMAL;
    engine::Size size = GetPictureSize();
    // Full width, with the height cut by kStateHeightInset; the width test keeps a missing picture
    // from giving a negative height.
    stateSize_ =
        size.width > 0 ? engine::Vec2(size.width, size.height - kStateHeightInset) : engine::Vec2();
}

void Block::RemoveMaskSprite() {
    if (maskSprite_ == nullptr) return;
    removeChild(maskSprite_, true);
    maskSprite_ = nullptr;
}

void Block::AddMaskSpriteWithFrame(const char* frameName) {
    // At most one mask: a blink over a held block replaces the pick mask.
    RemoveMaskSprite();
    maskSprite_ = engine::Sprite::createWithSpriteFrameName(frameName);
    addChild(maskSprite_, kMaskZOrder);
}

void Block::RunBlinkAnimation(float seconds) {
    AddMaskSprite();
    if (maskSprite_ == nullptr) return;
    // The callback runs only while this mask lives: removing the mask (a new mask, or the
    // block's destruction) stops the sequence with it.
    maskSprite_->runAction(
        engine::Sequence::create(engine::Blink::create(seconds, kBlinkCount),
                                 engine::CallFunc::create([this] { RemoveBlinkAnimation(); })));
}

void Block::update(float /*dt*/) {
    // Once set, the flag ends the check for good, even if the block later rises above the window's
    // top edge.
    if (body_ == nullptr || isInShowRegion_) return;
    float windowHeight = engine::Director::getInstance()->getWinSize().height;
    if (body_->GetPosition().y * kPointsPerMetre < windowHeight) isInShowRegion_ = true;
}

engine::Sprite* Block::GetSprite() const {
    if (sprite_ == nullptr) engine::log("========= pSprite  null");
    return sprite_;
}

engine::Size Block::GetPictureSize() const {
    return sprite_ != nullptr ? sprite_->getContentSize() : engine::Size();
}

engine::Vec2 Block::GetCentre() const {
    if (body_ == nullptr) return getPosition();
    b2Vec2 p = body_->GetPosition();
    return engine::Vec2(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
}

engine::Rect Block::GetRectWithStateSizePoint() const {
    engine::Vec2 centre = GetCentre();
    // The centre less half the size gives the corner: centre (100, 200) with stateSize_ (60, 40)
    // starts at (70, 180).
    return engine::Rect(centre.x - stateSize_.x / 2, centre.y - stateSize_.y / 2, stateSize_.x,
                        stateSize_.y);
}

bool Block::IsCollisionWithStateSizePoint(const Block* other) const {
    if (other == nullptr) return false;
    return GetRectWithStateSizePoint().intersectsRect(other->GetRectWithStateSizePoint());
}

bool Block::IsInThrowRegion(const Block* other) const {
    if (other == nullptr) return false;
    float x = GetCentre().x;
    float ox = other->GetCentre().x;
    float ow = other->GetPictureSize().width;
    // The distance is the other block's full picture width. With it at x 200 and 50 wide, a left
    // throw needs x below 150 and a right throw x above 250; exactly 150 or 250 does not count.
    return IsLeftThrow() ? x < ox - ow : x > ox + ow;
}
