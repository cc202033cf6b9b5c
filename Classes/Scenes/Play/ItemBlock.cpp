/*
 * Makes the coin, phase and time blocks, choosing each picture by its code.
 */
#include "Scenes/Play/ItemBlock.h"

namespace {

/// Pictures by code: coin, phase, time.
constexpr const char* kItemFrames[kBlockCodeCount] = {"block_coin.png", "block_phase_1.png",
                                                      "block_time.png"};

}  // namespace

ItemBlock* ItemBlock::create(int code) {
    auto* block = new ItemBlock(code);
    block->autorelease();
    return block;
}

ItemBlock::ItemBlock(int code) : code_(code) {
    SetBlockType(BLOCK_ITEM);
    Init(FrameName(code));
}

const char* ItemBlock::FrameName(int code) {
    // The bounds check comes before the lookup: 2 gives "block_time.png", while -1 or 3 gives
    // null.
    return code >= 0 && code < kBlockCodeCount ? kItemFrames[code] : nullptr;
}

void ItemBlock::AddMaskSprite() {
    AddMaskSpriteWithFrame("block_white_box.png");
}
