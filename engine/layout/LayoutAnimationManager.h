#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutTimeline.h"

namespace engine {

class LayoutAnimationDelegate;
class Node;
class TimelineDriver;

/// Plays the named timelines of one read layout. Each read makes one manager; it retains the
/// layout's root and every node its timelines animate.
///
/// A running timeline is stepped by an action on the root node, so it advances exactly as actions
/// do: a paused director, or a root that is off stage, pauses it; removing the root with clean-up
/// stops it. Keyframe and callback times are in seconds and take effect on the frame where they
/// fall (a keyframe at 0.5 s is reached on the 30th frame after the start at 60 frames per second,
/// with `ActionInterval::kTimeEpsilon` of tolerance). Starting a timeline applies its values at
/// time 0 at once; callback keys fire from the first frame on, in time order.
///
/// While a timeline runs the manager is also kept alive by its action, so a screen need not hold
/// it only to let the autoplay timeline finish.
class LayoutAnimationManager : public Ref {
public:
    /// A manager for `root` (retained) with `timelines`. Returns an autoreleased manager.
    static LayoutAnimationManager* create(Node* root, std::vector<LayoutTimeline> timelines,
                                          const std::string& autoplay);
    ~LayoutAnimationManager() override;

    /// Starts the timeline `name` from its beginning, replacing the running one (which does not
    /// count as completed). Returns false (logged) when the layout has no such timeline.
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

    /// The layout's root node.
    Node* getRootNode() const { return root_.get(); }

private:
    friend class TimelineDriver;
    LayoutAnimationManager() = default;

    RefPtr<Node> root_;
    std::vector<LayoutTimeline> timelines_;
    std::string autoplay_;
    LayoutAnimationDelegate* delegate_ = nullptr;
    TimelineDriver* driver_ = nullptr;  // the action stepping us; it retains us while it runs
    int current_ = -1;                  // index of the running timeline
    double elapsed_ = 0;                // seconds
    size_t nextCallback_ = 0;
    unsigned serial_ = 0;               // grows at every start and stop

    int find(const std::string& name) const;
    void start(int index);
    /// Steps the running timeline by `dt` seconds (called by the driver).
    void advance(float dt);
    void driverStopped(TimelineDriver* driver);
    void applyTracks(LayoutTimeline& timeline, double t);
    /// Fires the callback keys due by `t`; false when one of them started or stopped a timeline.
    bool fireCallbacks(LayoutTimeline& timeline, double t, unsigned serial);
};

}  // namespace engine
