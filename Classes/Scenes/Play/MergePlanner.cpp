#include "Scenes/Play/MergePlanner.h"

#include <algorithm>
#include <memory>

#include "Scenes/Play/BlockKinds.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/BombBlock.h"

namespace {

// A run needs this many blocks of its kind.
constexpr int kMinRun = 3;
// The diamond: the highest level, never part of an upgrade run; also the cap of a merge's level.
constexpr int kDiamondLevel = kUpgradeLevelDiamond;
// The record's obstruction code when the run is not made of obstructions alone.
constexpr int kNoObstructionCode = 3;
// Seconds the blocks of a planned merge blink.
constexpr float kBlinkSeconds = 1.0f;
// The index of the top block of a full tower.
constexpr int kTopIndex = BlockTower::kFullSize - 1;

// True when a colour block stands at `index` or above it.
bool HasColorBlockFrom(const std::vector<Block*>& tower, size_t index) {
    return std::any_of(tower.begin() + static_cast<std::ptrdiff_t>(index), tower.end(),
                       IsColorBlock);
}

// A colour run: colour blocks of one colour, with the jokers among them. Upgrade blocks are
// skipped like upgrading blocks, so they neither join nor break a colour run.
bool FindColorRun(const std::vector<Block*>& tower, std::vector<Block*>& run) {
    BlockColor runColor = COLOR_NONE;
    int count = 0;  // colour blocks in the run
    for (size_t i = 0; i < tower.size(); ++i) {
        Block* block = tower[i];
        if (block->GetIsUpgrading() || IsUpgradeBlock(block)) continue;
        if (run.empty()) {
            run.push_back(block);
            if (IsColorBlock(block)) {
                runColor = ColorOf(block);
                count = 1;
            }
        } else if (IsColorBlock(block) && ColorOf(block) == runColor) {
            run.push_back(block);
            ++count;
        } else if (IsColorBlock(block)) {
            if (count >= kMinRun) return true;
            // A joker directly below the new colour starts the new run with it.
            Block* last = run.back();
            run.clear();
            if (!IsColorBlock(last)) run.push_back(last);
            run.push_back(block);
            runColor = ColorOf(block);
            count = 1;
        } else {
            run.push_back(block);
            bool top = i + 1 == tower.size();
            if (count >= kMinRun && (top || !HasColorBlockFrom(tower, i))) return true;
        }
    }
    return count >= kMinRun;
}

// An upgrade run: upgrade blocks of one level below the diamond, with the jokers among them.
// Colour blocks break an upgrade run.
bool FindUpgradeRun(const std::vector<Block*>& tower, std::vector<Block*>& run) {
    int runLevel = -1;
    int count = 0;  // upgrade blocks in the run
    for (size_t i = 0; i < tower.size(); ++i) {
        Block* block = tower[i];
        if (block->GetIsUpgrading()) continue;
        int level = block->GetUpgradeLevel();
        if (run.empty() && !IsColorBlock(block) && level < kDiamondLevel) {
            // Jokers have level 0 and may start the list.
            run.push_back(block);
            if (IsUpgradeBlock(block)) {
                count = 1;
                runLevel = level;
            }
            continue;
        }
        if (IsUpgradeBlock(block) && level == runLevel && level < kDiamondLevel) {
            run.push_back(block);
            ++count;
            continue;
        }
        if (IsUpgradeBlock(block)) {
            if (count >= kMinRun) return true;
            if (!run.empty()) {
                Block* last = run.back();
                run.clear();
                if (!IsUpgradeBlock(last)) run.push_back(last);
            }
            count = 0;
            if (level < kDiamondLevel) {
                run.push_back(block);
                count = 1;
            }
            runLevel = level;
            continue;
        }
        // A joker or a colour block: up the tower from here, the first colour block ends the
        // run (or the list), the first upgrade block lets it go on.
        if (!IsColorBlock(block)) run.push_back(block);
        for (size_t j = i; j < tower.size(); ++j) {
            if (IsColorBlock(tower[j])) {
                if (count >= kMinRun) return true;
                run.clear();
                count = 0;
                break;
            }
            if (IsUpgradeBlock(tower[j])) break;
        }
        if (i + 1 == tower.size() && count >= kMinRun) return true;
    }
    return count >= kMinRun;
}

}  // namespace

MergePlanner::MergePlanner(const BlockTower& tower, PendingLists& pending)
    : tower_(tower), pending_(pending) {}

bool MergePlanner::FindRun(BlockType type, const std::vector<Block*>& tower,
                           std::vector<Block*>& run) {
    return type == BLOCK_UPGRADE ? FindUpgradeRun(tower, run) : FindColorRun(tower, run);
}

