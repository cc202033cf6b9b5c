/*
 * Shows an animation's frames on a sprite by turning progress into a frame index counted across
 * all loops. Starting remembers the sprite's current frame, updates swap the frame only when the
 * index changes, and stopping may put the remembered frame back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// A frame is due this fraction of a frame early, so that the sum of frame intervals that is a
// hair short of a frame boundary still shows the frame.
constexpr double kFrameEpsilon = 1e-3;  // frames

}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return nullptr;
    }
    auto* a = new Animate;
    a->animation_ = animation;
    a->setup(animation->getDuration() * static_cast<float>(animation->getLoops()));
    a->autorelease();
    return a;
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        frames.push_back(it->get());
    Animation* reversed =
        Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    // Animation::create takes no restore flag, so it is carried over separately.
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update of a rerun sets a frame again.
    shownIndex_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) log("Animate: the target is not a sprite; nothing is shown");
    originalFrame_ = sprite ? sprite->displayFrame() : nullptr;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const double total = static_cast<double>(frames.size()) * animation_->getLoops();
    // With 4 frames and 2 loops, t = 0.5 gives index 4, which is frame 0 of the second loop. At t
    // = 1 the index 8 is clamped to 7, so the last frame stays instead of wrapping to the first.
    long index = static_cast<long>(std::floor(t * total + kFrameEpsilon));
    index = std::clamp(index, 0L, static_cast<long>(total) - 1);
    if (index == shownIndex_) return;
    shownIndex_ = index;
    sprite->setDisplayFrame(frames[static_cast<size_t>(index) % frames.size()].get());
}

void Animate::stop() {
    // Runs before the base stop, which clears target_.
    if (animation_->getRestoreOriginalFrame() && originalFrame_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_))
            sprite->setDisplayFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
