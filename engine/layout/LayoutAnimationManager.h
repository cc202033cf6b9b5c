#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutTimeline.h"

namespace engine {

class LayoutAnimationDelegate;
class Node;

/// Plays the named timelines of one read layout. Each read makes one manager.
///
/// The layout's root node owns its manager: a per-frame schedule of the root steps the running
/// timeline and keeps the manager alive for as long as the root lives, so a screen may keep a
/// plain pointer to it while it keeps the root. Because it is a schedule of the root, a paused
/// director, or a root that is off stage, pauses the timeline, and clean-up of the root (removing
/// it with clean-up, or its destruction) ends the manager's use: it then runs nothing any more.
/// The manager retains the nodes its timelines animate (the root excepted).
///
/// Keyframe and callback times are in seconds and take effect on the frame where they fall, as
/// actions do: a keyframe at 0.5 s is reached on the 30th frame after the start at 60 frames per
/// second (with `ActionInterval::kTimeEpsilon` of tolerance). Starting a timeline applies its
/// values at time 0 at once; callback keys fire from the first frame on, in time order.
class LayoutAnimationManager : public Ref {
public:
    /// A manager for `root` with `timelines`; `root` then owns it. Returns the manager, which is
    /// also in the autorelease pool.
    static LayoutAnimationManager* create(Node* root, std::vector<LayoutTimeline> timelines,
                                          const std::string& autoplay);
    ~LayoutAnimationManager() override;

    /// Starts the timeline `name` from its beginning, replacing the running one (which does not
    /// count as completed). Returns false (logged) when the layout has no such timeline or its
    /// root has been cleaned up.
    bool runTimeline(const std::string& name);
    /// Stops the running timeline where it is; nobody is told.
    void stopTimeline();
    /// The running timeline's name, or "" when none runs.
    const std::string& getRunningTimelineName() const;
    bool isRunning() const { return current_ >= 0; }
    /// Seconds the running timeline has run (0 when none runs).
    double getElapsed() const { return current_ >= 0 ? elapsed_ : 0; }

    bool hasTimeline(const std::string& name) const { return find(name) >= 0; }
    /// The timelines' names in file order.
    std::vector<std::string> getTimelineNames() const;
    /// A timeline's duration in seconds, or -1 when there is no such timeline.
    double getTimelineDuration(const std::string& name) const;
    /// The timeline the layout plays when read, or "".
    const std::string& getAutoplayTimelineName() const { return autoplay_; }

    /// Who is told when a timeline completes (not retained; clear it before it goes), or null.
    void setDelegate(LayoutAnimationDelegate* delegate) { delegate_ = delegate; }
    LayoutAnimationDelegate* getDelegate() const { return delegate_; }

    /// The layout's root node, or null once it has been cleaned up.
    Node* getRootNode() const { return root_; }

private:
    struct RootLink;
    LayoutAnimationManager() = default;

    Node* root_ = nullptr;  // owns us through its schedule; cleared when that schedule goes
    std::vector<LayoutTimeline> timelines_;
    std::string autoplay_;
    LayoutAnimationDelegate* delegate_ = nullptr;
    int current_ = -1;    // index of the running timeline
    double elapsed_ = 0;  // seconds
    size_t nextCallback_ = 0;
    unsigned serial_ = 0;  // grows at every start and stop

    int find(const std::string& name) const;
    void start(int index);
    /// Steps the running timeline by `dt` seconds (the root's schedule calls it).
    void advance(float dt);
    /// The root's schedule went (clean-up or destruction).
    void rootGone();
    void applyTracks(LayoutTimeline& timeline, double t);
    /// Fires the callback keys due by `t`; false when one of them started or stopped a timeline.
    bool fireCallbacks(LayoutTimeline& timeline, double t, unsigned serial);
};

}  // namespace engine
