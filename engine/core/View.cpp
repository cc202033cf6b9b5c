/*
 * Converts points between design space and the frame, stretching x and y independently and
 * flipping y, because frame pixels run down and design points run up.
 */
#include "engine/core/View.h"

namespace engine {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
}

Size View::getDesignResolutionSize() const {
    return design_.width > 0 && design_.height > 0 ? design_ : frame_;
}

float View::getScaleX() const {
    Size d = getDesignResolutionSize();
    return d.width > 0 ? frame_.width / d.width : 1;
}

float View::getScaleY() const {
    Size d = getDesignResolutionSize();
    return d.height > 0 ? frame_.height / d.height : 1;
}

Vec2 View::pixelsToDesign(const Vec2& pixel) const {
    return {pixel.x / getScaleX(), (frame_.height - pixel.y) / getScaleY()};
}

Vec2 View::designToPixels(const Vec2& point) const {
    return {point.x * getScaleX(), frame_.height - point.y * getScaleY()};
}

AffineTransform View::designToPixelsTransform() const {
    // The same mapping as `designToPixels`: a 960x640 frame with a 480x320 design sends (10, 20)
    // to (20, 600).
    return {getScaleX(), 0, 0, -getScaleY(), 0, frame_.height};
}

}  // namespace engine
