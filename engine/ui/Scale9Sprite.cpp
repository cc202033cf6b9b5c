/*
 * Draws a picture as a 4 x 4 grid of points joined into nine rectangles. The sprite keeps a frame,
 * the insets and the node's content size; the grid is not cached, so draw() has getGrid() work it
 * out anew. getGrid() calls cuts() once per axis, which gives matching cut positions in the
 * picture and in the drawn size. The factories log a missing picture and leave the sprite without
 * a frame; getGrid() then returns false and draw() does nothing.
 */
#include "engine/ui/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// The three cut positions along one axis of the picture (pixels) and of the drawn size (points).
void cuts(float picture, float lowInset, float highInset, float drawn, float pic[4], float out[4]) {
    // The low inset wins when both do not fit: insets 20 and 20 on a picture of 30 become 20 and
    // 10, so the cuts do not cross.
    float low = std::clamp(lowInset, 0.0f, picture);
    float high = std::clamp(highInset, 0.0f, picture - low);
    pic[0] = 0, pic[1] = low, pic[2] = picture - high, pic[3] = picture;
    // Corners shrink together when the drawn size cannot hold both.
    float shrink = low + high > drawn && low + high > 0 ? drawn / (low + high) : 1.0f;
    // Insets 10 and 10 drawn at 15 shrink by 0.75 and give 0, 7.5, 7.5, 15: the middle part gets
    // no width, while the picture cuts stay as they were.
    out[0] = 0, out[1] = low * shrink, out[2] = drawn - high * shrink, out[3] = drawn;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite;
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    Scale9Sprite* s = create();
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("Scale9Sprite: no picture \"%s\"; the sprite stays empty", file.c_str());
        return s;
    }
    s->setSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())));
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, float left, float top, float right,
                                   float bottom) {
    Scale9Sprite* s = create(file);
    s->setInsets(left, top, right, bottom);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Scale9Sprite* s = create();
    if (frame)
        s->setSpriteFrame(frame);
    else
        log("Scale9Sprite: null sprite frame; the sprite stays empty");
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    // The cache logs a missing name.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Scale9Sprite::setSpriteFrame: null frame ignored");
        return;
    }
    // Must be worked out before frame_ changes, as getOriginalSize() reads it. A 30 x 30 sprite
    // showing a 30 x 30 picture takes the new picture's size; one stretched to 100 x 30 keeps its
    // own.
    bool followPicture = !frame_ || getContentSize() == getOriginalSize();
    frame_ = frame;
    if (followPicture) setContentSize(getOriginalSize());
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getRect().size : Size();
}

void Scale9Sprite::setInsets(float left, float top, float right, float bottom) {
    insetsSet_ = true;
    // Only negatives are dealt with here. The upper limit depends on the picture and is applied in
    // cuts(), so insets can be set before a frame and outlast a change of frame.
    left_ = std::max(0.0f, left);
    top_ = std::max(0.0f, top);
    right_ = std::max(0.0f, right);
    bottom_ = std::max(0.0f, bottom);
}

float Scale9Sprite::getInsetLeft() const {
    // The default third follows the current picture: a width of 30 gives 10, and a frame of
    // another width gives another value.
    return insetsSet_ ? left_ : getOriginalSize().width / 3;
}
float Scale9Sprite::getInsetRight() const {
    return insetsSet_ ? right_ : getOriginalSize().width / 3;
}
float Scale9Sprite::getInsetTop() const {
    return insetsSet_ ? top_ : getOriginalSize().height / 3;
}
float Scale9Sprite::getInsetBottom() const {
    return insetsSet_ ? bottom_ : getOriginalSize().height / 3;
}

bool Scale9Sprite::getGrid(Vec2 positions[16], Vec2 texCoords[16]) const {
    if (!frame_) return false;
    const Size picture = getOriginalSize();
    // Guards the divisions by the picture's width and height below.
    if (picture.width <= 0 || picture.height <= 0) return false;
    const Size drawn = getContentSize();
    float picX[4], outX[4], picY[4], outY[4];
    cuts(picture.width, getInsetLeft(), getInsetRight(), drawn.width, picX, outX);
    // Rows run from the bottom up, so the bottom inset is the low one.
    cuts(picture.height, getInsetBottom(), getInsetTop(), drawn.height, picY, outY);
    // The frame's corner texture coordinates (rotation undone) span the picture; a point of the
    // picture maps onto them bilinearly, which is exact for a rectangle turned a quarter turn.
    Vec2 corner[4];
    frame_->getTexCoords(corner);  // bottom-left, bottom-right, top-left, top-right
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int i = row * 4 + col;
            positions[i] = Vec2(outX[col], outY[row]);
            float u = picX[col] / picture.width, v = picY[row] / picture.height;
            texCoords[i] = corner[0] + (corner[1] - corner[0]) * u + (corner[2] - corner[0]) * v;
        }
    return true;
}

void Scale9Sprite::draw(Renderer* renderer, const DrawState& state) {
    Vec2 positions[16], texCoords[16];
    if (!renderer || state.opacity == 0 || !getGrid(positions, texCoords)) return;
    const Color4B color(state.color, state.opacity);
    Vertex vertices[16];
    for (int i = 0; i < 16; ++i)
        vertices[i] = Vertex{state.transform.apply(positions[i]), texCoords[i], color};
    uint16_t indices[54];
    size_t n = 0;
    for (uint16_t row = 0; row < 3; ++row)
        for (uint16_t col = 0; col < 3; ++col) {
            // The cell's corners by index, the next row being four points on: the centre cell (row
            // 1, col 1) has 5, 6, 9 and 10, giving the triangles 5 6 9 and 9 6 10.
            const uint16_t bl = static_cast<uint16_t>(row * 4 + col);
            const uint16_t br = bl + 1, tl = bl + 4, tr = bl + 5;
            for (uint16_t v : {bl, br, tl, tl, br, tr})
                indices[n++] = v;
        }
    renderer->drawTriangles(frame_->getTexture(), vertices, 16, indices, n, BlendMode::Alpha);
}

}  // namespace engine
