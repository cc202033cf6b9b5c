#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Touch;

/// What a parent hands down while the tree is drawn.
struct DrawState {
    AffineTransform transform;   ///< node space to world (design points)
    uint8_t opacity = 255;       ///< the parent's opacity passed on to cascading children
    Color3B color;               ///< the parent's colour passed on to cascading children
};

/// An element of the scene graph.
///
/// Children are kept ordered by z-order, then by the order they were added; children with a
/// negative z-order are drawn before their parent, the others after it. A parent retains its
/// children. Removing a child hands the parent's reference to the autorelease pool, so a removed
/// node lives on until the end of the frame and code still running for it this frame is safe.
///
/// Positions are in the parent's space, in design points; rotation in degrees, clockwise; the
/// anchor point is in 0..1 of the content size and is where position, rotation and scale apply.
/// Schedules and actions of a node run only while it is on stage (between `onEnter` and `onExit`).
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    /// Value a layout or a caller passes to mean "keep the default z-order".
    static constexpr int kDefaultZOrder = 0;

    static Node* create();
    ~Node() override;

    /// Second-phase initialisation; subclasses extend it and return false on failure.
    virtual bool init();

    // ---- tree ----------------------------------------------------------------------------------
    /// Adds `child` (retained) with its current z-order and tag; a child that already has a
    /// parent is refused with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    /// Removes `child`; with `cleanup` its actions and schedules (and its children's) stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// Moves `child` to `zOrder`, after the children already there.
    void reorderChild(Node* child, int zOrder);

    /// The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    /// The first child with `name`, or null.
    Node* getChildByName(const std::string& name) const;
    /// The first node with `name` in this subtree, depth first (this node included), or null.
    Node* findNodeByName(const std::string& name);
    /// Children in drawing order.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    int getLocalZOrder() const { return zOrder_; }
    int getZOrder() const { return zOrder_; }
    /// Sets the z-order and reorders the node in its parent.
    void setZOrder(int zOrder);

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    /// Data of the owner's choosing; not owned.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    /// An object of the owner's choosing, retained while set.
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // ---- transform -----------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    /// The anchor point in points of the content size.
    Vec2 getAnchorPointInPoints() const;
    /// When true the position places the bottom-left corner instead of the anchor point
    /// (layers and scenes); rotation and scale still turn around the anchor point.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore);

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    void setScale(float sx, float sy) { setScaleX(sx), setScaleY(sy); }
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);

    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }

    /// Own opacity, 0..255.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    /// Opacity as drawn: own opacity times the cascading parents'.
    uint8_t getDisplayedOpacity() const;
    /// Whether this node's drawn opacity multiplies its children's.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }

    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    /// Colour as drawn: own colour times the cascading parents'.
    Color3B getDisplayedColor() const;
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    /// Node space to the parent's space.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    /// Node space to world (the scene's space, design points).
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The touch's location in node space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // ---- life on stage -------------------------------------------------------------------------
    /// The node comes on stage: schedules and actions resume; children enter after it.
    virtual void onEnter();
    /// The transition that brought the node on stage has finished.
    virtual void onEnterTransitionDidFinish();
    /// A transition that takes the node off stage starts.
    virtual void onExitTransitionDidStart();
    /// The node leaves the stage: children exit first, then schedules and actions pause.
    virtual void onExit();
    /// Stops every action and schedule of this node and its children.
    virtual void cleanup();
    /// True between `onEnter` and `onExit`.
    bool isRunning() const { return running_; }

    // ---- scheduling ----------------------------------------------------------------------------
    /// Calls `update(dt)` every frame with the given priority (lower runs first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// The per-frame update; `dt` in seconds.
    virtual void update(float dt);
    /// Runs `callback` every `interval` seconds (every frame for 0) under `key`, `1 + repeat`
    /// times, first after `delay` seconds.
    void schedule(Scheduler::Callback callback, const std::string& key, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    /// Runs `callback` once after `delay` seconds.
    void scheduleOnce(Scheduler::Callback callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    /// Pauses or resumes this node's schedules and actions.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- actions -------------------------------------------------------------------------------
    /// Runs `action` on this node and returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- drawing -------------------------------------------------------------------------------
    /// Draws this node and its children into `renderer`.
    virtual void visit(Renderer* renderer, const DrawState& parent);
    /// Draws this node's own content with its world transform.
    virtual void draw(Renderer* renderer, const DrawState& state);

protected:
    Node();
    /// Called when a child is added (subclasses check child kinds).
    virtual void onChildAdded(Node*) {}
    /// The state a child of this node receives while drawing.
    DrawState stateForChildren(const DrawState& own) const;
    /// This node's draw state given its parent's.
    DrawState ownState(const DrawState& parent) const;
    void sortChildren();
    /// Detaches `child` at `index`; the parent's reference goes to the autorelease pool.
    void detachChild(size_t index, bool cleanup);

    std::vector<Node*> children_;  ///< retained, in drawing order
    Node* parent_ = nullptr;       ///< not retained

private:
    int zOrder_ = 0;
    unsigned arrival_ = 0;  // order of arrival among the parent's children
    unsigned nextArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = false;
    bool running_ = false;
};

}  // namespace engine
