/*
 * Builds a sprite and its frame animation from numbered frame names, then starts and stops that
 * animation on request. Both factories funnel into initWithBatch, which makes the sprite, hangs it
 * under a batch node and prepares the action without running it. The sprite frames must already be
 * loaded when a factory is called, since they are looked up by name. RunAction and StopAction work
 * on the stored sprite and action.
 */
#include "Framework/AnimationObject.h"

#include "Framework/AnimationHelper.h"
#include "Framework/LayoutHelper.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

AnimationObject* AnimationObject::create(const std::string& textureFile, const std::string& prefix,
                                         const std::string& numberFormat, int count, float delay,
                                         engine::Vec2 position, bool loop, bool mirror,
                                         int zOrder) {
    auto* object = new AnimationObject;
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(textureFile, kBatchCapacity);
    // Also covers a batch node that could not be made: initWithBatch returns false on null, and
    // the object, not yet autoreleased, is deleted directly.
    if (!object->initWithBatch(batch, true, prefix, numberFormat, count, delay, position, loop,
                               mirror, zOrder)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

AnimationObject* AnimationObject::create(engine::SpriteBatchNode* batchNode,
                                         const std::string& prefix, const std::string& numberFormat,
                                         int count, float delay, engine::Vec2 position, bool loop,
                                         bool mirror, int zOrder) {
    if (batchNode == nullptr) {
        engine::log("AnimationObject: no sprite-batch node for \"%s\"", prefix.c_str());
        return nullptr;
    }
    auto* object = new AnimationObject;
    if (!object->initWithBatch(batchNode, false, prefix, numberFormat, count, delay, position, loop,
                               mirror, zOrder)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool AnimationObject::initWithBatch(engine::SpriteBatchNode* batchNode, bool ownBatch,
                                    const std::string& prefix, const std::string& numberFormat,
                                    int count, float delay, engine::Vec2 position, bool loop,
                                    bool mirror, int zOrder) {
    if (!Node::init() || batchNode == nullptr) return false;
    const std::string firstFrame =
        prefix + AnimationHelper::FormatName(numberFormat, 1, count) + ".png";
    sprite_ = engine::Sprite::createWithSpriteFrameName(firstFrame);
    if (mirror) sprite_->setFlipX(true);
    sprite_->setPosition(position);
    // With its own batch, zOrder places the batch inside this object. With a given batch, it
    // places the sprite among that batch's children, and this object stays outside the sprite's
    // parent chain, so moving or hiding it leaves the sprite as it is.
    if (ownBatch) {
        spriteBatchNode_ = batchNode;
        batchNode->addChild(sprite_.get());
        LayoutHelper::AddChild(this, batchNode, zOrder);
    } else {
        LayoutHelper::AddChild(batchNode, sprite_.get(), zOrder);
    }
    // "logo" with "%04d" gives the pattern "logo%04d.png".
    const std::string frameFormat = prefix + numberFormat + ".png";
    engine::Animate* animate = AnimationHelper::AnimateWithFrame(frameFormat.c_str(), count, delay);
    if (animate == nullptr) return true;  // logged; the sprite shows its first frame
    if (loop)
        action_ = engine::RepeatForever::create(animate);
    else
        action_ = animate;
    return true;
}

void AnimationObject::RunAction() {
    if (!action_) return;
    // Stopping first lets a repeated call restart the animation instead of adding an action that
    // is already running.
    sprite_->stopAction(action_.get());
    sprite_->runAction(action_.get());
}

void AnimationObject::StopAction() {
    if (action_) sprite_->stopAction(action_.get());
}
