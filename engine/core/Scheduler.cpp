/*
 * Keeps per-frame updates, interval timers and post-update hooks in separate lists and runs them
 * in that order on each tick. Callbacks may change these lists while they are being walked, so
 * removal only marks an entry, and compact erases marked ones once no tick is running. New updates
 * wait in pendingUpdates_ during a tick, as updates_ must stay sorted by priority; new timers and
 * hooks are simply appended, past the count the running loop has fixed. Pausing is stored on each
 * entry and also per target, so that later entries inherit it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Timers fire when their elapsed time is within this many seconds of the interval, so that a sum
// of frame intervals that should meet an interval exactly is not missed by rounding.
constexpr double kTimeEpsilon = 1e-4;
// At most this many firings of one timer in one tick after a long frame.
constexpr int kMaxCatchUp = 10;
}  // namespace

// Shared by updates and timers; updates use only callback, target, priority and the paused and
// removed flags. It is held by shared_ptr so a running loop can keep an entry alive.
struct Scheduler::Entry {
    Callback callback;
    const void* target = nullptr;
    std::string key;
    int priority = 0;
    double interval = 0;
    double delay = 0;
    unsigned repeat = 0;  // firings left after the next one, or kRepeatForever
    double elapsed = 0;
    bool useDelay = false;
    bool paused = false;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    // The new callback, repeat, delay and paused values are dropped and elapsed is kept. With 0.8
    // s elapsed, a change from 1 s to 0.5 s makes the timer due on the next tick.
    if (auto existing = findTimer(key, target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto e = std::make_shared<Entry>();
    e->callback = std::move(callback);
    e->target = target;
    e->key = key;
    e->interval = std::max(0.0f, interval);
    e->delay = std::max(0.0f, delay);
    e->useDelay = delay > 0;
    e->repeat = repeat;
    e->paused = paused || pausedTargets_.count(target) > 0;
    timers_.push_back(std::move(e));
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key,
                         float interval, bool paused) {
    schedule(std::move(callback), target, key, interval, kRepeatForever, 0, paused);
}

// Skips removed entries that compact has not erased yet, so a key unscheduled during a tick can be
// scheduled afresh in that same tick.
std::shared_ptr<Scheduler::Entry> Scheduler::findTimer(const std::string& key,
                                                       const void* target) const {
    for (const auto& e : timers_)
        if (!e->removed && e->target == target && e->key == key) return e;
    return nullptr;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto& e : timers_)
        if (e->target == target && e->key == key) e->removed = true;
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    // A target has at most one update: the new one replaces the old and goes behind others of
    // equal priority.
    unscheduleUpdate(target);
    auto e = std::make_shared<Entry>();
    e->callback = std::move(callback);
    e->target = target;
    e->priority = priority;
    e->paused = paused || pausedTargets_.count(target) > 0;
    if (updating_ > 0) {
        // Inserting now would shift the entries being run; merged in after the tick.
        pendingUpdates_.push_back(std::move(e));
        return;
    }
    insertUpdate(std::move(e));
}

// With priorities 0, 0, 5 in the list, a new 0 goes to index 2. The binary search needs updates_
// sorted, which compact preserves.
void Scheduler::insertUpdate(std::shared_ptr<Entry> e) {
    // Stable: after every entry of the same or lower priority.
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), e->priority,
                         [](int p, const std::shared_ptr<Entry>& x) { return p < x->priority; });
    updates_.insert(pos, std::move(e));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& e : updates_)
        if (e->target == target) e->removed = true;
    for (auto& e : pendingUpdates_)
        if (e->target == target) e->removed = true;
    compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& e : timers_)
        if (e->target == target) e->removed = true;
    for (auto& e : updates_)
        if (e->target == target) e->removed = true;
    for (auto& e : pendingUpdates_)
        if (e->target == target) e->removed = true;
    // Targets are bare addresses: without this, a new object at the same address would start out
    // paused.
    pausedTargets_.erase(target);
    compact();
}

void Scheduler::pauseTarget(const void* target) {
    pausedTargets_.insert(target);
    for (auto& e : timers_)
        if (e->target == target) e->paused = true;
    for (auto& e : updates_)
        if (e->target == target) e->paused = true;
    for (auto& e : pendingUpdates_)
        if (e->target == target) e->paused = true;
}

// Also starts entries that were scheduled with paused set, even if pauseTarget was never called
// for the target.
void Scheduler::resumeTarget(const void* target) {
    pausedTargets_.erase(target);
    for (auto& e : timers_)
        if (e->target == target) e->paused = false;
    for (auto& e : updates_)
        if (e->target == target) e->paused = false;
    for (auto& e : pendingUpdates_)
        if (e->target == target) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return pausedTargets_.count(target) > 0;
}

int Scheduler::addPostUpdateHook(Callback hook) {
    int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook), false});
    return id;
}

void Scheduler::removePostUpdateHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.removed = true;
    compact();
}

void Scheduler::update(float rawDt) {
    float dt = rawDt * timeScale_;
    // A counter rather than a flag, so a nested update call does not let compact erase entries
    // under the outer loop.
    ++updating_;
    runUpdates(dt);
    runTimers(dt);
    runHooks(dt);
    --updating_;
    compact();
}

void Scheduler::runUpdates(float dt) {
    // Index loop over a size fixed at the start: entries added meanwhile wait for the next tick.
    size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the entry alive during its callback. The flags are read just
        // before the call, so an entry removed or paused by an earlier one in this tick is
        // skipped.
        std::shared_ptr<Entry> e = updates_[i];
        if (e->removed || e->paused) continue;
        e->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Entry> e = timers_[i];
        if (e->removed || e->paused) continue;
        // Paused timers never get here, so they gather no time and go on from where they stopped.
        e->elapsed += dt;
        // One long tick can fire several times: interval 0.1 and dt 0.25 give two firings and
        // leave 0.05. With interval 0.01 the cap stops after ten, and the remaining 0.15 carries
        // over to the next tick. The flags are checked again each round because the callback may
        // remove or pause its own timer.
        for (int fired = 0; fired < kMaxCatchUp && !e->removed && !e->paused; ++fired) {
            double due = e->useDelay ? e->delay : e->interval;
            if (e->elapsed + kTimeEpsilon < due) break;
            // Regular firings report the interval, even when several fall in one tick; the first
            // firing after a delay reports all the time gathered so far.
            double sinceLast = e->interval > 0 && !e->useDelay ? e->interval : e->elapsed;
            // The epsilon lets a timer fire slightly early, with 0.49995 of 0.5 gathered, so the
            // difference is kept from going below zero.
            e->elapsed = std::max(0.0, e->elapsed - due);
            e->useDelay = false;
            // The count is checked before it is lowered: repeat 2 fires at 2, at 1 and at 0, three
            // times in all.
            bool last = e->repeat == 0;
            if (!last && e->repeat != kRepeatForever) --e->repeat;
            // Marked before the call, so a callback that schedules its own key again gets a new
            // timer instead of only changing the interval of this finished one.
            if (last) e->removed = true;
            Callback callback = e->callback;  // the entry may be dropped inside the call
            callback(static_cast<float>(e->interval == 0 ? dt : sinceLast));
            if (e->interval == 0) {
                e->elapsed = 0;
                break;  // an every-frame timer fires once per tick
            }
        }
    }
}

void Scheduler::runHooks(float dt) {
    size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (hooks_[i].removed) continue;
        // Copied because a hook that adds another can make hooks_ reallocate, which would move the
        // function while it runs.
        Callback hook = hooks_[i].callback;
        hook(dt);
    }
}

// Does nothing during a tick; update calls it again once the count is back to zero. Updates
// removed while still pending are dropped without ever running.
void Scheduler::compact() {
    if (updating_ > 0) return;
    auto gone = [](const std::shared_ptr<Entry>& e) { return e->removed; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), gone), updates_.end());
    std::vector<std::shared_ptr<Entry>> pending;
    pending.swap(pendingUpdates_);
    for (auto& e : pending)
        if (!e->removed) insertUpdate(std::move(e));
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), gone), timers_.end());
    hooks_.erase(
        std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }),
        hooks_.end());
}

// Marks entries instead of emptying the lists, so it also works from inside a callback: the rest
// of that tick skips them. Hooks and the time scale stay as they are.
void Scheduler::clear() {
    for (auto& e : updates_)
        e->removed = true;
    for (auto& e : timers_)
        e->removed = true;
    for (auto& e : pendingUpdates_)
        e->removed = true;
    pausedTargets_.clear();
    compact();
}

}  // namespace engine
