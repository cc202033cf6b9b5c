#include "engine/resources/SpriteFrame.h"

#include "engine/base/Log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return nullptr;
    }
    auto* frame = new SpriteFrame;
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

void SpriteFrame::getTexCoords(Vec2 out[4]) const {
    const int tw = texture_->getPixelsWide(), th = texture_->getPixelsHigh();
    const float x = rect_.origin.x, y = rect_.origin.y;
    const float w = rect_.size.width, h = rect_.size.height;
    auto uv = [&](float px, float py) {
        return Vec2(Texture2D::texelCoordinate(px, tw), Texture2D::texelCoordinate(py, th));
    };
    if (!rotated_) {
        out[0] = uv(x, y + h);      // bottom-left
        out[1] = uv(x + w, y + h);  // bottom-right
        out[2] = uv(x, y);          // top-left
        out[3] = uv(x + w, y);      // top-right
        return;
    }
    // Stored a quarter turn clockwise in an h-wide, w-high area: the picture's bottom-left
    // corner is the area's top-left, its top-left the area's top-right, and so on round.
    out[0] = uv(x, y);          // bottom-left
    out[1] = uv(x, y + w);      // bottom-right
    out[2] = uv(x + h, y);      // top-left
    out[3] = uv(x + h, y + w);  // top-right
}

}  // namespace engine
