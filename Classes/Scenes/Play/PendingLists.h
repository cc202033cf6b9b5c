#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Scenes/Play/BlockTypes.h"
#include "engine/base/Geometry.h"

class Block;

/// One planned merge, waiting for the tower alignment (`PlayLayer::BlockUpgradeInfo`). Owned by
/// the pending merges.
struct BlockUpgradeInfo {
    BlockType type = BLOCK_COLOR;   ///< BLOCK_COLOR for a colour run, BLOCK_UPGRADE for levels
    int level = 0;                  ///< the run's upgrade level (0 for a colour run), at most 4
    BlockColor color = COLOR_NONE;  ///< colour of the run's last colour block, or COLOR_NONE
    float blinkTime = 1.0f;         ///< seconds the blocks blink before the merge
    int obstructionCode = 3;        ///< the first block's code when all are obstructions, else 3
    bool damaged = false;           ///< the run holds a damaged colour block
    /// The blocks that merge, in the order found (not owned: the play screen owns blocks).
    std::shared_ptr<std::vector<Block*>> blocks;
};

/// A request to create one block where a merged block stood (`PlayLayer::AddUpgradeBlockInfo`).
struct AddUpgradeBlockInfo {
    BlockType type = BLOCK_UPGRADE;  ///< BLOCK_UPGRADE or BLOCK_OBSTRUCTION
    int code = 0;                    ///< the upgrade level, or the obstruction code
    int towerIndex = 0;              ///< where the new block goes into the tower
    engine::Vec2 position;           ///< where it is placed (design points)
    int zOrder = 0;                  ///< the z-order of the block it replaces
};

/// A queued block request of the generator (`PlayLayer::BlockAddInfo`).
struct BlockAddInfo {
    BlockType type = BLOCK_COLOR;
    int code = 0;  ///< the colour block's code, the item's or the obstruction's code
};

/// The play screen's pending work on blocks. Contact messages arrive inside the physics step and
/// merges end in the middle of an update, so no block or body may come or go there: what they ask
/// for waits here. Removals, destructions and insertions are carried out at the next play update,
/// in that order, each list from its front; block requests and the wanted extra blocks go into the
/// next generation step; planned merges wait for the tower's alignment, first first.
///
/// No entry may outlive the block it names: `Forget` takes a block out of every list and merge
/// when it leaves play, and `Clear` ends them all with the game. Plain data; the screen owns the
/// blocks, the lists only point at them.
struct PendingLists {
    /// The room every list reserves (the tower's full size).
    static constexpr size_t kRoom = 14;

    PendingLists();

    /// Planned merges, first first (owned).
    std::vector<std::unique_ptr<BlockUpgradeInfo>> merges;
    /// Blocks that reached a wall: removed (and fed) at the next play update.
    std::vector<Block*> removals;
    /// Blocks a merge consumed (or one destroyed inside the physics step): destroyed at the next
    /// play update, after the removals.
    std::vector<Block*> destructions;
    /// Blocks a merge creates: inserted at the next play update, after the destructions.
    std::vector<AddUpgradeBlockInfo> insertions;
    /// The generator's queued block requests, first first.
    std::vector<BlockAddInfo> requests;
    /// Extra blocks the next generation step is to bring: a coin block (a long colour merge), a
    /// time block (every fourth combo), a phase block (every fourth full animal).
    bool coinBlockWanted = false;
    bool timeBlockWanted = false;
    bool phaseBlockWanted = false;

    /// True while `merge` is one of the pending merges.
    bool HasMerge(const BlockUpgradeInfo* merge) const;
    /// Takes `merge` out of the pending merges and deletes it; nothing when it is not pending.
    void EraseMerge(const BlockUpgradeInfo* merge);
    /// Appends the wanted extra blocks to the requests (coin, time, phase: item codes 0, 2 and 1)
    /// and clears the wishes.
    void QueueWantedBlocks();
    /// True while `block` waits for its removal.
    bool IsRemovalPending(const Block* block) const;
    /// True while `block` waits for its destruction.
    bool IsDestructionPending(const Block* block) const;
    /// Takes `block` out of the removals, the destructions and every pending merge's blocks.
    void Forget(const Block* block);
    /// Empties every list (deleting the merge records) and clears the wishes: the game is over.
    void Clear();
};
