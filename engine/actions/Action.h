#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Something that changes a node over time. Run it with `Node::runAction`; the action manager
/// then steps it once per frame and retains its target while it runs. Durations are in seconds.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A new, autoreleased copy that has not started.
    virtual Action* clone() const = 0;
    /// A new, autoreleased action that undoes this one, or null (logged) when the action has no
    /// reverse (the "to" actions, which only know their end value).
    virtual Action* reverse() const;
    /// True once the action has reached its end.
    virtual bool isDone() const;
    /// Binds the target and takes the start values from it.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends or is stopped; the target is unbound.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Applies progress `t`, 0 at the start and 1 at the end.
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;          ///< not retained here; the action manager retains it
    Node* originalTarget_ = nullptr;  ///< the node the action was first started on
    int tag_ = kInvalidTag;
};

/// An action with a known duration.
class FiniteTimeAction : public Action {
public:
    /// Seconds from start to end.
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float duration_ = 0;
};

/// A finite action spread over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    /// Seconds run so far.
    double getElapsed() const { return elapsed_; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    /// Time within which an accumulated sum of frame intervals counts as having reached an end.
    /// Far below one frame, so that a 0.3 s action at 60 frames per second ends on frame 18.
    static constexpr double kTimeEpsilon = 1e-4;

protected:
    void setup(float duration) { duration_ = duration < 0 ? 0 : duration; }
    double elapsed_ = 0;
};

/// A finite action that happens at once.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

private:
    bool done_ = false;
};

}  // namespace engine
