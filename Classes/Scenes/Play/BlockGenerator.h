#pragma once

#include <vector>

#include "Scenes/Play/BlockTypes.h"

class Block;
class BlockTower;

/// Creates new blocks, chooses the colours of plain blocks so that no three of one colour come in
/// a row, and reports the block-creation quests. Every block it makes is autoreleased: the play
/// screen keeps it alive as its child.
class BlockGenerator {
public:
    /// Generates on top of `tower` (not owned).
    explicit BlockGenerator(BlockTower* tower);
    virtual ~BlockGenerator();

    /// Nothing to set up.
    void Init() {}

    /// `count` new blocks of `type` with `code` (autoreleased, not yet in the tower), the first
    /// one lowest. The colour rule looks at the tower's top two blocks and the new ones.
    std::vector<Block*> GetBlocks(BlockType type, int code, int count);

    /// A plain or damaged colour block (`code` 0 or 1) of a colour chosen by the colour rule.
    Block* CreateBlock(int code);
    /// A coin (0), phase (1) or time (2) block; reports its creation quests.
    Block* CreateItemBlock(int code);
    /// An obstruction of `code` 0 to 2.
    Block* CreateObstructionBlock(int code);
    /// A bomb (the argument is not used).
    Block* CreateBombBlock(int unused);
    /// An upgrade block of `level` 1 to 4; reports the silver and gold quests.
    Block* CreateUpgradeBlock(int level);

private:
    BlockTower* tower_;
    std::vector<Block*> recentBlocks_;  // what the current GetBlocks call is based on (not owned)
    std::vector<int> questValues_;      // emptied by the quest system
};
