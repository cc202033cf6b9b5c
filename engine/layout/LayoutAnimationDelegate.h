#pragma once

namespace engine {

/// Told by a layout's animation manager when one of its timelines completes.
class LayoutAnimationDelegate {
public:
    virtual ~LayoutAnimationDelegate();

    /// The timeline `name` ran to its end. Called once per completion, after a chained timeline
    /// (if any) has started; running another timeline from here replaces the chained one.
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

}  // namespace engine
