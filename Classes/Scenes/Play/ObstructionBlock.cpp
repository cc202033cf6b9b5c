/*
 * Turns an obstruction code into a picture name and hands it to the base block once, at
 * construction; the code itself is stored unchecked.
 */
#include "Scenes/Play/ObstructionBlock.h"

namespace {

/// Pictures by code: plain, two-stage second stage, two-stage first stage.
constexpr const char* kObstructionFrames[kBlockCodeCount] = {
    "block_anti01.png", "block_anti02_2.png", "block_anti02_1.png"};

}  // namespace

ObstructionBlock* ObstructionBlock::create(int code) {
    auto* block = new ObstructionBlock(code);
    block->autorelease();
    return block;
}

ObstructionBlock::ObstructionBlock(int code) : code_(code) {
    SetBlockType(BLOCK_OBSTRUCTION);
    Init(FrameName(code));
}

// The bounds test runs before the table read, so code -1 gives null, not a read outside the array.
const char* ObstructionBlock::FrameName(int code) {
    return code >= 0 && code < kBlockCodeCount ? kObstructionFrames[code] : nullptr;
}

void ObstructionBlock::AddMaskSprite() {
    AddMaskSpriteWithFrame("block_white_box.png");
}
