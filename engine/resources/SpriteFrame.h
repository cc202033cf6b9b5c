#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

/// One picture of a sprite sheet: where its pixels lie in the sheet's texture and how it sits in
/// the untrimmed source image. All values are in texture pixels (one pixel per design point).
class SpriteFrame : public Ref {
public:
    /// A frame of `texture` (retained). `rect` is the frame's pixels in the texture, top-left
    /// origin, with the size as shown; when `rotated` the pixels are stored a quarter turn
    /// clockwise in a `rect.height` x `rect.width` area at `rect.origin`. `offset` is the trimmed
    /// picture's centre from the source image's centre (y up); `originalSize` the source size.
    /// Returns an autoreleased frame, or null (logged) for a null texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    /// A frame showing `rect` of `texture` as it is (no trim, no rotation).
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    /// The frame's pixels in the texture, top-left origin, size as shown.
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    /// Trimmed centre minus source centre, pixels, y up.
    const Vec2& getOffset() const { return offset_; }
    /// The untrimmed source size: the content size of a sprite showing this frame.
    const Size& getOriginalSize() const { return originalSize_; }

    /// Texture coordinates (0..1, v down) of the shown picture's corners in the order
    /// bottom-left, bottom-right, top-left, top-right, with rotation undone.
    void getTexCoords(Vec2 out[4]) const;

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
