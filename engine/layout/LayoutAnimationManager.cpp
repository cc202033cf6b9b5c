/*
 * Plays a layout's timelines: a schedule on the root node steps the running one each frame, sets
 * the animated nodes from its keyframes, then fires the callback keys that have come due.
 * Starting, stopping or finishing a timeline, and losing the root, each raise one serial number. A
 * step compares it after a callback to learn whether the handler changed what is running. The
 * schedule holds a counted reference to the manager, while the manager holds a plain pointer back
 * that is cleared when the schedule is dropped.
 */
#include "engine/layout/LayoutAnimationManager.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// getRunningTimelineName returns a reference, so the name for "none" must be an object that
// outlives the call.
const std::string kNoTimeline;

bool isDiscrete(TimelineProperty p) {
    return p == TimelineProperty::Visible || p == TimelineProperty::SpriteFrame;
}

float lerp(float a, float b, float p) {
    return a + (b - a) * p;
}

// An easing that overshoots gives a `p` outside 0..1, hence the clamp before the cast: 200 to 250
// at 1.2 is 260 and becomes 255.
uint8_t lerpByte(uint8_t a, uint8_t b, float p) {
    float v = std::round(lerp(a, b, p));
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

void applyKeyframe(Node* node, TimelineProperty property, const TimelineKeyframe& k) {
    switch (property) {
        case TimelineProperty::Position:
            node->setPosition(k.vec);
            break;
        case TimelineProperty::Scale:
            node->setScale(k.vec.x, k.vec.y);
            break;
        case TimelineProperty::Rotation:
            node->setRotation(k.number);
            break;
        case TimelineProperty::Opacity:
            node->setOpacity(static_cast<uint8_t>(k.number));
            break;
        case TimelineProperty::Visible:
            node->setVisible(k.flag);
            break;
        case TimelineProperty::Color:
            node->setColor(k.color);
            break;
        case TimelineProperty::SpriteFrame:
            // The reader only makes frame tracks for sprites.
            static_cast<Sprite*>(node)->setDisplayFrameWithName(k.frame);
            break;
    }
}

void applyBetween(Node* node, TimelineProperty property, const TimelineKeyframe& a,
                  const TimelineKeyframe& b, float p) {
    switch (property) {
        case TimelineProperty::Position:
            node->setPosition(Vec2(lerp(a.vec.x, b.vec.x, p), lerp(a.vec.y, b.vec.y, p)));
            break;
        case TimelineProperty::Scale:
            node->setScale(lerp(a.vec.x, b.vec.x, p), lerp(a.vec.y, b.vec.y, p));
            break;
        case TimelineProperty::Rotation:
            node->setRotation(lerp(a.number, b.number, p));
            break;
        case TimelineProperty::Opacity:
            node->setOpacity(
                lerpByte(static_cast<uint8_t>(a.number), static_cast<uint8_t>(b.number), p));
            break;
        case TimelineProperty::Color:
            node->setColor(Color3B(lerpByte(a.color.r, b.color.r, p),
                                   lerpByte(a.color.g, b.color.g, p),
                                   lerpByte(a.color.b, b.color.b, p)));
            break;
        case TimelineProperty::Visible:
        case TimelineProperty::SpriteFrame:
            applyKeyframe(node, property, a);
            break;
    }
}

}  // namespace

/// What the root's schedule holds: the manager's owning reference. It goes when the schedule
/// goes, which is when the root is cleaned up or destroyed.
struct LayoutAnimationManager::RootLink {
    RefPtr<LayoutAnimationManager> manager;
    // The body runs before the `manager` member is released, so the manager still exists while
    // rootGone works on it.
    ~RootLink() { manager->rootGone(); }
};

LayoutAnimationManager* LayoutAnimationManager::create(Node* root,
                                                       std::vector<LayoutTimeline> timelines,
                                                       const std::string& autoplay) {
    auto* m = new LayoutAnimationManager;
    m->root_ = root;
    m->timelines_ = std::move(timelines);
    m->autoplay_ = autoplay;
    m->autorelease();
    if (root) {
        // Copies of the lambda share this one link, so rootGone runs once, when the last copy is
        // destroyed.
        auto link = std::make_shared<RootLink>();
        link->manager = m;
        char key[64];
        // The address in the key keeps apart two managers that are scheduled on the same root.
        std::snprintf(key, sizeof key, "LayoutAnimationManager@%p", static_cast<void*>(m));
        root->schedule([link](float dt) { link->manager->advance(dt); }, key);
    }
    return m;
}

LayoutAnimationManager::~LayoutAnimationManager() = default;

