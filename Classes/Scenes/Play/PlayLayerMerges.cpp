// The play screen's merges: the search for runs in the tower (once per play update, through the
// merge planner), the blink and the wait for the tower alignment, and the merge itself, which
// only queues destructions and insertions for the next play update.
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
#include "Scenes/Play/BlockKinds.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/MergePlanner.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Actions.h"

namespace {

// A run needs this many blocks of its kind.
constexpr int kMinRun = 3;
// The diamond: the highest level, also the cap of a merge's level.
constexpr int kDiamondLevel = kUpgradeLevelDiamond;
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

void Report(std::vector<int>& values, int quest, int value) {
    values.assign(1, value);
    QuestManager::Instance()->CheckQuest(THEME0, quest, values);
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
    return MergePlanner::FindRun(type, blockTower_->GetTower(), *blocks);
}

void PlayLayer::UpdateUpgradeAI(BlockType type) {
    if (!planner_) return;
    MergePlanner::Plan plan = planner_->PlanMerge(type);
    if (plan.merge == nullptr) return;
    int questLevel = QuestManager::Instance()->GetCurLevel();
    for (const auto& entry : kDamagedQuests)
        if (entry[0] == questLevel) Report(questValues_, entry[1], plan.damaged);
    BlinkBlocks(this, plan.merge);
}

void PlayLayer::BlinkBlocks(engine::Node* /*node*/, BlockUpgradeInfo* info) {
    if (info == nullptr || !info->blocks) return;
    for (Block* block : *info->blocks)
        block->RunBlinkAnimation(info->blinkTime);
    // The alignment's end runs the first pending merge.
    runAction(engine::Sequence::create(engine::DelayTime::create(planner_->GetBlinkDelay()),
                                       engine::CallFunc::create([this] { RebuildBlocks(this); })));
}

// ---- the merge ----------------------------------------------------------------------------------

void PlayLayer::UpgradeBlocks(engine::Node* /*node*/, BlockUpgradeInfo* info) {
    if (info == nullptr || playState_ == PLAY_STATE_ENDED) return;
    // Only a pending record is worked on: the alignment's end and a test may both name one.
    if (!pending_.HasMerge(info) || !info->blocks) return;
    if (planner_->GiveWayToLongerRun(info)) return;
    MergeRun(info);
    FinishMerge(info);
}

void PlayLayer::MergeRun(BlockUpgradeInfo* info) {
    planner_->ResetBlinkDelay();
    std::vector<Block*> run = *info->blocks;
    const size_t n = run.size();
    if (n < static_cast<size_t>(kMinRun)) return;
    Report(questValues_, kQuestMerge, 1);

    size_t upgrades = 0;
    int phases = 0;
    int colors = 0;
    BlockColor lastColor = COLOR_NONE;
    for (const Block* block : run) {
        if (IsUpgradeBlock(block)) ++upgrades;
        if (ItemCodeOf(block) == kItemCodePhase) ++phases;
        if (!IsColorBlock(block)) continue;
        ++colors;
        lastColor = ColorOf(block);
        if (colors >= kCoinBlockColours) {
            pending_.coinBlockWanted = true;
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
    const int doubleUp = items_.doubleUp ? 1 : 0;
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
            pending_.destructions.push_back(block);
            pending_.insertions.push_back(SetAddBlockInfo(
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
    if (IsColorBlock(remaining[0]) && belowAnchor != nullptr)
        index = IsColorBlock(belowAnchor) ? blockTower_->IndexOf(remaining[0])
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
        pending_.destructions.push_back(block);
        if (i == 0 || single || replaced >= doubleUp + k) continue;
        pending_.insertions.push_back(SetAddBlockInfo(BLOCK_UPGRADE, level,
                                                      blockTower_->IndexOf(block),
                                                      block->getPosition(), block->getZOrder()));
        ++replaced;
    }
    if (single)
        pending_.insertions.push_back(
            SetAddBlockInfo(BLOCK_UPGRADE, std::min(level, kDiamondLevel), index, point, z));
}

void PlayLayer::FinishMerge(BlockUpgradeInfo* info) {
    fedSide_ = 0;
    if (items_.happyBoost) ShowItemEffectAnimation(ITEM_HAPPYBOOSTER);
    engine::Vec2 point;
    if (!info->blocks->empty()) point = info->blocks->front()->getPosition();
    pending_.EraseMerge(info);

    if (clock_.GetComboMsLeft() > 0) {
        ++comboCount_;
        ShowComboEffect(comboCount_, point);
        SetInformation(kStatBestCombo);
        ++comboTotal_;
    }
    if (comboCount_ != 0 && comboCount_ % kTimeBlockCombos == 0) pending_.timeBlockWanted = true;
    for (int quest : kComboQuests) {
        std::vector<int> targets = QuestInformation::Instance()->GetCompleteMaxCnt(quest);
        if (targets.empty() || comboCount_ != targets[0]) continue;
        if (quest == kComboRewardQuest) ShowRewardAnimation(true, kRewardCoins);
        Report(questValues_, quest, comboCount_);
    }

    GenerateBlocks();
    ++mergeCount_;
    clock_.OpenComboWindow(Utility::GetTickCount());
    if (!pending_.merges.empty()) RebuildBlocks(this);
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
    for (const auto& merge : pending_.merges) {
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
