#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// A node that shows one picture: a sprite frame of a sheet or a whole image file. Its content
/// size is the frame's untrimmed source size and its anchor point the centre. It can be flipped
/// in x and y; its opacity and colour (and those its parents pass down) tint the picture.
///
/// A sprite made from a missing file or frame logs the name and stays empty: it has no texture,
/// a zero content size and draws nothing, but is otherwise a normal node.
class Sprite : public Node {
public:
    /// An empty sprite (no picture yet).
    static Sprite* create();
    /// The whole image of an asset file, through the texture cache.
    static Sprite* create(const std::string& file);
    /// `rect` (texture pixels, top-left origin) of an asset file.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The cached frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;

    // ---- picture -------------------------------------------------------------------------------
    /// Shows `frame` (retained); the content size becomes its source size. Null is logged and
    /// ignored.
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    /// Shows the cached frame of that name; a missing name is logged and changes nothing.
    void setDisplayFrameWithName(const std::string& name);
    /// The frame shown now, or null for an empty sprite.
    SpriteFrame* displayFrame() const { return frame_.get(); }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame && frame == frame_.get(); }
    /// Shows the whole of `texture`.
    void setTexture(Texture2D* texture);
    /// The texture shown, or null for an empty sprite.
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    /// Shows `rect` (texture pixels, top-left origin) of the current texture, untrimmed.
    void setTextureRect(const Rect& rect);

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    /// Mirrors the picture left to right within the content rectangle.
    void setFlipX(bool flip);
    /// Mirrors the picture top to bottom within the content rectangle.
    void setFlipY(bool flip);

    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode blend) { blend_ = blend; }

    // ---- geometry ------------------------------------------------------------------------------
    /// The picture's corners in node space (bottom-left, bottom-right, top-left, top-right) and
    /// their texture coordinates, flips applied. False for an empty sprite.
    bool getLocalQuad(Vec2 positions[4], Vec2 texCoords[4]) const;
    /// The quad as drawn with `state` (world positions, displayed colour and opacity).
    bool makeQuad(const DrawState& state, Vertex out[4]) const;

    void draw(Renderer* renderer, const DrawState& state) override;

protected:
    Sprite() = default;

private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    // Local quad, recomputed when the frame or a flip changes.
    Vec2 positions_[4];
    Vec2 texCoords_[4];

    void updateQuad();
};

}  // namespace engine