int LayoutAnimationManager::find(const std::string& name) const {
    for (size_t i = 0; i < timelines_.size(); ++i)
        if (timelines_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> LayoutAnimationManager::getTimelineNames() const {
    std::vector<std::string> names;
    for (const auto& t : timelines_)
        names.push_back(t.name);
    return names;
}

double LayoutAnimationManager::getTimelineDuration(const std::string& name) const {
    int i = find(name);
    return i < 0 ? -1 : timelines_[static_cast<size_t>(i)].duration;
}

const std::string& LayoutAnimationManager::getRunningTimelineName() const {
    return current_ >= 0 ? timelines_[static_cast<size_t>(current_)].name : kNoTimeline;
}

// When either check fails, the timeline that is running goes on undisturbed.
bool LayoutAnimationManager::runTimeline(const std::string& name) {
    if (!root_) {
        log("LayoutAnimationManager: cannot run \"%s\": the layout's root was cleaned up",
            name.c_str());
        return false;
    }
    int i = find(name);
    if (i < 0) {
        log("LayoutAnimationManager: no timeline named \"%s\"", name.c_str());
        return false;
    }
    start(i);
    return true;
}

// `index` must be valid. Callback keys at time 0 do not fire here but in the next advance.
void LayoutAnimationManager::start(int index) {
    current_ = index;
    elapsed_ = 0;
    nextCallback_ = 0;
    ++serial_;
    LayoutTimeline& timeline = timelines_[static_cast<size_t>(index)];
    // Forgets which keyframes were reached, so that a rerun applies discrete and last keyframes
    // again.
    for (auto& track : timeline.tracks)
        track.applied = -1;
    applyTracks(timeline, 0);
}

// The nodes keep the values of the last step, and advance does nothing while no index is set.
void LayoutAnimationManager::stopTimeline() {
    current_ = -1;
    ++serial_;
}

void LayoutAnimationManager::rootGone() {
    root_ = nullptr;
    current_ = -1;
    ++serial_;
}

void LayoutAnimationManager::advance(float dt) {
    if (current_ < 0 || !root_) return;
    RefPtr<LayoutAnimationManager> keep(this);  // a delegate may drop the last other reference
    const unsigned serial = serial_;
    elapsed_ += dt;
    LayoutTimeline& timeline = timelines_[static_cast<size_t>(current_)];
    // The step that reaches the end is evaluated at the duration itself: with a duration of 1 s
    // and 1.01 s elapsed, `t` is 1, so no track runs past the end.
    const bool finished = elapsed_ + ActionInterval::kTimeEpsilon >= timeline.duration;
    const double t = finished ? timeline.duration : elapsed_;
    applyTracks(timeline, t);
    // A handler that started or stopped a timeline ends this step here, and the old timeline is
    // not reported as completed.
    if (!fireCallbacks(timeline, t, serial) || !finished) return;

    const std::string name = timeline.name;
    const int next = timeline.next.empty() ? -1 : find(timeline.next);
    // Cleared before the delegate is told, so that it sees nothing running unless a chained
    // timeline began. A timeline whose `next` is its own name loops, with one report per round.
    // The chained one starts at 0; time past the end is not carried over.
    current_ = -1;
    ++serial_;
    if (next >= 0) start(next);
    if (delegate_) delegate_->completedAnimationSequenceNamed(name.c_str());
}

void LayoutAnimationManager::applyTracks(LayoutTimeline& timeline, double t) {
    for (auto& track : timeline.tracks) {
        const auto& keys = track.keyframes;
        // Finds the last keyframe due by `t`, which needs keyframes sorted by time. With linear
        // keys at 0, 0.5 and 1 s, `t` = 0.75 gives `k` = 1 and `p` = 0.5.
        int k = -1;
        while (k + 1 < static_cast<int>(keys.size()) &&
               keys[static_cast<size_t>(k + 1)].time <= t + ActionInterval::kTimeEpsilon)
            ++k;
        if (k < 0) continue;  // before the first keyframe the node keeps its own value
        const int last = static_cast<int>(keys.size()) - 1;
        const TimelineKeyframe& a = keys[static_cast<size_t>(k)];
        if (isDiscrete(track.property) || k == last) {
            // Reached once, then left alone, so that code may change the node afterwards.
            if (k > track.applied) applyKeyframe(track.node, track.property, a);
        } else {
            const TimelineKeyframe& b = keys[static_cast<size_t>(k + 1)];
            const double span = b.time - a.time;
            float p = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
            applyBetween(track.node, track.property, a, b, easeTimeline(a.easing, a.rate, p));
        }
        track.applied = k;
    }
}

// One long frame can fire several keys: with keys at 0.1 and 0.2 s, a step to 0.25 s calls both in
// order.
bool LayoutAnimationManager::fireCallbacks(LayoutTimeline& timeline, double t, unsigned serial) {
    while (nextCallback_ < timeline.callbacks.size() &&
           timeline.callbacks[nextCallback_].time <= t + ActionInterval::kTimeEpsilon) {
        // The index moves on before the call, because a handler that starts a timeline resets it
        // to 0 and that reset must stand.
        const TimelineCallbackKey& key = timeline.callbacks[nextCallback_++];
        if (key.callback) {
            MenuCallback callback = key.callback;  // the handler may run another timeline
            callback(key.sender);
        }
        // After such a change `nextCallback_` may belong to another timeline, so the loop must not
        // go on with this one.
        if (serial_ != serial) return false;
    }
    return true;
}

}  // namespace engine
