/*
 * Draws the part of a sprite that the percentage uncovers, as one textured quad. The setters clamp
 * their input, so getFilledRect can turn percentage, midpoint and change rate into a rectangle
 * without checking them again. On each visit the content size is matched to the sprite's, then
 * draw cuts the sprite's local quad to that rectangle and works out the matching texture
 * coordinates. The sprite is not visited itself; it supplies the quad, colour, opacity, texture
 * and blend mode.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Multiplies two channels in which 255 stands for 1. Adding 127 before the division rounds to
// nearest: 128 with 128 gives 16511 / 255, so 64.
uint8_t scaled(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// The covered part of [0, 1] along one axis.
void coveredRange(float midpoint, float rate, float fraction, float* lo, float* hi) {
    // Rate 0 gives length 1 whatever the fraction. With midpoint 0.25, rate 1 and fraction 0.4 the
    // length is 0.4 and the range 0.15 to 0.55.
    const float length = (1 - rate) + rate * fraction;
    *lo = midpoint - length * midpoint;
    *hi = midpoint + length * (1 - midpoint);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer;
    timer->init();
    timer->setAnchorPoint(Vec2(0.5f, 0.5f));
    if (sprite)
        timer->setSprite(sprite);
    else
        log("ProgressTimer: no sprite; the timer draws nothing");
    timer->autorelease();
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    changeRate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::getFilledRect() const {
    const Size size = sprite_ ? sprite_->getContentSize() : getContentSize();
    const float fraction = percentage_ / 100;
    float x0, x1, y0, y1;
    coveredRange(midpoint_.x, changeRate_.x, fraction, &x0, &x1);
    coveredRange(midpoint_.y, changeRate_.y, fraction, &y0, &y1);
    return Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
}

void ProgressTimer::visit(Renderer* renderer, const DrawState& parent) {
    if (sprite_ && sprite_->getContentSize() != getContentSize())
        setContentSize(sprite_->getContentSize());
    Node::visit(renderer, parent);
}

void ProgressTimer::draw(Renderer* renderer, const DrawState& state) {
    Vec2 pos[4], tex[4];
    if (!renderer || !sprite_ || !sprite_->getLocalQuad(pos, tex)) return;
    // Clip the covered rectangle to the sprite's trimmed picture, then find the texture
    // coordinates of the clipped corners inside the picture's (parallelogram) mapping.
    const Rect filled = getFilledRect();
    // Sprite flips swap texture coordinates, not corners, so pos[0] stays the lower left and
    // pos[3] the upper right, as this clipping needs.
    const float x0 = std::max(filled.getMinX(), pos[0].x),
                x1 = std::min(filled.getMaxX(), pos[3].x);
    const float y0 = std::max(filled.getMinY(), pos[0].y),
                y1 = std::min(filled.getMaxY(), pos[3].y);
    // Passing this test also means that w and h are above zero, so texAt can divide by them.
    if (x1 <= x0 || y1 <= y0) return;
    const float w = pos[3].x - pos[0].x, h = pos[3].y - pos[0].y;
    auto texAt = [&](float x, float y) {
        const float s = (x - pos[0].x) / w, t = (y - pos[0].y) / h;
        return tex[0] + (tex[1] - tex[0]) * s + (tex[2] - tex[0]) * t;
    };
    const Color3B& own = sprite_->getColor();
    const Color4B color(Color3B(scaled(state.color.r, own.r), scaled(state.color.g, own.g),
                                scaled(state.color.b, own.b)),
                        scaled(state.opacity, sprite_->getOpacity()));
    if (color.a == 0) return;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] =
            Vertex{state.transform.apply(corners[i]), texAt(corners[i].x, corners[i].y), color};
    renderer->drawQuad(sprite_->getTexture(), quad, sprite_->getBlendMode());
}

}  // namespace engine
