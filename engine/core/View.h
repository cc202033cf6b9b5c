#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// How the design resolution maps onto the frame.
enum class ResolutionPolicy {
    ExactFit,  ///< stretched to the whole frame, independently in x and y
};

/// The drawing surface: its frame size in pixels and the design resolution shown on it.
/// Frame pixels have y down with the origin top-left; design points have y up.
class View {
public:
    View() = default;
    View(float frameWidth, float frameHeight) : frame_(frameWidth, frameHeight) {}

    /// Frame size in pixels.
    void setFrameSize(float width, float height) { frame_ = Size(width, height); }
    const Size& getFrameSize() const { return frame_; }

    /// The design resolution in points and how it fits the frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design resolution; the frame size while none was set.
    Size getDesignResolutionSize() const;

    /// Pixels per design point along x and y.
    float getScaleX() const;
    float getScaleY() const;

    /// A frame pixel (y down) as a design point (y up).
    Vec2 pixelsToDesign(const Vec2& pixel) const;
    /// A design point as a frame pixel.
    Vec2 designToPixels(const Vec2& point) const;
    /// The transform from design points to frame pixels.
    AffineTransform designToPixelsTransform() const;

private:
    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace engine
