#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

/// A picture stretched to any size without stretching its border: the insets cut it into nine
/// parts; the corners keep their size, the edges stretch along their length and the centre both
/// ways. The node's content size is the size drawn (the "preferred size"); it starts as the
/// picture's own size. When the content size is smaller than two opposite insets together, those
/// corners shrink proportionally. Colour and opacity tint it; its anchor point is the centre.
///
/// A missing file or frame is logged and the sprite draws nothing.
class Scale9Sprite : public Node {
public:
    /// An empty nine-slice sprite.
    static Scale9Sprite* create();
    /// The whole image of an asset file, with the default insets.
    static Scale9Sprite* create(const std::string& file);
    /// `insets`: left, top, right, bottom, in pixels of the picture.
    static Scale9Sprite* create(const std::string& file, float left, float top, float right,
                                float bottom);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;

    /// Shows `frame` (retained); the content size becomes its size when it was still the old
    /// picture's. Null is logged and ignored.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The picture's own size in points (0 x 0 when empty).
    Size getOriginalSize() const;

    /// The border widths in pixels of the picture, clamped to fit it. Until set, each is a third
    /// of the picture's width or height.
    void setInsets(float left, float top, float right, float bottom);
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;

    /// The size drawn; the same as `setContentSize`.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    /// The 16 corner points of the nine parts in node space, row by row from the bottom left,
    /// and their texture coordinates. False for an empty sprite.
    bool getGrid(Vec2 positions[16], Vec2 texCoords[16]) const;

    void draw(Renderer* renderer, const DrawState& state) override;

protected:
    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    bool insetsSet_ = false;
    float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // pixels, as given
};

}  // namespace engine
