/*
 * Turns a sprite frame into a textured quad in node space and hands it to the renderer. The
 * factories start from an empty sprite and give it a frame; a plain texture is first wrapped in a
 * frame over the whole image or a given rectangle. Changing the frame or a flip rebuilds the
 * stored corners and texture coordinates through updateQuad, so drawing only has to transform and
 * colour them.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Skips a null frame instead of passing it on, so that setDisplayFrame does not log a second
// message after a factory has reported the failure.
Sprite* withFrame(Sprite* sprite, SpriteFrame* frame) {
    if (sprite && frame) sprite->setDisplayFrame(frame);
    return sprite;
}

SpriteFrame* wholeFrameOf(Texture2D* texture) {
    if (!texture) return nullptr;
    return SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
}

}  // namespace

Sprite* Sprite::create() {
    auto* s = new Sprite;
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) log("Sprite: no picture for %s; the sprite stays empty", file.c_str());
    return withFrame(create(), wholeFrameOf(texture));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) log("Sprite: no picture for %s; the sprite stays empty", file.c_str());
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return withFrame(create(), wholeFrameOf(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return withFrame(create(), texture ? SpriteFrame::create(texture, rect) : nullptr);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) log("Sprite: null frame; the sprite stays empty");
    return withFrame(create(), frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return withFrame(create(), SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: null display frame ignored");
        return;
    }
    frame_ = frame;
    setContentSize(frame->getOriginalSize());
    updateQuad();
}

void Sprite::setDisplayFrameWithName(const std::string& name) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name))
        setDisplayFrame(f);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: null texture ignored");
        return;
    }
    // A new frame replaces the old one along with its trim and offset, while flips and blend mode
    // stay as they were.
    setDisplayFrame(wholeFrameOf(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    if (Texture2D* texture = getTexture()) setDisplayFrame(SpriteFrame::create(texture, rect));
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    updateQuad();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    updateQuad();
}

void Sprite::updateQuad() {
    // A flip set on an empty sprite is only remembered; it takes effect here once a frame arrives.
    if (!frame_) return;
    // The trimmed picture sits in the source rectangle with its centre moved by the offset.
    const Size& source = frame_->getOriginalSize();
    const Size& shown = frame_->getRect().size;
    float x0 = (source.width - shown.width) / 2 + frame_->getOffset().x;
    float y0 = (source.height - shown.height) / 2 + frame_->getOffset().y;
    // Mirrors the trimmed picture's place inside the source. With source width 100, shown width 60
    // and offset 5, x0 is 25; flipped it becomes 100 - 25 - 60 = 15.
    if (flipX_) x0 = source.width - x0 - shown.width;
    if (flipY_) y0 = source.height - y0 - shown.height;
    const float x1 = x0 + shown.width, y1 = y0 + shown.height;
    positions_[0] = Vec2(x0, y0);
    positions_[1] = Vec2(x1, y0);
    positions_[2] = Vec2(x0, y1);
    positions_[3] = Vec2(x1, y1);
    frame_->getTexCoords(texCoords_);
    // The corners keep their order and the texture coordinates trade places instead. ProgressTimer
    // relies on this when it clips between positions 0 and 3. Both flips together exchange 0 with
    // 3 and 1 with 2, a half turn.
    if (flipX_) {
        std::swap(texCoords_[0], texCoords_[1]);
        std::swap(texCoords_[2], texCoords_[3]);
    }
    if (flipY_) {
        std::swap(texCoords_[0], texCoords_[2]);
        std::swap(texCoords_[1], texCoords_[3]);
    }
}

bool Sprite::getLocalQuad(Vec2 positions[4], Vec2 texCoords[4]) const {
    if (!frame_) return false;
    for (int i = 0; i < 4; ++i) {
        positions[i] = positions_[i];
        texCoords[i] = texCoords_[i];
    }
    return true;
}

bool Sprite::makeQuad(const DrawState& state, Vertex out[4]) const {
    if (!frame_) return false;
    const Color4B color(state.color, state.opacity);
    for (int i = 0; i < 4; ++i)
        out[i] = Vertex{state.transform.apply(positions_[i]), texCoords_[i], color};
    return true;
}

void Sprite::draw(Renderer* renderer, const DrawState& state) {
    Vertex quad[4];
    // makeQuad must come before the use of frame_ below: it returns false when there is no frame.
    if (renderer && state.opacity > 0 && makeQuad(state, quad))
        renderer->drawQuad(frame_->getTexture(), quad, blend_);
}

}  // namespace engine
