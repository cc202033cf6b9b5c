#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger on the screen. Locations are in design points (y up); the "in view" location is in
/// frame pixels (y down), as the host reported it.
class Touch : public Ref {
public:
    static Touch* create(int id);

    int getID() const { return id_; }
    /// Where the finger is now.
    Vec2 getLocation() const { return location_; }
    /// Where it was at the previous event.
    Vec2 getPreviousLocation() const { return previous_; }
    /// Where it came down.
    Vec2 getStartLocation() const { return start_; }
    /// The move since the previous event.
    Vec2 getDelta() const { return location_ - previous_; }
    /// The current location in frame pixels, y down.
    Vec2 getLocationInView() const { return inView_; }

    /// Sets the first location (previous and start too).
    void begin(const Vec2& designPoint, const Vec2& pixelPoint);
    /// Moves the finger; the old location becomes the previous one.
    void moveTo(const Vec2& designPoint, const Vec2& pixelPoint);

private:
    explicit Touch(int id) : id_(id) {}
    int id_;
    Vec2 location_, previous_, start_, inView_;
};

/// The touches of one event, in the order the host reported them.
using TouchSet = std::vector<Touch*>;

/// What a touch handler is told besides the touches.
struct Event {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase = Phase::Began;
};

}  // namespace engine
