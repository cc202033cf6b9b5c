/*
 * Turns linear progress between two keyframes into eased progress, using one stateless formula per
 * easing.
 */
#include "engine/layout/LayoutTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kBackOvershoot = 1.70158f;  // the classic back-easing overshoot, unitless

}  // namespace

float easeTimeline(TimelineEasing easing, float rate, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case TimelineEasing::Linear:
            return t;
        case TimelineEasing::Instant:
            return 0;
        case TimelineEasing::EaseIn:
            return std::pow(t, rate);
        case TimelineEasing::EaseOut:
            return std::pow(t, 1 / rate);
        // Two mirrored halves meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t =
        // 0.75 gives 1 - 0.125 = 0.875.
        case TimelineEasing::EaseInOut: {
            float u = t * 2;
            return u < 1 ? 0.5f * std::pow(u, rate) : 1 - 0.5f * std::pow(2 - u, rate);
        }
        case TimelineEasing::BackIn:
            // Drops below 0 early on: t = 0.5 gives about -0.088, so callers must accept results
            // outside 0..1.
            return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case TimelineEasing::BackOut: {
            float u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
    }
    return t;
}

}  // namespace engine
