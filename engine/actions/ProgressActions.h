#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Moves a progress timer's percentage from its value at the start to `percent` (0..100) over
/// the duration. Started on a node that is not a progress timer it logs and changes nothing.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float from_ = 0;
    float to_ = 0;
};

/// Moves a progress timer's percentage from `from` to `to` (0..100) over the duration.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    ProgressFromTo* clone() const override;
    /// From `to` back to `from`.
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float start_ = 0;
};

}  // namespace engine
