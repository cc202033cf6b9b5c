/*
 * Builds the blocks of levels 1 to 4, where the level chooses both the picture at construction and
 * the mask sprite shown later.
 */
#include "Scenes/Play/UpgradeBlock.h"

namespace {

/// Pictures by level 1 to 4: bronze, silver, gold, diamond.
constexpr const char* kUpgradeFrames[kUpgradeLevelDiamond] = {
    "block_bronze.png", "block_silver.png", "block_gold.png", "block_diamond.png"};

}  // namespace

UpgradeBlock* UpgradeBlock::create(int level) {
    auto* block = new UpgradeBlock(level);
    block->autorelease();
    return block;
}

UpgradeBlock::UpgradeBlock(int level) {
    SetBlockType(BLOCK_UPGRADE);
    Init(FrameName(level));
    SetUpgradeLevel(level);
}

const char* UpgradeBlock::FrameName(int level) {
    // The range test guards the array: level 1 reads entry 0 and level 4 entry 3, while 0 or 5
    // yields null without touching it.
    return level >= kUpgradeLevelBronze && level <= kUpgradeLevelDiamond ? kUpgradeFrames[level - 1]
                                                                         : nullptr;
}

void UpgradeBlock::AddMaskSprite() {
    AddMaskSpriteWithFrame(GetUpgradeLevel() == kUpgradeLevelDiamond ? "block_white_diamond.png"
                                                                     : "block_white_doughnut.png");
}
