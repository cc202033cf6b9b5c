/*
 * Shows a window onto a container node and scrolls by moving that container. Drags, offset setters
 * and the per-frame stepMotion() go through moveContainer(), which reports a change to
 * onScrolled() and the delegate. A touch inside the window is claimed and also offered to the
 * handlers routed through this view; the one that accepts follows it until the finger has moved
 * far enough, then gets a cancel while the view drags. With no finger down, stepMotion() runs an
 * animation, else coasting, else the spring back from past an end.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr float kSnapDistance = 0.5f;    // points: closer than this to an end snaps onto it
constexpr float kPastEndBraking = 0.5f;  // extra speed kept per frame while coasting past an end
// The name stepMotion() is scheduled under, by which onEnter() finds out whether it already is.
const char* const kMotionKey = "ScrollView.motion";

TouchDispatcher* dispatcher() {
    Director* d = Director::existingInstance();
    return d ? d->getTouchDispatcher() : nullptr;
}

uint64_t currentFrame() {
    Director* d = Director::existingInstance();
    return d ? d->getTotalFrames() : 0;
}

}  // namespace

ScrollViewDelegate::~ScrollViewDelegate() = default;
void ScrollViewDelegate::scrollViewDidScroll(ScrollView*) {}
void ScrollViewDelegate::scrollViewDidZoom(ScrollView*) {}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView;
    if (!v->initWithViewSize(viewSize, container)) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

ScrollView* ScrollView::create() {
    return create(Size());
}

bool ScrollView::init() {
    return initWithViewSize(Size(), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    // The geometry methods use container_ without a null check, so one is made when none is given.
    setContainer(container ? container : Node::create());
    setTouchEnabled(true);
    return true;
}

ScrollView::~ScrollView() {
    unregisterHandler();
}

// ---- geometry --------------------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) return;
    if (container_) removeChild(container_.get(), true);
    container_ = container;
    // With the anchor at the bottom-left corner, the container's position is the content offset
    // itself.
    container_->setAnchorPoint(Vec2(0, 0));
    container_->setPosition(Vec2(0, 0));
    addChild(container_.get());
}

void ScrollView::setContainerSize(const Size& size) {
    container_->setContentSize(size);
    moveContainer(clampOffset(getContentOffset()));
}

const Size& ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::minContainerOffset() const {
    // A window 100 wide on a container 300 wide at scale 1 gives -200; at scale 0.25 the container
    // is 75 wide and fits, so the limit is 0.
    const Size& view = getViewSize();
    const Size& c = container_->getContentSize();
    return Vec2(std::min(0.0f, view.width - c.width * container_->getScaleX()),
                std::min(0.0f, view.height - c.height * container_->getScaleY()));
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    return Vec2(std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y));
}

Vec2 ScrollView::mask(const Vec2& v) const {
    switch (direction_) {
        case ScrollViewDirection::Horizontal:
            return Vec2(v.x, 0);
        case ScrollViewDirection::Vertical:
            return Vec2(0, v.y);
        case ScrollViewDirection::Both:
            break;
    }
    return v;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    // Stops coasting and animation, or the next stepMotion() would move the content away again.
    velocity_ = Vec2();
    animating_ = false;
    moveContainer(clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    Director* d = Director::existingInstance();
    const double interval = d ? d->getAnimationInterval() : 1.0 / 60;
    // Time is turned into whole frames: 0.5 seconds at an interval of 1/60 give 30. One frame or
    // fewer jumps straight to the target.
    const int frameCount = static_cast<int>(std::lround(std::max(0.0f, seconds) / interval));
    const Vec2 target = clampOffset(offset);
    velocity_ = Vec2();
    if (frameCount <= 1) {
        animating_ = false;
        moveContainer(target);
        return;
    }
    animating_ = true;
    animationTarget_ = target;
    animationFrames_ = frameCount;
    animationStep_ = (target - getContentOffset()) / static_cast<float>(frameCount);
}

void ScrollView::moveContainer(const Vec2& offset) {
    // No report without a movement; setZoomScale() allows for this and calls onScrolled() itself
    // when the scale changed but the position did not.
    if (container_->getPosition() == offset) return;
    container_->setPosition(offset);
    onScrolled();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setZoomScale(float scale) {
    scale = std::clamp(scale, minScale_, maxScale_);
    const float old = container_->getScaleX();
    if (scale == old || !(scale > 0)) return;
    // Keep the content point under the view's centre in place.
    const Vec2 centre(getViewSize().width / 2, getViewSize().height / 2);
    // Window width 200, offset -50, scale 1 to 2: the centre 100 lies over container point 150, so
    // the new offset is 100 - 300 = -200 before clamping.
    const Vec2 inContainer = (centre - getContentOffset()) / old;
    // Must come before clampOffset(), whose lower limit depends on the container's scale.
    container_->setScale(scale);
    const Vec2 offset = clampOffset(centre - inContainer * scale);
    if (container_->getPosition() == offset)
        onScrolled();
    else
        moveContainer(offset);
    if (delegate_) delegate_->scrollViewDidZoom(this);
}

float ScrollView::getZoomScale() const {
    return container_->getScaleX();
}

bool ScrollView::isMoving() const {
    return animating_ || velocity_ != Vec2() ||
           clampOffset(getContentOffset()) != getContentOffset();
}

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().apply(Rect(Vec2(), getViewSize()));
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    const Node* parent = node->getParent();
    // A bounding box is in the parent's space, so the parent's transform takes it to the world.
    // Just the rectangles are compared: a node hidden by its visible flag still counts.
    const Rect box =
        parent ? parent->nodeToWorldTransform().apply(node->boundingBox()) : node->boundingBox();
    return box.intersectsRect(getViewRect());
}

// ---- stage and drawing -----------------------------------------------------------------------

void ScrollView::onEnter() {
    Layer::onEnter();
    registerHandler();
    if (!isScheduled(kMotionKey)) schedule([this](float) { stepMotion(); }, kMotionKey);
}

void ScrollView::onExit() {
    unregisterHandler();
    touch_ = nullptr;
    routed_ = nullptr;
    dragging_ = false;
    Layer::onExit();
}

void ScrollView::registerHandler() {
    TouchDispatcher* td = dispatcher();
    if (!td || handlerRegistered_) return;
    td->addTargetedHandler(this, this, kHandlerPriority, true);
    td->addTouchRouter(this);
    handlerRegistered_ = true;
}

void ScrollView::unregisterHandler() {
    TouchDispatcher* td = dispatcher();
    if (!handlerRegistered_) return;
    // Cleared even when there is no dispatcher, so that a second call, such as the destructor's
    // after onExit(), does nothing.
    handlerRegistered_ = false;
    if (!td) return;
    td->removeHandler(static_cast<TouchTargetHandler*>(this));
    td->removeTouchRouter(this);
}

void ScrollView::visit(Renderer* renderer, const DrawState& parent) {
    if (!isVisible()) return;
    if (!clipping_ || !renderer) {
        Layer::visit(renderer, parent);
        return;
    }
    const DrawState own = ownState(parent);
    // The clip goes around the whole subtree and needs the view's own transform; Layer::visit()
    // still gets the parent state, as it does without clipping.
    renderer->pushClip(own.transform.apply(Rect(Vec2(), getViewSize())));
    Layer::visit(renderer, parent);
    renderer->popClip();
}

// ---- touch -----------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (touch_ || !isTouchEnabled() || !isVisible() || !isRunning()) return false;
    const Vec2 p = convertTouchToNodeSpace(touch);
    if (!Rect(Vec2(), getViewSize()).containsPoint(p)) return false;
    touch_ = touch;
    dragging_ = false;
    velocity_ = Vec2();  // the finger stops the coasting
    animating_ = false;
    routed_ = nullptr;
    // The first routed handler to accept gets the rest of the touch. The view claims it even when
    // none accepts, since a drag may start anywhere in the window.
    if (TouchDispatcher* td = dispatcher())
        for (TouchTargetHandler* h : td->routedHandlers(this))
            if (h->onTouchBegan(touch, event)) {
                routed_ = h;
                break;
            }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    if (touch != touch_) return;
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    if (!dragging_) {
        // Measured from where the finger came down, along the scrolling axis alone: in a vertical
        // view a sideways move of 50 counts as 0 and stays a tap.
        const Vec2 moved = mask(now - convertToNodeSpace(touch->getStartLocation()));
        if (moved.length() < kDragThreshold) {
            if (routed_ && routedStillThere()) routed_->onTouchMoved(touch, event);
            return;
        }
        dragging_ = true;
        cancelRouted(touch, event);
    }
    // Counts from the previous location, not from the start, so the content does not jump by the
    // threshold when the drag begins.
    const Vec2 delta = mask(now - convertToNodeSpace(touch->getPreviousLocation()));
    const Vec2 offset = getContentOffset();
    Vec2 target = offset + delta;
    const Vec2 clamped = clampOffset(target);
    if (!bounceable_) {
        target = clamped;
    } else {
        // Past an end the content follows the finger only partly.
        if (clamped.x != target.x) target.x = offset.x + delta.x * kOverdragResistance;
        if (clamped.y != target.y) target.y = offset.y + delta.y * kOverdragResistance;
    }
    const uint64_t frame = currentFrame();
    // Several moves within one frame add up, so dragFrameMove_ is the distance for that frame, the
    // unit velocity_ has in stepMotion().
    if (frame != dragFrame_) {
        dragFrame_ = frame;
        dragFrameMove_ = Vec2();
    }
    dragFrameMove_ += target - offset;
    moveContainer(target);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    if (touch != touch_) return;
    // Cleared before the callbacks below, which may lead back into this view, and so that
    // stepMotion() takes over.
    touch_ = nullptr;
    if (dragging_) {
        dragging_ = false;
        // Coast only when the finger was still moving in the last frame before it lifted.
        velocity_ = currentFrame() - dragFrame_ <= 1 ? dragFrameMove_ : Vec2();
        // Let go past an end, the content springs back at once instead of coasting.
        if (velocity_.length() < kMinSpeed || clampOffset(getContentOffset()) != getContentOffset())
            velocity_ = Vec2();
        return;
    }
    RefPtr<ScrollView> keep(this);  // the tap may remove this view
    onTap(touch);
    // Looked up after onTap(), which may have taken the handler away.
    TouchTargetHandler* routed = routed_ && routedStillThere() ? routed_ : nullptr;
    routed_ = nullptr;
    if (routed) routed->onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    if (touch != touch_) return;
    touch_ = nullptr;
    dragging_ = false;
    cancelRouted(touch, event);
}

void ScrollView::cancelRouted(Touch* touch, Event* event) {
    TouchTargetHandler* routed = routed_ && routedStillThere() ? routed_ : nullptr;
    // Once this is null, later moves and the lift pass the handler by, so a drag begun on a button
    // does not fire it.
    routed_ = nullptr;
    if (routed) routed->onTouchCancelled(touch, event);
}

bool ScrollView::routedStillThere() const {
    TouchDispatcher* td = dispatcher();
    if (!td) return false;
    // Compares the address with the current list and does not use the handler itself, which may
    // already be gone.
    const auto handlers = td->routedHandlers(this);
    return std::find(handlers.begin(), handlers.end(), routed_) != handlers.end();
}

void ScrollView::onTap(Touch*) {}

void ScrollView::onScrolled() {}

// ---- motion ----------------------------------------------------------------------------------

void ScrollView::stepMotion() {
    if (touch_) return;  // the finger holds the content
    if (animating_) {
        // The last frame sets the target itself, so rounding in the added steps leaves no error: 3
        // frames make two steps and then the target.
        if (--animationFrames_ <= 0) {
            animating_ = false;
            moveContainer(animationTarget_);
        } else {
            moveContainer(getContentOffset() + animationStep_);
        }
        return;
    }
    Vec2 offset = getContentOffset();
    if (velocity_ != Vec2()) {
        offset += velocity_;
        const Vec2 clamped = clampOffset(offset);
        if (!bounceable_) {
            // An end stops its own axis; the other goes on coasting.
            if (clamped.x != offset.x) velocity_.x = 0;
            if (clamped.y != offset.y) velocity_.y = 0;
            offset = clamped;
        } else if (clamped != offset) {
            // This braking comes on top of kDeceleration, so the content runs past the end just a
            // little; once the speed falls below kMinSpeed, the spring back starts on the next
            // frame.
            velocity_ = velocity_ * kPastEndBraking;
        }
        velocity_ = velocity_ * kDeceleration;
        if (velocity_.length() < kMinSpeed) velocity_ = Vec2();
        moveContainer(offset);
        return;
    }
    const Vec2 clamped = clampOffset(offset);
    if (clamped == offset) return;
    const Vec2 gap = clamped - offset;
    // Each frame covers a part of the remaining gap, which alone would only creep towards the end;
    // the snap finishes it.
    moveContainer(gap.length() < kSnapDistance ? clamped : offset + gap * kBounceReturn);
}

}  // namespace engine
