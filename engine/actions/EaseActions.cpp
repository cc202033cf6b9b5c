/*
 * Wraps an interval action and feeds it progress bent by a curve. The wrapper keeps the time: its
 * update calls the inner update directly, so the inner action's own elapsed time does not advance.
 * Start and stop are forwarded to keep the inner target bound during the run.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kBackOvershoot = 1.70158f;

// The new wrapper has no inner action or duration yet, so each create calls setInner next.
template <class T>
T* make(ActionInterval*) {
    auto* e = new T;
    e->autorelease();
    return e;
}
}  // namespace

void ActionEase::setInner(ActionInterval* inner) {
    inner_ = inner;
    // The duration is copied once, so a later change to the inner duration is not followed.
    setup(inner ? inner->getDuration() : 0);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
    // Bypassing the curve at the end makes the inner action finish on exactly 1, whatever rounding
    // the curve has.
    if (inner_) inner_->update(t >= 1 ? 1.0f : ease(t));
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* e = make<EaseBackIn>(action);
    e->setInner(action);
    return e;
}
EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    // An inner action without a reverse makes the eased one have none either.
    return r ? static_cast<ActionEase*>(EaseBackOut::create(r)) : nullptr;
}
// Goes below zero early on: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* e = make<EaseBackOut>(action);
    e->setInner(action);
    return e;
}
EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseBackIn::create(r)) : nullptr;
}
float EaseBackOut::ease(float t) const {
    // The back-in curve turned round, 1 - f(1 - t), so t = 0.5 gives about 1.088.
    float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = make<EaseIn>(action);
    e->setInner(action);
    e->rate_ = rate;
    return e;
}
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseOut::create(r, rate_)) : nullptr;
}
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = make<EaseOut>(action);
    e->setInner(action);
    e->rate_ = rate;
    return e;
}
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseIn::create(r, rate_)) : nullptr;
}
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* e = make<EaseInOut>(action);
    e->setInner(action);
    e->rate_ = rate;
    return e;
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? static_cast<ActionEase*>(EaseInOut::create(r, rate_)) : nullptr;
}
float EaseInOut::ease(float t) const {
    // Two half-size curves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    float u = t * 2;
    if (u < 1) return 0.5f * std::pow(u, rate_);
    return 1.0f - 0.5f * std::pow(2 - u, rate_);
}

}  // namespace engine
