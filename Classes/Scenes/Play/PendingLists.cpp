/*
 * Keeps the waiting block work consistent through linear scans that compare addresses and never
 * dereference a block. Erasing a merge frees its record, while erasing a block entry only drops a
 * pointer.
 */
#include "Scenes/Play/PendingLists.h"

#include <algorithm>

namespace {

// Drops duplicates too and keeps the order of the rest: erasing B from A, B, C, B leaves A, C.
void EraseAll(std::vector<Block*>& list, const Block* block) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [block](const Block* entry) { return entry == block; }),
               list.end());
}

}  // namespace

PendingLists::PendingLists() {
    merges.reserve(kRoom);
    removals.reserve(kRoom);
    destructions.reserve(kRoom);
    insertions.reserve(kRoom);
    requests.reserve(kRoom);
}

bool PendingLists::HasMerge(const BlockUpgradeInfo* merge) const {
    return std::any_of(merges.begin(), merges.end(),
                       [merge](const auto& pending) { return pending.get() == merge; });
}

void PendingLists::EraseMerge(const BlockUpgradeInfo* merge) {
    auto it = std::find_if(merges.begin(), merges.end(),
                           [merge](const auto& pending) { return pending.get() == merge; });
    // The record dies here, so the caller's `merge` pointer dangles afterwards.
    if (it != merges.end()) merges.erase(it);
}

void PendingLists::QueueWantedBlocks() {
    if (coinBlockWanted) requests.push_back({BLOCK_ITEM, kItemCodeCoin});
    if (timeBlockWanted) requests.push_back({BLOCK_ITEM, kItemCodeTime});
    if (phaseBlockWanted) requests.push_back({BLOCK_ITEM, kItemCodePhase});
    // Clearing the wishes makes each one yield a single request, even if this runs again.
    coinBlockWanted = timeBlockWanted = phaseBlockWanted = false;
}

bool PendingLists::IsRemovalPending(const Block* block) const {
    return std::find(removals.begin(), removals.end(), block) != removals.end();
}

bool PendingLists::IsDestructionPending(const Block* block) const {
    return std::find(destructions.begin(), destructions.end(), block) != destructions.end();
}

void PendingLists::Forget(const Block* block) {
    EraseAll(removals, block);
    EraseAll(destructions, block);
    // A merge stays pending even when its last block goes, and every holder of the shared block
    // list sees the change.
    for (auto& merge : merges)
        if (merge->blocks) EraseAll(*merge->blocks, block);
}

void PendingLists::Clear() {
    merges.clear();
    removals.clear();
    destructions.clear();
    insertions.clear();
    requests.clear();
    coinBlockWanted = timeBlockWanted = phaseBlockWanted = false;
}
