// The play screen's merges: the search for runs in the tower (once per play update), the plan
// with its damaged-block extension, the blink and the wait for the tower alignment, the check that
// gives way to a longer run about to form, and the merge itself, which only queues destructions
// and insertions for the next play update.
//
// A run is either a colour run (colour blocks of one colour) or an upgrade run (upgrade blocks of
// one level below the diamond). Item, obstruction and bomb blocks are jokers: they join either
// kind of run they stand in. Blocks of a pending merge are upgrading and invisible to the search.
#include <json/value.h>

#include <algorithm>
#include <vector>

#include "Data/QuestData.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Data/ThemeData.h"
#include "Framework/ParticleManager.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Actions.h"

namespace {

// A run needs this many blocks of its kind.
constexpr int kMinRun = 3;
// The diamond: the highest level, never part of an upgrade run; also the cap of a merge's level.
constexpr int kDiamondLevel = 4;
// The record's obstruction code when the run is not made of obstructions alone.
constexpr int kNoObstructionCode = 3;
// Seconds the blocks of a planned merge blink; the wait before the alignment starts (seconds),
// normally and after a merge gave way to a longer run.
constexpr float kBlinkSeconds = 1.0f;
constexpr float kBlinkDelay = 0.5f;
constexpr float kCancelledBlinkDelay = 0.2f;
// The index of the top block of a full tower.
constexpr int kTopIndex = PlayLayer::kTowerSize - 1;
// Colour blocks in one run: from the 5th on each wants a coin block; the 8th pays a reward
// (coins).
constexpr int kCoinBlockColours = 5;
constexpr int kRewardColours = 8;
constexpr short kRewardCoins = 25;
// Satiety each animal gets from a merge with colour blocks: its own colour, another colour.
constexpr int kMergeSatietyOwn = 100;
constexpr int kMergeSatietyOther = 10;
// A time block in a merging run adds this much game time (ms).
constexpr int kTimeBlockMergeMs = 6000;
// A colour merge of n >= 4 blocks scores (kLongRunPoints x n - kLongRunBase) x multiplier for each
// of its blocks (points).
constexpr long long kLongRunPoints = 50;
constexpr long long kLongRunBase = 150;
// Every this many combos one time block is wanted.
constexpr int kTimeBlockCombos = 4;
// Quests the merges report.
constexpr int kQuestMerge = 1;
constexpr int kQuestColourBlocks = 5;
constexpr int kQuestEightColours = 22;
constexpr int kComboQuests[] = {6, 20, 30, 37, 52, 55, 66, 43};
constexpr int kComboRewardQuest = 43;
// The damaged-block quest of a quest level: {quest level, quest}.
constexpr int kDamagedQuests[][2] = {{2, 16}, {4, 46}, {5, 61}};
// The statistics event of the best combo.
constexpr int kStatBestCombo = 7;
constexpr const char* kMergeParticle = "blockpot03.plist";
constexpr const char* kLineupSound = "Play_lineup.mp3";

bool IsColor(const Block* block) {
    return block->GetBlockType() == BLOCK_COLOR;
}

bool IsUpgrade(const Block* block) {
    return block->GetBlockType() == BLOCK_UPGRADE;
}

BlockColor ColorOf(const Block* block) {
    return IsColor(block) ? static_cast<const ColorBlock*>(block)->GetBlockColor() : COLOR_NONE;
}

// The item code of an item block, -1 for any other block.
int ItemCodeOf(const Block* block) {
    return block->GetBlockType() == BLOCK_ITEM
               ? static_cast<const ItemBlock*>(block)->GetBlockCode()
               : -1;
}

// The obstruction code of an obstruction, -1 for any other block.
int ObstructionCodeOf(const Block* block) {
    return block->GetBlockType() == BLOCK_OBSTRUCTION
               ? static_cast<const ObstructionBlock*>(block)->GetBlockCode()
               : -1;
}

void Report(std::vector<int>& values, int quest, int value) {
    values.assign(1, value);
    QuestManager::Instance()->CheckQuest(THEME0, quest, values);
}

// True when a colour block stands at `index` or above it.
bool HasColorBlockFrom(const std::vector<Block*>& tower, size_t index) {
    return std::any_of(tower.begin() + static_cast<std::ptrdiff_t>(index), tower.end(), IsColor);
}

// A colour run: colour blocks of one colour, with the jokers among them. Upgrade blocks are
// skipped like upgrading blocks, so they neither join nor break a colour run.
bool FindColorRun(const std::vector<Block*>& tower, std::vector<Block*>& run) {
    BlockColor runColor = COLOR_NONE;
    int count = 0;  // colour blocks in the run
    for (size_t i = 0; i < tower.size(); ++i) {
        Block* block = tower[i];
        if (block->GetIsUpgrading() || IsUpgrade(block)) continue;
        if (run.empty()) {
            run.push_back(block);
            if (IsColor(block)) {
                runColor = ColorOf(block);
                count = 1;
            }
        } else if (IsColor(block) && ColorOf(block) == runColor) {
            run.push_back(block);
            ++count;
        } else if (IsColor(block)) {
            if (count >= kMinRun) return true;
            // A joker directly below the new colour starts the new run with it.
            Block* last = run.back();
            run.clear();
            if (!IsColor(last)) run.push_back(last);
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
        if (run.empty() && !IsColor(block) && level < kDiamondLevel) {
            // Jokers have level 0 and may start the list.
            run.push_back(block);
            if (IsUpgrade(block)) {
                count = 1;
                runLevel = level;
            }
            continue;
        }
        if (IsUpgrade(block) && level == runLevel && level < kDiamondLevel) {
            run.push_back(block);
            ++count;
            continue;
        }
        if (IsUpgrade(block)) {
            if (count >= kMinRun) return true;
            if (!run.empty()) {
                Block* last = run.back();
                run.clear();
                if (!IsUpgrade(last)) run.push_back(last);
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
        if (!IsColor(block)) run.push_back(block);
        for (size_t j = i; j < tower.size(); ++j) {
            if (IsColor(tower[j])) {
                if (count >= kMinRun) return true;
                run.clear();
                count = 0;
                break;
            }
            if (IsUpgrade(tower[j])) break;
        }
        if (i + 1 == tower.size() && count >= kMinRun) return true;
    }
    return count >= kMinRun;
}

}  // namespace

// ---- the search and the plan --------------------------------------------------------------------

void PlayLayer::UpdateAI() {
    if (isAIRunning_) return;
    isAIRunning_ = true;
    UpdateUpgradeAI(BLOCK_COLOR);
    UpdateUpgradeAI(BLOCK_UPGRADE);
    isAIRunning_ = false;
}

bool PlayLayer::UpdateBlock(bool /*unused*/, BlockType type,
                            std::shared_ptr<std::vector<Block*>> blocks) {
    if (!blocks) return false;
    blocks->clear();
    if (!blockTower_) return false;
    const std::vector<Block*>& tower = blockTower_->GetTower();
    return type == BLOCK_UPGRADE ? FindUpgradeRun(tower, *blocks) : FindColorRun(tower, *blocks);
}

void PlayLayer::UpdateUpgradeAI(BlockType type) {
    if (!blockTower_) return;
    auto blocks = std::make_shared<std::vector<Block*>>();
    blocks->reserve(kTowerSize);
    bool found = UpdateBlock(false, type, blocks);

    // A run that reaches over the first pending merge's first block waits for that merge: z-orders
    // are tower index + 6 as of the last insertion.
    if (found && !pendingMerges_.empty()) {
        const BlockUpgradeInfo& pending = *pendingMerges_.front();
        if (pending.blocks && !pending.blocks->empty()) {
            int z0 = pending.blocks->front()->getZOrder();
            if (blocks->front()->getZOrder() <= z0 && z0 <= blocks->back()->getZOrder())
                found = false;
        }
    }
    if (!found || blocks->empty()) {
        blocks->clear();
        return;
    }

    const std::vector<Block*>& tower = blockTower_->GetTower();
    const int size = static_cast<int>(tower.size());
    const int first = blockTower_->IndexOf(blocks->front());
    const int last = blockTower_->IndexOf(blocks->back());

    auto record = std::make_unique<BlockUpgradeInfo>();
    record->level = 0;
    record->color = COLOR_NONE;
    record->obstructionCode = kNoObstructionCode;
    record->damaged = false;
    int damagedCount = 0;
    size_t obstructions = 0;
    for (const Block* block : *blocks) {
        if (IsColor(block)) {
            if (static_cast<const ColorBlock*>(block)->GetBlockCode() == kColorCodeDamaged) {
                ++damagedCount;
                record->damaged = true;
            }
            record->color = ColorOf(block);
        } else if (IsUpgrade(block)) {
            record->level = block->GetUpgradeLevel();
        } else if (block->GetBlockType() == BLOCK_OBSTRUCTION) {
            ++obstructions;
        }
    }
    if (obstructions == blocks->size())
        record->obstructionCode = ObstructionCodeOf(blocks->front());

    // Each damaged block swallows one more block below and one more above the run.
    for (int i = 1; i <= damagedCount; ++i) {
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
    int from = std::max(first - damagedCount, 0);
    int to = std::min(last + damagedCount, size - 1);
    for (int k = from; k < to; ++k) {
        if (!blockTower_->IsNextBlockContacted(tower[static_cast<size_t>(k)])) {
            blocks->clear();
            return;
        }
    }

    record->type = type;
    record->blinkTime = kBlinkSeconds;
    int questLevel = QuestManager::Instance()->GetCurLevel();
    for (const auto& entry : kDamagedQuests)
        if (entry[0] == questLevel) Report(questValues_, entry[1], damagedCount);

    for (Block* block : *blocks) {
        block->SetIsUpgrading(true);
        if (block->GetBlockType() == BLOCK_BOMB) static_cast<BombBlock*>(block)->StopBombTimer();
    }
    record->blocks = blocks;
    BlockUpgradeInfo* info = record.get();
    pendingMerges_.push_back(std::move(record));
    BlinkBlocks(this, info);
}

void PlayLayer::BlinkBlocks(engine::Node* /*node*/, BlockUpgradeInfo* info) {
    if (info == nullptr || !info->blocks) return;
    for (Block* block : *info->blocks)
        block->RunBlinkAnimation(info->blinkTime);
    // The alignment's end runs the first pending merge.
    runAction(engine::Sequence::create(engine::DelayTime::create(blinkDelay_),
                                       engine::CallFunc::create([this] { RebuildBlocks(this); })));
}

// ---- the merge ----------------------------------------------------------------------------------

void PlayLayer::UpgradeBlocks(engine::Node* /*node*/, BlockUpgradeInfo* info) {
    if (info == nullptr || playState_ == PLAY_STATE_ENDED) return;
    // Only a pending record is worked on: the alignment's end and a test may both name one.
    auto pending = std::find_if(pendingMerges_.begin(), pendingMerges_.end(),
                                [info](const auto& merge) { return merge.get() == info; });
    if (pending == pendingMerges_.end() || !info->blocks) return;

    if (!info->damaged && !info->blocks->empty() && GiveWayToLongerRun(info)) return;
    MergeRun(info);
    FinishMerge(info);
}

bool PlayLayer::MatchesMerge(const BlockUpgradeInfo& info, Block* block) const {
    if (block == nullptr || block->GetIsUpgrading()) return false;
    if (IsUpgrade(block) && block->GetUpgradeLevel() == info.level) return true;
    if (IsColor(block) && ColorOf(block) == info.color) return true;
    return info.obstructionCode != kNoObstructionCode &&
           ObstructionCodeOf(block) == info.obstructionCode;
}

bool PlayLayer::GiveWayToLongerRun(BlockUpgradeInfo* info) {
    const std::vector<Block*>& run = *info->blocks;
    const int size = static_cast<int>(blockTower_->GetTower().size());
    const int first = blockTower_->IndexOf(run.front());
    const int last = blockTower_->IndexOf(run.back());
    if (first < 0 || last < 0) return false;

    Block* below = blockTower_->BlockAt(first - 1);
    bool belowMatches = MatchesMerge(*info, below);
    int start = belowMatches ? first - 1 : first;
    int end = last;
    if (size - 1 - last >= 2) {
        Block* above = blockTower_->BlockAt(last + 1);
        if (above->GetIsUpgrading() || !(MatchesMerge(*info, above) || belowMatches)) return false;
        end = std::min(last + 1, kTopIndex);
    } else if (!belowMatches) {
        return false;
    }
    for (int k = start; k <= end; ++k)
        if (!blockTower_->IsNextBlockContacted(blockTower_->BlockAt(k))) return false;

    // A longer run is about to form: this merge gives way, and so does a merge of the same colour
    // or level right next to it, so that the next search finds the whole run.
    BlockUpgradeInfo* second = nullptr;
    for (const auto& merge : pendingMerges_)
        if (merge.get() != info) {
            second = merge.get();
            break;
        }
    if (second != nullptr && second->blocks && !second->blocks->empty()) {
        bool secondLower = blockTower_->IndexOf(second->blocks->front()) < first;
        bool adjacent = secondLower ? below == second->blocks->back()
                                    : blockTower_->BlockAt(last + 1) == second->blocks->front();
        if (adjacent && (second->color == info->color || second->level == info->level))
            ReleaseMerge(second);
    }
    ReleaseMerge(info);
    blinkDelay_ = kCancelledBlinkDelay;
    return true;
}

void PlayLayer::ReleaseMerge(BlockUpgradeInfo* info) {
    // A bomb's fuse stays stopped: the tower resumes every bomb together.
    if (info->blocks) {
        for (Block* block : *info->blocks) {
            block->SetIsUpgrading(false);
            block->RemoveMaskSprite();
        }
    }
    auto it = std::find_if(pendingMerges_.begin(), pendingMerges_.end(),
                           [info](const auto& merge) { return merge.get() == info; });
    if (it != pendingMerges_.end()) pendingMerges_.erase(it);
}

void PlayLayer::MergeRun(BlockUpgradeInfo* info) {
    blinkDelay_ = kBlinkDelay;
    std::vector<Block*> run = *info->blocks;
    const size_t n = run.size();
    if (n < static_cast<size_t>(kMinRun)) return;
    Report(questValues_, kQuestMerge, 1);

    size_t upgrades = 0;
    int phases = 0;
    int colors = 0;
    BlockColor lastColor = COLOR_NONE;
    for (const Block* block : run) {
        if (IsUpgrade(block)) ++upgrades;
        if (ItemCodeOf(block) == kItemCodePhase) ++phases;
        if (!IsColor(block)) continue;
        ++colors;
        lastColor = ColorOf(block);
        if (colors >= kCoinBlockColours) {
            isCoinBlockWanted_ = true;
            Report(questValues_, kQuestColourBlocks, colors);
        }
        if (colors == kRewardColours) {
            ShowRewardAnimation(true, kRewardCoins);
            Report(questValues_, kQuestEightColours, kRewardColours);
        }
    }
    if (colors > 0 && enemyCache_ != nullptr) {
        for (enemyDirection side : {ENEMY_LEFT, ENEMY_RIGHT})
            enemyCache_->AddHealthPoint(side, static_cast<int>(enemyCache_->GetEnemyColor(side)) ==
                                                      static_cast<int>(lastColor)
                                                  ? kMergeSatietyOwn
                                                  : kMergeSatietyOther);
    }

    const int level = info->level + 1 + phases;
    const int doubleUp = isDoubleUp_ ? 1 : 0;
    if (upgrades == n) {
        // The level merge: the new block stands where the run's second block stood.
        Block* anchor = run.size() > 1 ? run[1] : run[0];
        QueueMergeResults(run, level, doubleUp, 0, blockTower_->IndexOf(run[0]),
                          anchor->GetCentre(), anchor->getZOrder());
        return;
    }

    // The colour merge. A time block gives time; a first-stage obstruction leaves the run and
    // comes back in its place as a second-stage one.
    std::vector<Block*> remaining;
    remaining.reserve(n);
    for (Block* block : run) {
        if (ItemCodeOf(block) == kItemCodeTime) clock_.AddTimeLimitMs(kTimeBlockMergeMs);
        if (ObstructionCodeOf(block) == kObstructionCodeFirstStage) {
            ParticleManager::Instance()->RunParticle(this, kMergeParticle, block->getPosition());
            pendingDestructions_.push_back(block);
            pendingInsertions_.push_back(SetAddBlockInfo(
                BLOCK_OBSTRUCTION, kObstructionCodeSecondStage, blockTower_->IndexOf(block),
                block->getPosition(), block->getZOrder()));
            continue;
        }
        remaining.push_back(block);
    }
    if (remaining.empty()) return;
    Block* anchor = remaining.size() > 1 ? remaining[1] : remaining[0];
    int index = blockTower_->IndexOf(remaining[0]);
    Block* belowAnchor = blockTower_->PriorBlock(anchor);
    if (IsColor(remaining[0]) && belowAnchor != nullptr)
        index = IsColor(belowAnchor) ? blockTower_->IndexOf(remaining[0])
                                     : blockTower_->IndexOf(anchor) - 1;
    const long long count = static_cast<long long>(remaining.size());
    const long long points = count > kMinRun ? (kLongRunPoints * count - kLongRunBase) : 0;
    QueueMergeResults(remaining, level, doubleUp, points, index, anchor->GetCentre(),
                      anchor->getZOrder());
}

void PlayLayer::QueueMergeResults(const std::vector<Block*>& run, int level, int doubleUp,
                                  long long pointsPerBlock, int index, engine::Vec2 point, int z) {
    // Every block leaves. A run of 6 or more, or any run with double-up, leaves new blocks in
    // place of its second, third, ... blocks; otherwise, and always above gold, one new block
    // stands at the merge point.
    const int k = static_cast<int>(run.size()) / kMinRun;
    const bool single = (doubleUp == 0 && k < 2) || level > kUpgradeLevelGold;
    int replaced = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        Block* block = run[i];
        gameScore_ += pointsPerBlock * scoreMultiplier_;
        ParticleManager::Instance()->RunParticle(this, kMergeParticle, block->getPosition());
        pendingDestructions_.push_back(block);
        if (i == 0 || single || replaced >= doubleUp + k) continue;
        pendingInsertions_.push_back(SetAddBlockInfo(BLOCK_UPGRADE, level,
                                                     blockTower_->IndexOf(block),
                                                     block->getPosition(), block->getZOrder()));
        ++replaced;
    }
    if (single)
        pendingInsertions_.push_back(
            SetAddBlockInfo(BLOCK_UPGRADE, std::min(level, kDiamondLevel), index, point, z));
}

void PlayLayer::FinishMerge(BlockUpgradeInfo* info) {
    fedSide_ = 0;
    if (isHappyBoost_) ShowItemEffectAnimation(ITEM_HAPPYBOOSTER);
    engine::Vec2 point;
    if (!info->blocks->empty()) point = info->blocks->front()->getPosition();
    auto it = std::find_if(pendingMerges_.begin(), pendingMerges_.end(),
                           [info](const auto& merge) { return merge.get() == info; });
    if (it != pendingMerges_.end()) pendingMerges_.erase(it);

    if (clock_.GetComboMsLeft() > 0) {
        ++comboCount_;
        ShowComboEffect(comboCount_, point);
        SetInformation(kStatBestCombo);
        ++comboTotal_;
    }
    if (comboCount_ != 0 && comboCount_ % kTimeBlockCombos == 0) isTimeBlockWanted_ = true;
    for (int quest : kComboQuests) {
        std::vector<int> targets = QuestInformation::Instance()->GetCompleteMaxCnt(quest);
        if (targets.empty() || comboCount_ != targets[0]) continue;
        if (quest == kComboRewardQuest) ShowRewardAnimation(true, kRewardCoins);
        Report(questValues_, quest, comboCount_);
    }

    GenerateBlocks();
    ++mergeCount_;
    clock_.OpenComboWindow(Utility::GetTickCount());
    if (!pendingMerges_.empty()) RebuildBlocks(this);
    SoundManager::Instance()->PlayEffect(kLineupSound);
    if (playEffectsBack_ != nullptr)
        playEffectsBack_->runEffect(PlayEffectsBack::EFFECT_STAND_GLOW);
}

PlayLayer::AddUpgradeBlockInfo PlayLayer::SetAddBlockInfo(BlockType type, int code, int towerIndex,
                                                          engine::Vec2 position, int zOrder) {
    AddUpgradeBlockInfo info;
    info.type = type;
    info.code = code;
    info.towerIndex = towerIndex;
    info.position = position;
    info.zOrder = zOrder;
    return info;
}

void PlayLayer::DumpMerges(Json::Value& out) const {
    // Each pending merge, first first: its kind, level and colour and where its blocks stand.
    Json::Value merges(Json::arrayValue);
    for (const auto& merge : pendingMerges_) {
        Json::Value entry(Json::objectValue);
        entry["type"] = static_cast<int>(merge->type);
        entry["level"] = merge->level;
        entry["color"] = merge->color == COLOR_NONE ? Json::Value()
                                                    : Json::Value(static_cast<int>(merge->color));
        Json::Value blocks(Json::arrayValue);
        if (merge->blocks && blockTower_)
            for (const Block* block : *merge->blocks)
                blocks.append(blockTower_->IndexOf(block));
        entry["blocks"] = blocks;
        merges.append(entry);
    }
    out["merges"] = merges;
}
