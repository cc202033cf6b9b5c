/*
 * Builds a tower block whose picture follows its colour, and lays a crack over that picture when
 * the damaged code is set. The colour indexes two tables of frame names behind one shared range
 * check, so a value outside them yields null instead of a read past the table.
 */
#include "Scenes/Play/ColorBlock.h"

#include "engine/scene/Sprite.h"

namespace {

/// Pictures and damaged overlays by colour (blue, green, red, yellow).
constexpr const char* kColorFrames[kBlockColorCount] = {"block_blue.png", "block_green.png",
                                                        "block_red.png", "block_yellow.png"};
constexpr const char* kDamageFrames[kBlockColorCount] = {
    "block_damage_b.png", "block_damage_g.png", "block_damage_r.png", "block_damage_y.png"};

// The colours serve directly as table indices, so this check has to pass before either table is
// read.
bool IsRealColor(BlockColor color) {
    return color >= COLOR_BLUE && color <= COLOR_YELLOW;
}

}  // namespace

ColorBlock* ColorBlock::create(BlockColor color) {
    auto* block = new ColorBlock(color);
    block->autorelease();
    return block;
}

ColorBlock::ColorBlock(BlockColor color) : color_(color) {
    SetBlockType(BLOCK_COLOR);
    Init(FrameName(color));
}

const char* ColorBlock::FrameName(BlockColor color) {
    return IsRealColor(color) ? kColorFrames[color] : nullptr;
}

const char* ColorBlock::DamageFrameName(BlockColor color) {
    return IsRealColor(color) ? kDamageFrames[color] : nullptr;
}

void ColorBlock::AddMaskSprite() {
    AddMaskSpriteWithFrame("block_white_box.png");
}

void ColorBlock::SetBlockCode(int code) {
    code_ = code;
    // Any other code is only stored; an overlay added earlier stays on the picture.
    if (code != kColorCodeDamaged) return;
    const char* overlayFrame = DamageFrameName(color_);
    // A block without a picture has nothing to crack.
    if (overlayFrame == nullptr || GetSprite() == nullptr) return;
    engine::Sprite* overlay = engine::Sprite::createWithSpriteFrameName(overlayFrame);
    // With this anchor the offset (-12, -10) places the overlay's bottom-left corner, so it starts
    // outside the picture's own corner.
    overlay->setAnchorPoint(engine::Vec2(0, 0));
    overlay->setPosition(kDamageOverlayX, kDamageOverlayY);
    GetSprite()->addChild(overlay);
}
