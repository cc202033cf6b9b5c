/*
 * Actions that run over time, and the containers that combine them. Simple actions read their
 * start values from the target in startWithTarget and compute each state from start, change and
 * progress, so rounding errors do not build up from frame to frame. Sequence, Spawn and Repeat
 * turn their own progress into local time and drive their parts through startWithTarget, update
 * and stop, while RepeatForever passes frame time to the inner step. A part can run a callback
 * that stops its container, which is why target_ is tested again in the middle of updates.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The result belongs to the autorelease pool, so a caller that keeps the pointer must retain it.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Uses float because the difference can be negative: 200 to 100 at t = 0.25 gives 175. The clamp
// matters when an easing curve sends progress outside 0 to 1, as a result of 280 would otherwise
// wrap to 24 in a byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = from + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The sum is clamped, so a change can be partly lost: 200 plus 100 stops at 255, and the reverse
// then ends at 155, not 200.
uint8_t addByte(uint8_t from, int16_t delta, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(from + delta * t), 0L, 255L));
}

}  // namespace

// ---- MoveBy / MoveTo --------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy;
    a->setup(duration);
    a->delta_ = delta;
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read again at each start, so a repeated move goes on from where the last round ended: three
    // rounds of (10, 0) travel 30.
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(t >= 1 ? start_ + delta_ : start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo;
    a->setup(duration);
    a->end_ = position;
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// Replaces the MoveBy version, which would negate a delta that is not known until the action
// starts.
MoveTo* MoveTo::reverse() const {
    log("MoveTo: has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    // Must come first, because it reads the start_ that the delta is worked out from.
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

// ---- ScaleTo / ScaleBy ------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo;
    a->setup(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo: has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Worked out at start, since the same action may run on nodes with different scales.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setScaleX(startX_ + deltaX_);
        target_->setScaleY(startY_ + deltaY_);
    } else {
        target_->setScaleX(startX_ + deltaX_ * t);
        target_->setScaleY(startY_ + deltaY_ * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleBy;
    a->setup(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::reverse() const {
    // The reciprocal undoes the factor: 4 takes a scale of 2 to 8, and 0.25 takes it back to 2.
    // Zero has no reciprocal, so it stays 0 and the node keeps a scale of 0.
    return create(duration_, endX_ != 0 ? 1 / endX_ : 0, endY_ != 0 ? 1 / endY_ : 0);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Here endX_ and endY_ are factors, not end values: a scale of 2 with factor 1.5 gives a delta
    // of 1 and ends at 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// ---- RotateTo / RotateBy ----------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo;
    a->setup(duration);
    a->end_ = degrees;
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateTo* RotateTo::reverse() const {
    log("RotateTo: has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node ends at 370, the same angle as 10. fmod keeps the sign of its first argument, so
    // both directions need a correction.
    delta_ = std::fmod(end_ - start_, 360.0f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy;
    a->setup(duration);
    a->delta_ = degrees;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Neither the start nor the delta is reduced to one turn, so a delta of 720 spins the node
    // twice.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// ---- Fades ------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo;
    a->setup(duration);
    a->to_ = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A fade begins at the current opacity, so fading in a node that is already opaque changes
    // nothing.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn;
    a->setup(duration);
    a->to_ = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return create(duration_); }
// Fades to 0, not to the opacity before the fade in: a node that began at 100 ends at 0.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut;
    a->setup(duration);
    a->to_ = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- Tints ------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo;
    a->setup(duration);
    a->to_ = color;
    return autoreleased(a);
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new TintBy;
    a->setup(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return autoreleased(a);
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }

TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_),
                  static_cast<int16_t>(-db_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor({addByte(from_.r, dr_, t), addByte(from_.g, dg_, t), addByte(from_.b, db_, t)});
}

// ---- Blink ------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) {
    auto* a = new Blink;
    a->setup(duration);
    // At least one blink keeps update from dividing by zero.
    a->blinks_ = std::max(1, blinks);
    return autoreleased(a);
}

Blink* Blink::clone() const { return create(duration_, blinks_); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || isDone()) return;
    float slice = 1.0f / blinks_;
    // Each blink is hidden in its first half and shown in its second. With 2 blinks a slice is
    // 0.5, so the node is hidden up to t = 0.25, shown until 0.5, then hidden again.
    float within = std::fmod(t, slice);
    target_->setVisible(within > slice / 2);
}

void Blink::stop() {
    // A run cut short may be in a hidden half, so the visibility seen at the start is put back
    // before the base stop clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// ---- DelayTime --------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime;
    a->setup(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// ---- Sequence ---------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence;
    float start = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        // A part starts where the lengths before it end: lengths 1, 0 and 2 give starts 0, 1 and
        // 1, and a total of 3. Null entries take no time.
        s->parts_.push_back({RefPtr<FiniteTimeAction>(a), start, false, false});
        start += a->getDuration();
    }
    s->setup(start);
    return autoreleased(s);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    // Parts hold running state such as target and elapsed time, so two sequences must not share
    // them.
    for (const auto& p : parts_) copies.push_back(p.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        // One part without a reverse leaves the whole sequence without one. The reverses made so
        // far are autoreleased and need no clean-up here.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Parts are not started here but when their time comes, so each reads start values left by the
    // parts before it.
    for (auto& p : parts_) p.started = p.finished = false;
}

// Walks the parts in order and finishes each one whose end has been reached, so one long frame can
// complete several. With parts of 1 s and 2 s, t = 0.5 is local time 1.5: the first part gets
// update(1) and stop, the second starts and gets 0.25.
void Sequence::update(float t) {
    double local = t * static_cast<double>(duration_);
    Node* target = target_;
    for (auto& p : parts_) {
        if (!target_) return;  // stopped from inside a part (a callback removed the node)
        if (p.finished) continue;
        double length = p.action->getDuration();
        double end = p.start + length;
        if (local + kTimeEpsilon < p.start) break;
        if (!p.started) {
            p.started = true;
            p.action->startWithTarget(target);
        }
        if (t >= 1 || local + kTimeEpsilon >= end) {
            // Set before update(1), because a callback in the part may stop the sequence, and stop
            // skips parts marked finished.
            p.finished = true;
            p.action->update(1);
            p.action->stop();
            continue;
        }
        // The length is above zero here, since a zero-length part meets the end test as soon as
        // its start is reached.
        p.action->update(static_cast<float>((local - p.start) / length));
        break;
    }
}

void Sequence::stop() {
    for (auto& p : parts_)
        if (p.started && !p.finished) {
            // Parts that have not started are left alone, as they have no target from this run to
            // release.
            p.finished = true;
            p.action->stop();
        }
    ActionInterval::stop();
}

// ---- Spawn ------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn;
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        s->parts_.push_back({RefPtr<FiniteTimeAction>(a), false});
        longest = std::max(longest, a->getDuration());
    }
    s->setup(longest);
    return autoreleased(s);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& p : parts_) copies.push_back(p.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& p : parts_) {
        FiniteTimeAction* r = p.action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : parts_) {
        p.finished = false;
        // All parts read their start values before the first update. Two moves on one node
        // therefore share a start position, and the later part's result replaces the earlier one's
        // instead of adding to it.
        p.action->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    double local = t * static_cast<double>(duration_);
    for (auto& p : parts_) {
        if (!target_) return;
        if (p.finished) continue;
        double length = p.action->getDuration();
        // Shorter parts end early: at local time 1 in a 2 s spawn, a 1 s part gets update(1) and
        // stop while a 2 s part gets 0.5. The length test finishes zero-length parts on the first
        // update and keeps them out of the division.
        bool ends = t >= 1 || length <= 0 || local + kTimeEpsilon >= length;
        p.action->update(ends ? 1.0f : static_cast<float>(local / length));
        if (ends) {
            p.finished = true;
            p.action->stop();
        }
    }
}

void Spawn::stop() {
    for (auto& p : parts_)
        if (!p.finished) {
            p.finished = true;
            p.action->stop();
        }
    ActionInterval::stop();
}

// ---- Repeat -----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat;
    r->inner_ = action;
    r->times_ = std::max(1u, times);
    // A null action gives zero length; start, update and stop then skip the inner calls.
    r->setup(action ? action->getDuration() * r->times_ : 0);
    return autoreleased(r);
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_ ? inner_->reverse() : nullptr;
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
    if (!inner_) return;
    double length = inner_->getDuration();
    double local = t * static_cast<double>(duration_);
    // Counts the rounds that should be complete by now. For three rounds of 0.5 s, t = 0.7 is
    // local time 1.05, so two are due and the third gets progress 0.1. With a zero-length action
    // all rounds are due at once.
    unsigned due = t >= 1 || length <= 0
                       ? times_
                       : static_cast<unsigned>(std::floor((local + kTimeEpsilon) / length));
    due = std::min(due, times_);
    // Closes rounds one by one even when a single frame spans several, so each still gets its
    // final update and a fresh start.
    while (completed_ < due) {
        inner_->update(1);
        inner_->stop();
        ++completed_;
        // The inner action may have stopped this one, and it must not be restarted without a
        // target.
        if (!target_) return;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_)
        inner_->update(static_cast<float>((local - completed_ * length) / length));
}

void Repeat::stop() {
    if (inner_ && completed_ < times_) inner_->stop();
    // Marking all rounds complete keeps a second stop or a late update from reaching the inner
    // action.
    completed_ = times_;
    ActionInterval::stop();
}

// ---- RepeatForever ----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever;
    r->inner_ = action;
    r->autorelease();
    return r;
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_ ? inner_->reverse() : nullptr;
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// The inner action keeps the time here. When a round ends, the time past its end goes into the
// next one: a 0.5 s action stepped to 0.52 begins again at 0.02, so the loop does not fall behind.
void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    inner_->step(dt);
    // The step may have run a callback that stopped the loop, so the target is tested before going
    // on.
    if (!target_ || !inner_->isDone()) return;
    // Read before the restart, which clears the elapsed time. isDone can be true slightly before
    // the end, which would make this negative, hence the floor at zero.
    double overflow = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
    inner_->stop();
    if (!target_) return;
    inner_->startWithTarget(target_);
    // A zero-length inner action would loop without end inside one frame; run it once per frame.
    if (inner_->getDuration() > 0) inner_->step(static_cast<float>(overflow));
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

}  // namespace engine
