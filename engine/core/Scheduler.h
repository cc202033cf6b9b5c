#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

/// Runs per-frame updates and interval timers once per frame, on the engine thread.
///
/// Order within one tick: per-frame updates by ascending priority (then by arrival), then interval
/// timers by arrival, then the post-update hooks (the action manager, the HTTP client's response
/// delivery). Scheduling and unscheduling from inside any callback is safe: a removed entry never
/// runs again, and an entry added during a tick first runs in the next tick.
class Scheduler {
public:
    /// Repeat count meaning "until unscheduled".
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    /// Receives the time since the callback last ran, in seconds.
    using Callback = std::function<void(float dt)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Schedules `callback` for `target` under `key`: it runs every `interval` seconds (every frame
    /// when 0), first after `delay` seconds (after `interval` when 0), 1 + `repeat` times in all.
    /// Scheduling an existing key again only updates its interval. `target` is not retained.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    /// The same, repeating for ever without delay.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  bool paused);
    /// Stops the timer `key` of `target`.
    void unschedule(const std::string& key, const void* target);
    /// True while `target` has a timer `key`.
    bool isScheduled(const std::string& key, const void* target) const;

    /// Runs `callback` once per frame for `target`; lower priorities run first.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    /// Removes every timer and the update of `target`.
    void unscheduleAllForTarget(const void* target);

    /// Pauses and resumes every timer and update of `target`, also those scheduled later.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Adds a hook that runs after the updates and timers of every tick, in the order added.
    /// Returns its id.
    int addPostUpdateHook(Callback hook);
    void removePostUpdateHook(int id);

    /// Runs one tick of `dt` seconds (scaled by the time scale).
    void update(float dt);

    /// Multiplies every `dt` (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Removes everything (for tests and shutdown).
    void clear();

private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> updates_;
    std::vector<std::shared_ptr<Entry>> pendingUpdates_;  // scheduled during a tick
    std::vector<std::shared_ptr<Entry>> timers_;
    struct Hook {
        int id;
        Callback callback;
        bool removed;
    };
    std::vector<Hook> hooks_;
    std::unordered_set<const void*> pausedTargets_;
    float timeScale_ = 1;
    int nextHookId_ = 1;
    int updating_ = 0;

    void runUpdates(float dt);
    void runTimers(float dt);
    void runHooks(float dt);
    void compact();
    void insertUpdate(std::shared_ptr<Entry> e);
    std::shared_ptr<Entry> findTimer(const std::string& key, const void* target) const;
};

}  // namespace engine
