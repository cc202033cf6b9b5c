/*
 * Default behaviour that concrete actions build on: binding a target, keeping time and turning it
 * into progress. startWithTarget must run before step, because it clears the elapsed time or the
 * done flag of an earlier run; step then calls the virtual update, where subclasses do the visible
 * work.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Action* Action::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    if (!originalTarget_) originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // Progress is exactly 1 once within the epsilon of the end, so rounding in the summed
    // intervals cannot leave it short.
    float t = isDone() || duration_ <= 0 ? 1.0f : static_cast<float>(elapsed_ / duration_);
    update(std::clamp(t, 0.0f, 1.0f));
}

ActionInterval* ActionInterval::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

ActionInstant* ActionInstant::reverse() const {
    log("Action: this action has no reverse");
    return nullptr;
}

}  // namespace engine
