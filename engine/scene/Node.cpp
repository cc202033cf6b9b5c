/*
 * Keeps a tree of nodes in drawing order, takes them on and off the stage, and draws them. A
 * parent holds one reference on a child from addChild until detachChild hands it to the
 * autorelease pool or the destructor releases it; the pointer back to the parent holds none. The
 * running_ flag ties the parts together: onEnter and onExit set it, addChild and detachChild read
 * it to send the stage callbacks, and new schedules and actions start paused while it is false.
 * World transforms and displayed colours are worked out on demand from the parent chain, while
 * visit passes them downwards as a DrawState.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {

// Null when there is no Director, so callers test the result before using it; a node can then be
// destroyed without one.
Scheduler* scheduler() {
    Director* d = Director::existingInstance();
    return d ? d->getScheduler() : nullptr;
}

ActionManager* actionManager() {
    Director* d = Director::existingInstance();
    return d ? d->getActionManager() : nullptr;
}

// Treats bytes as fractions of 255, and the added 127 rounds to nearest: 128 times 128 gives
// (16384 + 127) / 255 = 64. A factor of 255 leaves the other value unchanged, and the product is
// computed as int, so it cannot overflow.
uint8_t multiply(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color3B multiply(const Color3B& a, const Color3B& b) {
    return {multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b)};
}

}  // namespace

Node* Node::create() {
    auto* node = new Node;
    if (!node->init()) {
        // Plain delete is right here because the node has not been handed to the autorelease pool
        // yet.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() = default;

Node::~Node() {
    // The scheduled update callback holds a bare pointer to this node, so it has to be gone before
    // the object is.
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
    if (ActionManager* a = actionManager()) a->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        // Someone else may still hold a reference to the child, and it must not be left pointing
        // at a destroyed parent.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// ---- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

// A refused child is left exactly as it was. Otherwise the parent link, z-order, tag and arrival
// number are all set before sorting, and the child is in its final place when onChildAdded and the
// stage callbacks run.
void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    // The counter is not turned back when children leave, so a newcomer sorts behind its siblings
    // of equal z-order.
    child->arrival_ = nextArrival_++;
    children_.push_back(child);
    sortChildren();
    onChildAdded(child);
    // A parent already on stage has no transition left to wait for, so the child gets both
    // callbacks at once. Otherwise it enters later, with the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The index must be below the number of children. The exit callbacks and cleanup run while the
// child is still linked to its parent, so they can still reach it; the link is cut only
// afterwards.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The child may have removed itself or others meanwhile: find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A callback has already detached the child and handed on the parent's reference; going on
    // would give that reference away twice.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->autorelease();
}

// A null pointer or a node that is not a direct child is not found, and nothing happens.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// The fresh arrival number moves the child behind its equals even if the z-order stays the same.
// With A and B both at 0 and arrivals 0 and 1, reorderChild(A, 0) gives A arrival 2 and the order
// becomes B, A.
void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival_++;
    sortChildren();
}

void Node::setZOrder(int zOrder) {
    // Without a parent the value is only stored; addChild(child) picks it up later.
    if (parent_) parent_->reorderChild(this, zOrder);
    else zOrder_ = zOrder;
}

// Arrival has to be compared explicitly: a stable sort alone would leave a reordered child at its
// old place among its equals.
void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->arrival_ < b->arrival_;
    });
}

// With duplicate tags the child that comes first in drawing order wins, so the answer can change
// after a reorder.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::findNodeByName(const std::string& name) {
    if (name_ == name) return this;
    for (Node* child : children_)
        if (Node* found = child->findNodeByName(name)) return found;
    return nullptr;
}

// ---- transform -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScaleX(float scale) { scaleX_ = scale; }
void Node::setScaleY(float scale) { scaleY_ = scale; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// An anchor of (0.5, 0.5) on a 100 by 40 content size gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

// Recurses upwards and stops at the first parent that does not cascade. An own opacity of 128
// under a cascading parent displayed at 128 gives 64.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_) return multiply(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) return multiply(color_, parent_->getDisplayedColor());
    return color_;
}

// The factor added last acts first: a point is shifted by minus the anchor, scaled, rotated, then
// moved to the position. With size 40 by 20, anchor (0.5, 0.5), scale 2 and position (100, 100),
// the corner (0, 0) becomes (-20, -10), then (-40, -20), then (60, 80).
AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    // Adding the anchor here cancels the shift at the end, so an unscaled, unrotated node has its
    // bottom-left corner exactly at the position.
    Vec2 pos = ignoreAnchor_ ? position_ + anchor : position_;
    AffineTransform t = AffineTransform::translation(pos.x, pos.y);
    if (rotation_ != 0) t = t.concat(AffineTransform::rotation(rotation_));
    if (scaleX_ != 1 || scaleY_ != 1) t = t.concat(AffineTransform::scaling(scaleX_, scaleY_));
    if (anchor.x != 0 || anchor.y != 0) t = t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so the node's own transform is applied first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// The anchor is added before transforming, the reverse of convertToNodeSpaceAR, so the two undo
// each other.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// Covers the node's own content size only; children reaching outside it do not widen the result.
Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- life on stage ---------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks is brought on
    // stage by addChild.
    running_ = true;
    resumeSchedulerAndActions();
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    // A child taken out and added again by a sibling's callback has already entered through
    // addChild; the running_ test keeps it from entering twice.
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
    pauseSchedulerAndActions();
    // Cleared last, so the children leave while this node still counts as running.
    running_ = false;
}

// Leaves the tree and running_ alone. A node that is added again after this has to set up its
// schedules and actions anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) child->cleanup();
}

// ---- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda calls the virtual update, so overrides are reached. The last argument starts the
    // schedule paused while the node is off stage, and onEnter resumes it.
    if (Scheduler* s = scheduler())
        s->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() {
    if (Scheduler* s = scheduler()) s->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(Scheduler::Callback callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    if (Scheduler* s = scheduler())
        s->schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(Scheduler::Callback callback, const std::string& key, float delay) {
    // A repeat count of 0 means a single run, since the callback runs 1 + repeat times.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = scheduler();
    return s && s->isScheduled(key, this);
}

void Node::unscheduleAllSelectors() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    if (Scheduler* s = scheduler()) s->pauseTarget(this);
    if (ActionManager* a = actionManager()) a->pauseTarget(this);
}

// onEnter calls this as well, so a pause made by hand off stage ends when the node enters.
void Node::resumeSchedulerAndActions() {
    if (Scheduler* s = scheduler()) s->resumeTarget(this);
    if (ActionManager* a = actionManager()) a->resumeTarget(this);
}

// ---- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action");
        return nullptr;
    }
    // Off stage the action is added paused and waits for onEnter.
    if (ActionManager* a = actionManager()) a->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    if (ActionManager* a = actionManager()) a->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* a = actionManager()) a->removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    if (ActionManager* a = actionManager()) a->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* a = actionManager();
    return a ? a->getActionByTag(tag, const_cast<Node*>(this)) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    ActionManager* a = actionManager();
    return a ? a->getNumberOfRunningActionsInTarget(const_cast<Node*>(this)) : 0;
}

// ---- drawing ---------------------------------------------------------------------------------

DrawState Node::ownState(const DrawState& parent) const {
    DrawState own;
    own.transform = parent.transform.concat(nodeToParentTransform());
    own.opacity = multiply(opacity_, parent.opacity);
    own.color = multiply(color_, parent.color);
    return own;
}

// Where cascading is off, 255 and white are handed down; they are neutral in multiply, so children
// show their own values. The transform is passed on in either case.
DrawState Node::stateForChildren(const DrawState& own) const {
    DrawState s;
    s.transform = own.transform;
    s.opacity = cascadeOpacity_ ? own.opacity : 255;
    s.color = cascadeColor_ ? own.color : Color3B::white();
    return s;
}

void Node::visit(Renderer* renderer, const DrawState& parent) {
    // Returning here hides the whole subtree, not just this node.
    if (!visible_) return;
    DrawState own = ownState(parent);
    DrawState forChildren = stateForChildren(own);
    // One index runs through both loops, which relies on children_ being sorted. With z-orders -1,
    // 0 and 2, the first loop draws -1, then the node draws itself, then 0 and 2 follow.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, forChildren);
    draw(renderer, own);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, forChildren);
}

void Node::draw(Renderer*, const DrawState&) {}

}  // namespace engine
