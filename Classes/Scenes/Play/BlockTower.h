#pragma once

#include <boost/function.hpp>
#include <vector>

#include "Scenes/Play/BlockTypes.h"

class Block;

/// The ordered list of the blocks in play, from the bottom of the column (index 0) to the top,
/// and the neighbourhood tests the throw, merge and timer logic use. The tower does not own the
/// blocks (the play screen does); it owns only its list.
class BlockTower {
public:
    /// The play screen's message callback: (message, argument).
    using Callback = boost::function<void(int, void*)>;

    /// The tower's full virtual size (blocks), and the room its list reserves.
    static constexpr int kFullSize = 14;

    BlockTower();
    /// Frees the list, not the blocks.
    virtual ~BlockTower();

    /// The list, bottom first (the play screen reads it, inserts into it and removes from it).
    std::vector<Block*>& GetTower() { return tower_; }
    const std::vector<Block*>& GetTower() const { return tower_; }

    /// The tower index of `block`, or -1 when it is not in the tower.
    int IndexOf(const Block* block) const;
    /// The block at `index`, or null outside the tower.
    Block* BlockAt(int index) const;
    /// Takes `block` out of the list; false when it was not in it.
    bool Remove(const Block* block);

    /// The block below `block`, or null for the bottom block or a block not in the tower.
    Block* PriorBlock(Block* block) const;
    /// The block above `block`, or null for the top block or a block not in the tower.
    Block* NextBlock(Block* block) const;
    /// True when there is a block above `block` and their state rectangles intersect.
    bool IsNextBlockContacted(Block* block) const;
    /// True when there is a block below `block` and their state rectangles intersect.
    bool IsPriorBlockContacted(Block* block) const;
    /// True when `block` is in the tower and has moved sideways clear of both neighbours (a
    /// missing neighbour counts as cleared).
    bool IsInThrowRegion(Block* block) const;

    /// The animal push: every colour block of `color` gets the velocity (force - force / 14 * n,
    /// 0) m/s, n counting the blocks below it; other blocks are not touched.
    void ApplyForceToColorBlocks(BlockColor color, float force);

    /// The number of blocks, a diamond (upgrade level 4) counting as 3.
    int GetVirtualSize() const;

    /// Resumes (`active`) or stops the fuse of every bomb in the tower.
    void BomActive(bool active);
    /// `ms` of time away from the game burn no running fuse of a bomb in the tower.
    void ExcludeBombTime(unsigned ms);

    /// Stores the play screen's callback; the tower itself never calls it.
    void RegisterCallback(Callback callback) { callback_ = std::move(callback); }

private:
    std::vector<Block*> tower_;  // not owned
    Callback callback_;
};
