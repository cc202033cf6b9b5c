/*
 * Tracks one finger's positions; `begin` sets them all, so the first delta is zero.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id) {
    auto* t = new Touch(id);
    t->autorelease();
    return t;
}

void Touch::begin(const Vec2& designPoint, const Vec2& pixelPoint) {
    location_ = previous_ = start_ = designPoint;
    inView_ = pixelPoint;
}

void Touch::moveTo(const Vec2& designPoint, const Vec2& pixelPoint) {
    // Must precede the overwrite below, or the delta would be zero.
    previous_ = location_;
    location_ = designPoint;
    inView_ = pixelPoint;
}

}  // namespace engine
