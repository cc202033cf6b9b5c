/*
 * Actions that do all their work in one update, either running a callback or changing the target.
 * When stepped, the base class sets the done flag and calls update; containers such as Sequence
 * call update directly. Progress is ignored, so a further update runs the effect again.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc;
    a->function_ = std::move(function);
    return autoreleased(a);
}

// The copy has its own function object: state captured by value is duplicated, while captured
// pointers are shared.
CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) {
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* a = new CallFuncN;
    a->function_ = std::move(function);
    return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

void CallFuncN::update(float) {
    // Unlike CallFunc this needs a bound target, so nothing is called after stop.
    if (function_ && target_) function_(target_);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> function, void* data) {
    auto* a = new CallFuncND;
    a->function_ = std::move(function);
    // Clones share this pointer, so whatever it points to must live as long as the callback may
    // use it.
    a->data_ = data;
    return autoreleased(a);
}

CallFuncND* CallFuncND::clone() const { return create(function_, data_); }

void CallFuncND::update(float) {
    if (function_ && target_) function_(target_, data_);
}

Show* Show::create() { return autoreleased(new Show); }
Show* Show::clone() const { return create(); }
// The reverse is the opposite state, not the earlier one: a node that was visible before Show ends
// up hidden.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place;
    a->position_ = position;
    return autoreleased(a);
}
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf;
    a->cleanup_ = cleanup;
    return autoreleased(a);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    // Kept as the last use of the target, since removing a node can stop its actions and clear
    // target_.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
