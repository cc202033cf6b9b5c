/*
 * Animates a progress timer's percentage by linear interpolation: startWithTarget fixes the
 * starting value in from_, and update blends from there to to_. ProgressFromTo reuses that blend
 * and differs only in where from_ comes from.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo;
    a->setup(duration);
    a->to_ = percent;
    a->autorelease();
    return a;
}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer) log("ProgressTo: the target is not a progress timer");
    from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    // At t = 1 to_ is written as it is, so no rounding error remains. From 20 to 80, t = 0.25
    // gives 20 + 60 * 0.25 = 35.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
        timer->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo;
    a->setup(duration);
    a->start_ = from;
    a->to_ = to;
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, start_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(duration_, to_, start_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // The base call has just read the timer's current percentage into from_, so the fixed start
    // must be written after it.
    from_ = start_;
}

}  // namespace engine
