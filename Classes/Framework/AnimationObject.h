#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Action;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

/// A sprite that plays a frame animation of numbered sprite frames, named prefix + number +
/// ".png" ("logo" with "%04d" gives logo0001.png, logo0002.png, ...). The sprite sits in a
/// sprite-batch node: its own one, made over a texture file and added to this object, or one the
/// caller gives, into which the sprite goes directly. The animation does not start until
/// `RunAction()`.
class AnimationObject : public engine::Node {
public:
    /// Room the object's own batch node reserves (children).
    static constexpr size_t kBatchCapacity = 29;

    /// With its own batch node over `textureFile`, added to this object at `zOrder`
    /// (`AnimationHelper::kDefaultZOrder` keeps the default). The sprite shows frame 1 at
    /// `position` (points, in the batch node's space), flipped horizontally when `mirror`; the
    /// action plays the `count` frames of `delay` seconds each, for ever when `loop`.
    /// Autoreleased.
    static AnimationObject* create(const std::string& textureFile, const std::string& prefix,
                                   const std::string& numberFormat, int count, float delay,
                                   engine::Vec2 position, bool loop, bool mirror, int zOrder);
    /// The same, with the sprite added to `batchNode` (not owned) at `zOrder`.
    static AnimationObject* create(engine::SpriteBatchNode* batchNode, const std::string& prefix,
                                   const std::string& numberFormat, int count, float delay,
                                   engine::Vec2 position, bool loop, bool mirror, int zOrder);

    engine::Sprite* GetSprite() const { return sprite_.get(); }
    /// The batch node this object made, or null when it was given one.
    engine::SpriteBatchNode* GetSpriteBatchNode() const { return spriteBatchNode_.get(); }
    /// The frame animation, wrapped in repeat-for-ever when looping.
    engine::Action* GetAction() const { return action_.get(); }
    /// Starts the action on the sprite (from its first frame, if it was running).
    void RunAction();
    /// Stops the action where it is.
    void StopAction();

protected:
    AnimationObject() = default;

private:
    bool initWithBatch(engine::SpriteBatchNode* batchNode, bool ownBatch, const std::string& prefix,
                       const std::string& numberFormat, int count, float delay,
                       engine::Vec2 position, bool loop, bool mirror, int zOrder);

    engine::RefPtr<engine::SpriteBatchNode> spriteBatchNode_;  // made here, else null
    engine::RefPtr<engine::Sprite> sprite_;
    engine::RefPtr<engine::Action> action_;
};