MergePlanner::Plan MergePlanner::PlanMerge(BlockType type) {
    auto blocks = std::make_shared<std::vector<Block*>>();
    blocks->reserve(PendingLists::kRoom);
    bool found = FindRun(type, tower_.GetTower(), *blocks);

    // A run that reaches over the first pending merge's first block waits for that merge: z-orders
    // are tower index + 6 as of the last insertion.
    if (found && !pending_.merges.empty()) {
        const BlockUpgradeInfo& first = *pending_.merges.front();
        if (first.blocks && !first.blocks->empty()) {
            int z0 = first.blocks->front()->getZOrder();
            if (blocks->front()->getZOrder() <= z0 && z0 <= blocks->back()->getZOrder())
                found = false;
        }
    }
    if (!found || blocks->empty()) return {};

    const std::vector<Block*>& tower = tower_.GetTower();
    const int size = static_cast<int>(tower.size());
    const int first = tower_.IndexOf(blocks->front());
    const int last = tower_.IndexOf(blocks->back());

    auto record = std::make_unique<BlockUpgradeInfo>();
    record->level = 0;
    record->color = COLOR_NONE;
    record->obstructionCode = kNoObstructionCode;
    record->damaged = false;
    int damaged = 0;
    size_t obstructions = 0;
    for (const Block* block : *blocks) {
        if (IsColorBlock(block)) {
            if (IsDamagedBlock(block)) {
                ++damaged;
                record->damaged = true;
            }
            record->color = ColorOf(block);
        } else if (IsUpgradeBlock(block)) {
            record->level = block->GetUpgradeLevel();
        } else if (block->GetBlockType() == BLOCK_OBSTRUCTION) {
            ++obstructions;
        }
    }
    if (obstructions == blocks->size())
        record->obstructionCode = ObstructionCodeOf(blocks->front());

    // Each damaged block swallows one more block below and one more above the run.
    for (int i = 1; i <= damaged; ++i) {
        for (int index : {first - i, last + i}) {
            if (index < 0 || index >= size) continue;
            Block* block = tower[static_cast<size_t>(index)];
            int level = block->GetUpgradeLevel();
            if (block->GetIsUpgrading() || level >= kDiamondLevel) continue;
            blocks->push_back(block);
            if (level > 0) record->level = std::min(record->level + level, kDiamondLevel);
        }
    }

    // Every block of the stretch must rest on the next one: a run still falling together waits.
    int from = std::max(first - damaged, 0);
    int to = std::min(last + damaged, size - 1);
    for (int k = from; k < to; ++k)
        if (!tower_.IsNextBlockContacted(tower[static_cast<size_t>(k)])) return {};

    record->type = type;
    record->blinkTime = kBlinkSeconds;
    for (Block* block : *blocks) {
        block->SetIsUpgrading(true);
        if (block->GetBlockType() == BLOCK_BOMB) static_cast<BombBlock*>(block)->StopBombTimer();
    }
    record->blocks = blocks;
    Plan plan;
    plan.merge = record.get();
    plan.damaged = damaged;
    pending_.merges.push_back(std::move(record));
    return plan;
}

bool MergePlanner::Matches(const BlockUpgradeInfo& merge, const Block* block) const {
    if (block == nullptr || block->GetIsUpgrading()) return false;
    if (IsUpgradeBlock(block) && block->GetUpgradeLevel() == merge.level) return true;
    if (IsColorBlock(block) && ColorOf(block) == merge.color) return true;
    return merge.obstructionCode != kNoObstructionCode &&
           ObstructionCodeOf(block) == merge.obstructionCode;
}

bool MergePlanner::GiveWayToLongerRun(BlockUpgradeInfo* merge) {
    if (merge->damaged || !merge->blocks || merge->blocks->empty()) return false;
    const std::vector<Block*>& run = *merge->blocks;
    const int size = static_cast<int>(tower_.GetTower().size());
    const int first = tower_.IndexOf(run.front());
    const int last = tower_.IndexOf(run.back());
    if (first < 0 || last < 0) return false;

    Block* below = tower_.BlockAt(first - 1);
    bool belowMatches = Matches(*merge, below);
    int start = belowMatches ? first - 1 : first;
    int end = last;
    if (size - 1 - last >= 2) {
        Block* above = tower_.BlockAt(last + 1);
        if (above->GetIsUpgrading() || !(Matches(*merge, above) || belowMatches)) return false;
        end = std::min(last + 1, kTopIndex);
    } else if (!belowMatches) {
        return false;
    }
    for (int k = start; k <= end; ++k)
        if (!tower_.IsNextBlockContacted(tower_.BlockAt(k))) return false;

    // A longer run is about to form: this merge gives way, and so does a merge of the same colour
    // or level right next to it, so that the next search finds the whole run.
    BlockUpgradeInfo* second = nullptr;
    for (const auto& pending : pending_.merges)
        if (pending.get() != merge) {
            second = pending.get();
            break;
        }
    if (second != nullptr && second->blocks && !second->blocks->empty()) {
        bool secondLower = tower_.IndexOf(second->blocks->front()) < first;
        bool adjacent = secondLower ? below == second->blocks->back()
                                    : tower_.BlockAt(last + 1) == second->blocks->front();
        if (adjacent && (second->color == merge->color || second->level == merge->level))
            Release(second);
    }
    Release(merge);
    blinkDelay_ = kCancelledBlinkDelay;
    return true;
}

void MergePlanner::Release(BlockUpgradeInfo* merge) {
    // A bomb's fuse stays stopped: the tower resumes every bomb together.
    if (merge->blocks) {
        for (Block* block : *merge->blocks) {
            block->SetIsUpgrading(false);
            block->RemoveMaskSprite();
        }
    }
    pending_.EraseMerge(merge);
}
