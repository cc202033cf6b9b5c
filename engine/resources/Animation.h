#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

/// A frame-by-frame picture sequence: sprite frames (retained) shown one after the other, each
/// for the same delay, the whole sequence played `loops` times. The `Animate` action plays it.
class Animation : public Ref {
public:
    /// Null frames are skipped with a log line. `delayPerUnit` in seconds per frame.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);
    /// An empty animation to fill with `addSpriteFrame`.
    static Animation* create();

    void addSpriteFrame(SpriteFrame* frame);
    /// Adds the cached frame of that name; a missing name is logged and skipped.
    void addSpriteFrameWithName(const std::string& name);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    /// Seconds each frame shows.
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds < 0 ? 0 : seconds; }
    /// How many times the sequence plays (at least one).
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
    /// When true, the sprite shows the frame it had before once the animation stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    /// Seconds of one pass through the frames.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
