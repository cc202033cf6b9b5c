/*
 * Combines rectangles and builds, chains, inverts and applies 2D transforms in single precision.
 * Rectangles are handled as minimum and maximum edges and then turned back into corner and size,
 * which relies on sizes not being negative.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

// An empty rectangle still counts as a point: Rect() joined with Rect(5, 5, 2, 2) gives (0, 0, 7,
// 7).
Rect Rect::unionWithRect(const Rect& o) const {
    float minX = std::min(getMinX(), o.getMinX());
    float minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX());
    float maxY = std::max(getMaxY(), o.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect Rect::intersection(const Rect& o) const {
    float minX = std::max(getMinX(), o.getMinX());
    float minY = std::max(getMinY(), o.getMinY());
    float maxX = std::min(getMaxX(), o.getMaxX());
    float maxY = std::min(getMaxY(), o.getMaxY());
    // The strict comparison lets touching rectangles through: x ranges 0..10 and 10..20 give a
    // zero-width result at x = 10.
    if (maxX < minX || maxY < minY) return Rect();
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::rotation(float degrees) {
    float r = degrees * kPi / 180.0f;
    float s = std::sin(r);
    float c = std::cos(r);
    // Clockwise in a y-up frame: (1, 0) turns towards (0, -1).
    return {c, -s, s, c, 0, 0};
}

// Order matters: translation(10, 0).concat(scaling(2, 2)) takes (1, 0) to (12, 0), while the
// reverse order gives (22, 0).
AffineTransform AffineTransform::concat(const AffineTransform& m) const {
    return {a * m.a + c * m.b,        b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d,        a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as scaling(0, 1), has no inverse; the caller gets
    // identity and no other signal.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv,  -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv,
            (b * tx - a * ty) * inv};
}

// All four corners are needed because rotation can make any of them the extreme one. The bounds
// can grow: a unit square turned by 45 degrees becomes about 1.41 wide.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p1 = apply(Vec2(r.getMinX(), r.getMinY()));
    Vec2 p2 = apply(Vec2(r.getMaxX(), r.getMinY()));
    Vec2 p3 = apply(Vec2(r.getMinX(), r.getMaxY()));
    Vec2 p4 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
