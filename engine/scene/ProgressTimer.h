#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// How a progress timer uncovers its sprite.
enum class ProgressTimerType {
    Bar,  ///< a rectangle that grows from the midpoint along the change-rate axes
};

/// Shows part of a sprite (retained, not a child) as a gauge. In bar mode the shown part is a
/// rectangle of the sprite's content: along each axis whose change rate is 1 it covers the
/// percentage of the length, growing from the midpoint (0 = left/bottom edge, 1 = right/top
/// edge, 0.5 = the centre towards both sides); along an axis whose rate is 0 it covers the whole
/// length (rates between blend the two). At 0 percent with any rate of 1 nothing is drawn; at 100
/// the whole sprite. The drawn colour and opacity are the timer's times the sprite's own.
class ProgressTimer : public Node {
public:
    /// A timer over `sprite` at 0 percent, midpoint (0.5, 0.5), change rate (1, 1). A null sprite
    /// is logged and gives a timer that draws nothing.
    static ProgressTimer* create(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    /// Replaces the sprite (retained); the content size becomes the sprite's.
    void setSprite(Sprite* sprite);

    ProgressTimerType getType() const { return type_; }
    void setType(ProgressTimerType type) { type_ = type; }
    /// Where the fill starts, in 0..1 of the content size.
    const Vec2& getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& midpoint);
    /// Per axis, how much the percentage changes the covered length (0..1).
    const Vec2& getBarChangeRate() const { return changeRate_; }
    void setBarChangeRate(const Vec2& rate);
    /// The fill, 0 to 100 (values outside are clamped).
    float getPercentage() const { return percentage_; }
    void setPercentage(float percentage);

    /// The covered rectangle in node space (content points), before the sprite's trim; its size
    /// is zero when nothing is covered.
    Rect getFilledRect() const;

    /// Takes the sprite's content size first, so that a frame changed on the sprite (a gauge
    /// changing colour) keeps the bar anchored right.
    void visit(Renderer* renderer, const DrawState& parent) override;
    void draw(Renderer* renderer, const DrawState& state) override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    float percentage_ = 0;
};

}  // namespace engine
