#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/scene/Node.h"

namespace engine {

/// What a timeline track animates.
enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Color, SpriteFrame };

/// How a keyframe's value moves on to the next keyframe's.
enum class TimelineEasing {
    Linear,     ///< straight line
    Instant,    ///< holds this value, jumps at the next keyframe
    EaseIn,     ///< progress t^rate
    EaseOut,    ///< progress t^(1/rate)
    EaseInOut,  ///< t^rate speeding up to the middle, mirrored after it
    BackIn,     ///< pulls back a little first (overshoot 1.70158)
    BackOut,    ///< overshoots a little and settles
};

/// The eased progress of `t` (0..1) for `easing` with `rate` (EaseIn/Out/InOut only).
float easeTimeline(TimelineEasing easing, float rate, float t);

/// One keyframe: a time and a value; only the field of its track's property is used.
struct TimelineKeyframe {
    double time = 0;   ///< seconds from the timeline's start
    Vec2 vec;          ///< position (points) or scale (x, y)
    float number = 0;  ///< rotation (degrees, clockwise) or opacity (0..255)
    Color3B color;
    bool flag = true;                                ///< visibility
    std::string frame;                               ///< sprite frame name
    TimelineEasing easing = TimelineEasing::Linear;  ///< towards the next keyframe
    float rate = 2;                                  ///< exponent of EaseIn/EaseOut/EaseInOut
};

/// The keyframes of one property of one node, in time order.
struct TimelineTrack {
    Node* node = nullptr;   ///< the animated node
    RefPtr<Node> retained;  ///< `node` retained unless it is the layout's root (which owns us)
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKeyframe> keyframes;
    int applied = -1;  ///< while running: the last keyframe reached
};

/// A named callback key: at `time` the owner's handler for `name` is called with `sender`.
struct TimelineCallbackKey {
    double time = 0;  ///< seconds from the timeline's start
    std::string name;
    MenuCallback callback;   ///< empty when the owner has no handler (nothing is called)
    Node* sender = nullptr;  ///< the node the key belongs to (the root when none is named)
    RefPtr<Node> retained;   ///< `sender` retained unless it is the layout's root
};

/// A named timeline of a layout: tracks, callback keys, a duration and what runs next.
struct LayoutTimeline {
    std::string name;
    double duration = 0;  ///< seconds
    std::string next;     ///< the timeline chained after this one, or ""
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineCallbackKey> callbacks;  ///< in time order (ties in file order)
};

}  // namespace engine
