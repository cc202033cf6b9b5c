#pragma once

#include <box2d/box2d.h>

#include "Scenes/Play/BlockTypes.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

/// One piece of the tower: a picture (a child sprite at the block's origin) linked to one physics
/// body. The block also keeps the white mask that marks it while it is held or blinks before a
/// merge, and answers the geometric questions the tower and the throw logic ask.
///
/// A block is a node on the play screen, which keeps it alive as its child; the body belongs to
/// the physics world and is created when the block joins the tower. The contact-listener base is
/// the physics engine's own interface; a block leaves its handlers as the engine defines them.
///
/// Units: design points on the screen, metres in the physics world (`kPointsPerMetre` points per
/// metre), seconds for durations.
class Block : public engine::Node, public b2ContactListener {
public:
    /// Design points per physics metre.
    static constexpr float kPointsPerMetre = 32.0f;
    /// The state size is the picture's height less this (design points).
    static constexpr float kStateHeightInset = 5.0f;
    /// Number of blinks of `RunBlinkAnimation`, whatever its duration.
    static constexpr int kBlinkCount = 3;

    /// Stops the update, removes the mask and the picture.
    ~Block() override;

    /// Builds the picture from the cached sprite frame `frameName` (null or empty: no picture),
    /// schedules the per-frame update, puts the block into `BLOCK_STATE_NORMAL` and sets the
    /// state size. Every constructor calls it.
    virtual void Init(const char* frameName);
    /// Adds the white mask of this kind of block over its picture, replacing an existing one.
    virtual void AddMaskSprite() = 0;
    /// Removes the mask if there is one and forgets it.
    void RemoveMaskSprite();
    /// Adds the mask and blinks it `seconds` long (`kBlinkCount` blinks); the mask goes at the end.
    void RunBlinkAnimation(float seconds);
    /// The end of a blink: removes the mask.
    void RemoveBlinkAnimation() { RemoveMaskSprite(); }

    /// Sets the in-show-region flag once the body's centre is below the top of the window.
    void update(float dt) override;

    /// The picture (a child), or null with a log line when the block has none.
    engine::Sprite* GetSprite() const;
    /// The mask (a child), or null.
    engine::Sprite* GetMaskSprite() const { return maskSprite_; }

    /// True while the block belongs to a pending merge: it cannot be picked and is not fed.
    bool GetIsUpgrading() const { return isUpgrading_; }
    void SetIsUpgrading(bool upgrading) { isUpgrading_ = upgrading; }
    /// Set once the block's centre has come below the top of the window; never cleared.
    bool GetIsInShowRegion() const { return isInShowRegion_; }
    void SetIsInShowRegion(bool inRegion) { isInShowRegion_ = inRegion; }
    /// 1 to 4 for upgrade blocks, 0 for all others.
    int GetUpgradeLevel() const { return upgradeLevel_; }
    void SetUpgradeLevel(int level) { upgradeLevel_ = level; }
    /// Set to 0 when the generator places the block; nothing reads it.
    int GetYPosIndex() const { return yPosIndex_; }
    void SetYPosIndex(int index) { yPosIndex_ = index; }
    /// The body (owned by the physics world), or null before the block joins the tower.
    b2Body* GetBody() const { return body_; }
    void SetBody(b2Body* body) { body_ = body; }
    /// The body's only fixture (owned by the body), or null.
    b2Fixture* GetFixture() const { return fixture_; }
    void SetFixture(b2Fixture* fixture) { fixture_ = fixture; }
    /// A reference to the drag joint (held by the play screen), or null; cleared on destruction.
    b2MouseJoint* GetMouseJoint() const { return mouseJoint_; }
    void SetMouseJoint(b2MouseJoint* joint) { mouseJoint_ = joint; }
    BlockType GetBlockType() const { return blockType_; }
    void SetBlockType(BlockType type) { blockType_ = type; }
    /// Always `BLOCK_STATE_NORMAL`.
    BlockState GetCurrentState() const { return currentState_; }
    void SetCurrentState(BlockState state) { currentState_ = state; }
    /// The picture's width and its height less `kStateHeightInset` (design points).
    engine::Vec2 GetStateSizePoint() const { return stateSize_; }
    /// Where the finger went down on this block (design points).
    engine::Vec2 GetBeginPos() const { return beginPos_; }
    void SetBeginPos(engine::Vec2 pos) { beginPos_ = pos; }
    /// Where the finger was last seen while dragging it (design points).
    engine::Vec2 GetEndPos() const { return endPos_; }
    void SetEndPos(engine::Vec2 pos) { endPos_ = pos; }

    /// The block's centre on the screen: the body's position x 32, or the node's position while
    /// the block has no body (design points).
    engine::Vec2 GetCentre() const;
    /// The state rectangle: the state size centred on `GetCentre()` (design points).
    engine::Rect GetRectWithStateSizePoint() const;
    /// True when the state rectangles of the two blocks intersect; rectangles that only touch
    /// at an edge count. False for a null block.
    bool IsCollisionWithStateSizePoint(const Block* other) const;
    /// True when this block has moved sideways clear of `other`: dragged to the left, its centre
    /// lies left of other's x less other's picture width; otherwise right of other's x plus that
    /// width. False for a null block.
    bool IsInThrowRegion(const Block* other) const;
    /// True when the drag went to the left (begin x greater than end x). A block that was never
    /// dragged (equal x) counts as thrown to the right.
    bool IsLeftThrow() const { return beginPos_.x > endPos_.x; }

protected:
    Block() = default;
    /// Replaces the mask with a new sprite of the cached frame `frameName` over the picture.
    void AddMaskSpriteWithFrame(const char* frameName);
    /// The picture's size (design points), zero without a picture.
    engine::Size GetPictureSize() const;

private:
    engine::Sprite* maskSprite_ = nullptr;  // a child while it exists
    bool isUpgrading_ = false;
    bool isInShowRegion_ = false;
    int upgradeLevel_ = 0;
    BlockType blockType_ = BLOCK_COLOR;
    BlockState currentState_ = BLOCK_STATE_NORMAL;
    engine::Sprite* sprite_ = nullptr;  // the picture, a child; null without one
    b2Body* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2MouseJoint* mouseJoint_ = nullptr;
    engine::Vec2 stateSize_;  // design points
    engine::Vec2 beginPos_;
    engine::Vec2 endPos_;
    int yPosIndex_ = 0;
};
