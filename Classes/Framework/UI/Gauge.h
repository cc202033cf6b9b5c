#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Action;
class ProgressTimer;
class Sprite;
}  // namespace engine

/// Where a gauge's fill starts and which way it grows.
enum GaugeDirection : int {
    GAUGE_RIGHT_TO_LEFT = 0,      ///< grows from the right edge
    GAUGE_LEFT_TO_RIGHT = 1,      ///< grows from the left edge (the main menu's level gauge)
    GAUGE_BOTTOM_TO_TOP = 2,      ///< grows from the bottom edge (the animals' satiety)
    GAUGE_TOP_TO_BOTTOM = 3,      ///< grows from the top edge (the item buff timers)
    GAUGE_CENTER_HORIZONTAL = 4,  ///< grows from the centre to both sides
    GAUGE_CENTER_VERTICAL = 5,    ///< grows from the centre up and down
};

/// A bar that fills over a background sprite: the background is the first child, a bar-type
/// progress timer over the front sprite the second, drawn above it. Build it with
/// `GameObjectFactory::CreateGauge`.
class Gauge : public engine::Node {
public:
    /// A gauge of `background` and a bar over `front` filling in `direction` (autoreleased).
    /// Null sprites are logged and give a gauge without that part.
    static Gauge* create(engine::Sprite* background, engine::Sprite* front,
                         GaugeDirection direction);

    /// Sets the fill at once, 0 to 100 percent (values outside are clamped).
    void SetPercentage(float percentage);
    /// The fill now, 0 to 100 percent.
    float GetPercentage() const;
    /// Stops the running fill and starts a new one from 0 to `percentage` lasting `duration`
    /// seconds; it becomes the running fill.
    void Restart(float duration, float percentage);
    /// Stops the running fill, if one is running; the bar stays where it is.
    void Stop();
    /// True while a fill started by `Restart` is still running.
    bool IsFilling() const;
    /// Shows the sprite frame `frameName` as the bar's picture (a missing frame is logged and the
    /// picture kept).
    void ChangedFrontSprite(std::string frameName);

    engine::Sprite* GetBackgroundSprite() const { return background_.get(); }
    engine::ProgressTimer* GetProgressTimer() const { return bar_.get(); }
    GaugeDirection GetDirection() const { return direction_; }

protected:
    Gauge() = default;

private:
    bool initWithSprites(engine::Sprite* background, engine::Sprite* front,
                         GaugeDirection direction);

    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<engine::ProgressTimer> bar_;
    engine::RefPtr<engine::Action> fill_;  // the running fill, or null
    GaugeDirection direction_ = GAUGE_LEFT_TO_RIGHT;
};
