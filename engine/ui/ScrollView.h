#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView;

/// Which ways a scroll view moves.
enum class ScrollViewDirection { Horizontal, Vertical, Both };

/// Told when a scroll view's content moves or zooms. Both default to doing nothing.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate();
    /// The content offset changed (by a drag, inertia, a bounce or a call).
    virtual void scrollViewDidScroll(ScrollView* view);
    /// The zoom scale changed.
    virtual void scrollViewDidZoom(ScrollView* view);
};

/// A window onto a larger container node that the finger drags around.
///
/// The view is the rectangle from (0, 0) to the view size in the scroll view's own space (its
/// content size is the view size; like every layer it is placed by its bottom-left corner). The
/// container is its child; the container's position is the content offset, which stays between
/// `minContainerOffset()` (the far end: the container's top-right corner on the view's) and
/// (0, 0) (its bottom-left corner on the view's). What lies outside the view is not drawn while
/// clipping is on (the default). Content goes into `getContainer()`.
///
/// Touch: while on stage and touch-enabled (the default; the touch lock that switches layers off
/// switches it off too) the view is a targeted handler at `kHandlerPriority` that claims and
/// swallows a touch that begins inside the view. It is the touch router of its content: the
/// buttons on the content (menus, edit boxes) are not asked by the dispatcher but by the view,
/// only for touches inside the view. So a menu outside the view, at its own lower priority, is
/// served first; a touch that lands on a button inside the view presses it; once the finger moves
/// more than `kDragThreshold` the button's touch is cancelled and the content scrolls instead; a
/// tap (no drag) first calls `onTap` (a table view reports the cell) and then lets the button
/// fire.
///
/// Motion is frame-based and deterministic: after a drag the content coasts with the finger's
/// last per-frame move, slowing by `kDeceleration` each frame; past an end it gives way by half
/// while dragged and springs back by `kBounceReturn` of the distance each frame (with bouncing
/// off it stops at the ends). A paused director pauses the motion.
class ScrollView : public Layer, public TouchTargetHandler {
public:
    static constexpr int kHandlerPriority = 0;     ///< after menus (-128), before layers
    static constexpr float kDragThreshold = 10;    ///< points the finger moves before a drag
    static constexpr float kDeceleration = 0.92f;  ///< speed kept per frame while coasting
    static constexpr float kMinSpeed = 0.5f;       ///< points per frame below which coasting stops
    static constexpr float kBounceReturn = 0.25f;  ///< share of the overshoot undone per frame
    static constexpr float kOverdragResistance = 0.5f;      ///< share of a drag taken past an end
    static constexpr float kAnimatedScrollSeconds = 0.15f;  ///< an animated `setContentOffset`

    /// A view of `viewSize` points onto `container` (a new empty node when null).
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    /// A view of no size (layouts set it).
    static ScrollView* create();
    bool initWithViewSize(const Size& viewSize, Node* container);
    bool init() override;
    ~ScrollView() override;

    // ---- geometry ------------------------------------------------------------------------------
    /// The view size; the same as the content size.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    /// The node that scrolls (a child of the view, retained). Replacing it removes the old one.
    Node* getContainer() const { return container_.get(); }
    void setContainer(Node* container);
    /// The container's content size: the size of what scrolls, in points before zoom.
    void setContainerSize(const Size& size);
    const Size& getContainerSize() const;

    /// The container's position. A set offset is kept within the ends.
    Vec2 getContentOffset() const;
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// Moves to `offset` in `seconds`, the same distance each frame.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    /// The far end: (view - zoomed container) per axis, at most 0.
    Vec2 minContainerOffset() const;
    /// The near end, (0, 0).
    Vec2 maxContainerOffset() const { return Vec2(0, 0); }

    virtual void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }

    /// The container's scale, kept within the minimum and maximum (1 and 1 by default). The
    /// point at the view's centre stays where it is.
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }

    /// Not retained; clear it before it goes.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    /// True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    /// True while the content coasts, springs back or moves to a set offset.
    bool isMoving() const;
    /// The view in world design points.
    Rect getViewRect() const;
    /// True when `node` (in the container) overlaps the view.
    bool isNodeVisible(const Node* node) const;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const DrawState& parent) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    ScrollView() = default;
    /// A touch ended inside the view without dragging, before the content's button hears of it.
    virtual void onTap(Touch* touch);
    /// The offset or zoom changed; runs before the delegate is told.
    virtual void onScrolled();

private:
    RefPtr<Node> container_;
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    float minScale_ = 1, maxScale_ = 1;
    ScrollViewDelegate* delegate_ = nullptr;
    bool handlerRegistered_ = false;

    // The touch being followed and the button it was handed to.
    const Touch* touch_ = nullptr;
    TouchTargetHandler* routed_ = nullptr;
    bool dragging_ = false;
    uint64_t dragFrame_ = 0;  // the frame of the last drag move
    Vec2 dragFrameMove_;      // points the content moved in that frame
    // Motion after the finger lifted.
    Vec2 velocity_;  // points per frame
    bool animating_ = false;
    Vec2 animationStep_;  // points per frame
    Vec2 animationTarget_;
    int animationFrames_ = 0;

    Vec2 mask(const Vec2& v) const;
    Vec2 clampOffset(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void stepMotion();
    bool routedStillThere() const;
    void cancelRouted(Touch* touch, Event* event);
    void registerHandler();
    void unregisterHandler();
};

}  // namespace engine
