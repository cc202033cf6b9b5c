#pragma once

#include <vector>

#include "Scenes/Play/BlockTypes.h"
#include "Scenes/Play/PendingLists.h"

class Block;
class BlockTower;

/// The merge search of the play screen: finds runs in the tower, plans merges into the pending
/// merges, and gives a planned merge up when a longer run is about to form. It holds no node:
/// it reads the tower and writes the pending lists it was made with (both outlive it), and
/// the play screen carries out the blink, the alignment and the merge itself.
///
/// A run is either a colour run (colour blocks of one colour) or an upgrade run (upgrade blocks
/// of one level below the diamond). Item, obstruction and bomb blocks are jokers: they join
/// either kind of run they stand in. Blocks of a pending merge are upgrading and invisible to the
/// search: they neither join nor break a run.
class MergePlanner {
public:
    /// The wait between a merge's blink and the tower's alignment (seconds), normally and after a
    /// merge gave way to a longer run.
    static constexpr float kBlinkDelay = 0.5f;
    static constexpr float kCancelledBlinkDelay = 0.2f;

    /// A planned merge: the new pending merge (owned by the pending lists), or null when no
    /// merge was planned, and the number of damaged colour blocks in its run.
    struct Plan {
        BlockUpgradeInfo* merge = nullptr;
        int damaged = 0;
    };

    MergePlanner(const BlockTower& tower, PendingLists& pending);

    /// The run finder: walks `tower` from the bottom and fills the empty `run` with the first run
    /// of `type` (BLOCK_COLOR or BLOCK_UPGRADE) it finds; true when one was found (at least
    /// three blocks of the kind). `run` may hold a partial run when none was found.
    static bool FindRun(BlockType type, const std::vector<Block*>& tower, std::vector<Block*>& run);

    /// Plans at most one merge of `type`: a run that reaches over the first pending merge's first
    /// block waits for that merge; each damaged block swallows one more block below and above
    /// the run; every block of the stretch must rest on the next one. A planned merge's blocks are
    /// marked upgrading and their bombs' fuses stop; it joins the pending merges.
    Plan PlanMerge(BlockType type);

    /// The cancel check before `merge` is carried out: true when a block of the run's kind is
    /// about to join it at either end, in which case the merge (and a pending merge of the same
    /// colour or level right next to it) is given up, its blocks back to normal, so that the next
    /// search finds the longer run; the blink delay then drops to `kCancelledBlinkDelay`. False,
    /// and nothing changes, when the merge is to go ahead. A damaged run never gives way.
    bool GiveWayToLongerRun(BlockUpgradeInfo* merge);

    /// The wait before the next alignment (seconds).
    float GetBlinkDelay() const { return blinkDelay_; }
    /// A merge went ahead (or a game starts): the next one waits the usual `kBlinkDelay`.
    void ResetBlinkDelay() { blinkDelay_ = kBlinkDelay; }

private:
    bool Matches(const BlockUpgradeInfo& merge, const Block* block) const;
    void Release(BlockUpgradeInfo* merge);

    const BlockTower& tower_;
    PendingLists& pending_;
    float blinkDelay_ = kBlinkDelay;
};
