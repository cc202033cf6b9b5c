#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Animation.h"

namespace engine {

class SpriteFrame;

/// Plays an animation (retained) on a sprite: frame i of the sequence shows from i x the delay
/// on, the sequence plays the animation's loop count, and the last frame stays shown at the end
/// unless the animation restores the original frame. Its duration is frames x delay x loops.
/// Started on a node that is not a sprite it logs and changes nothing.
class Animate : public ActionInterval {
public:
    /// Null (logged) for a null animation.
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    /// The same frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Animation* getAnimation() const { return animation_.get(); }

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    long shownIndex_ = -1;  // the frame shown by this run, -1 before the first
};

}  // namespace engine
