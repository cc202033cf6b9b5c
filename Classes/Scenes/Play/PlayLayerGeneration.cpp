// The play screen's block generation and placement: when blocks drop in, what they are (the
// chances by play time), where they appear, and how every new block joins the tower.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>

#include "Framework/SoundManager.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"

namespace {

// A new block waits until the last one has fallen below this height above the window (points).
constexpr float kDropWaitAbove = 50.0f;
// Later blocks appear this far above the window; the first fill stacks its blocks from
// kDropWaitAbove up, kFirstFillSpacing apart (points).
constexpr float kDropAbove = 100.0f;
constexpr float kFirstFillSpacing = 100.0f;
// The drop column stays this far inside the window (points).
constexpr float kDropMargin = 100.0f;
// A new block's node starts this far below its body (points).
constexpr float kNodeDrop = 0.5f;
// Tower blocks' z-orders start here (the tower index is added).
constexpr int kTowerZBase = 6;
// The obstruction count from which no new obstruction is drawn.
constexpr int kManyObstructions = 4;

// The chances of a drawn block by play time: r in 1..100 is a plain block up to plainMax, a
// damaged block up to damagedMax, an obstruction up to obstructionMax, a bomb above. Rows are the
// play seconds 0-10, 11-20, ..., 71-80, 81 and more.
struct ChanceRow {
    int plainMax;
    int damagedMax;
    int obstructionMax;
};
constexpr ChanceRow kFewObstructions[9] = {
    {95, 100, 100}, {92, 97, 99}, {89, 94, 97}, {86, 91, 96}, {84, 88, 94},
    {81, 85, 93},   {78, 82, 91}, {75, 79, 90}, {72, 76, 88},
};
// With kManyObstructions or more, no new obstructions (obstructionMax = damagedMax).
constexpr ChanceRow kManyObstructionsRows[9] = {
    {95, 100, 100}, {94, 99, 99}, {94, 97, 97}, {91, 96, 96}, {89, 94, 94},
    {88, 93, 93},   {86, 91, 91}, {85, 89, 89}, {84, 88, 88},
};
// After an obstruction on top, a drawn block is damaged up to this r, else plain.
constexpr int kAfterObstructionDamagedMax = 49;
// Statistics events of placed blocks.
constexpr int kStatUpgradeAddedFirst = 9;
constexpr int kStatItemAddedFirst = 14;
// The coin rewards of a diamond made by a merge, and the scores of merge results by level.
constexpr short kDiamondCoins = 30;
constexpr long long kResultScores[5] = {0, 0, 200, 800, 1600};
// Schedule keys.
constexpr const char* kGenerateKey = "PlayLayer::GenerateBlocksUpdate";

int ChanceRowIndex(unsigned seconds) {
    if (seconds <= 10) return 0;
    return static_cast<int>(std::min<unsigned>((seconds - 1) / 10, 8));
}

}  // namespace

void PlayLayer::GenerateBlocks() {
    if (isGenerating_) return;
    isGenerating_ = true;
    schedule([this](float dt) { GenerateBlocksUpdate(dt); }, kGenerateKey);
}

void PlayLayer::GenerateBlocksUpdate(float /*dt*/) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    std::vector<Block*>& tower = blockTower_->GetTower();
    if (!tower.empty() && tower.back()->getPositionY() >= win.height + kDropWaitAbove) return;
    if (blockTower_->GetVirtualSize() >= kTowerSize) {
        isGenerating_ = false;
        unschedule(kGenerateKey);
        return;
    }

    float x = win.width / 2;
    if (tower.size() == 1) {
        x = tower.back()->getPositionX();
    } else if (tower.size() >= 2) {
        b2Body* top = tower[tower.size() - 1]->GetBody();
        b2Body* second = tower[tower.size() - 2]->GetBody();
        x = (top->GetPosition().x + second->GetPosition().x) * kPointsPerMetre / 2;
    }
    if (!tower.empty()) {
        if (x <= kDropMargin) x = kDropMargin;
        if (x >= win.width - (kDropMargin - 1)) x = win.width - kDropMargin;
    }

    std::vector<Block*> blocks;
    if (tower.empty() || static_cast<int>(tower.size()) == kTowerSize) {
        blocks = blockGenerator_->GetBlocks(BLOCK_COLOR, 0, firstFillMarker_);
    } else {
        pending_.QueueWantedBlocks();
        pending_.requests.push_back(GetCreateBlockProbability());
        BlockAddInfo request = pending_.requests.front();
        pending_.requests.erase(pending_.requests.begin());
        blocks = blockGenerator_->GetBlocks(request.type, request.code, firstFillMarker_);
    }

    for (size_t i = 0; i < blocks.size(); ++i) {
        float y = firstFillMarker_ == kTowerSize
                      ? win.height + kDropWaitAbove + kFirstFillSpacing * static_cast<float>(i)
                      : win.height + kDropAbove;
        blocks[i]->SetYPosIndex(0);
        BlockPlaceInfo placement;
        placement.block = blocks[i];
        placement.towerIndex = 0;
        placement.position = engine::Vec2(x, y);
        placement.zOrder = -1;
        AddNewBlockAtPosition(nullptr, placement, false);
    }
    firstFillMarker_ = 1;
}

PlayLayer::BlockAddInfo PlayLayer::GetCreateBlockProbability() {
    unsigned seconds = clock_.GetPlayTimeMark() / 1000;
    int r = static_cast<int>(engine::Random::below(100)) + 1;
    int obstructions = 0;
    for (const Block* block : blockTower_->GetTower())
        if (block->GetBlockType() == BLOCK_OBSTRUCTION) ++obstructions;
    for (const BlockAddInfo& request : pending_.requests)
        if (request.type == BLOCK_OBSTRUCTION) ++obstructions;

    const ChanceRow& row =
        (obstructions >= kManyObstructions ? kManyObstructionsRows
                                           : kFewObstructions)[ChanceRowIndex(seconds)];
    BlockAddInfo result;
    if (r <= row.plainMax) {
        result = {BLOCK_COLOR, 0};
    } else if (r <= row.damagedMax) {
        result = {BLOCK_COLOR, 1};
    } else if (r <= row.obstructionMax) {
        result = {BLOCK_OBSTRUCTION, static_cast<int>(engine::Random::below(3))};
    } else {
        result = {BLOCK_BOMB, 0};
    }
    // Never two obstructions in a row on top of the tower.
    const std::vector<Block*>& tower = blockTower_->GetTower();
    if (!tower.empty() && tower.back()->GetBlockType() == BLOCK_OBSTRUCTION)
        result = {BLOCK_COLOR, r <= kAfterObstructionDamagedMax ? 1 : 0};
    return result;
}

void PlayLayer::AddNewBlockAtPosition(engine::Node* /*node*/, const BlockPlaceInfo& placement,
                                      bool insert) {
    Block* block = placement.block;
    if (block == nullptr) return;
    block->setPosition(placement.position.x, placement.position.y - kNodeDrop);

    if (block->GetBlockType() == BLOCK_ITEM)
        SetInformation(kStatItemAddedFirst + static_cast<ItemBlock*>(block)->GetBlockCode());
    if (block->GetBlockType() == BLOCK_UPGRADE)
        SetInformation(kStatUpgradeAddedFirst + block->GetUpgradeLevel());

    std::vector<Block*>& tower = blockTower_->GetTower();
    if (insert && !tower.empty() && placement.towerIndex >= 0 &&
        placement.towerIndex < static_cast<int>(tower.size()))
        tower.insert(tower.begin() + placement.towerIndex, block);
    else
        tower.push_back(block);

    // One pass from the bottom: a block too high for its place rises as far as needed, one too
    // low sinks by at most one place.
    for (size_t i = 0; i < tower.size(); ++i) {
        if (i + 1 < tower.size() && tower[i]->getPositionY() > tower[i + 1]->getPositionY())
            std::swap(tower[i], tower[i + 1]);
        tower[i]->setZOrder(static_cast<int>(i) + kTowerZBase);
    }

    addChild(block, block->getZOrder());
    CreateBlockBody(block, placement.position, firstFillMarker_ == kTowerSize);
}

void PlayLayer::InsertNewBlock(const AddUpgradeBlockInfo& info) {
    if (blockTower_->GetVirtualSize() == kTowerSize) return;
    char sound[32];
    std::snprintf(sound, sizeof sound, "Play_upgrade_%d.mp3", info.code);
    SoundManager::Instance()->PlayEffect(sound);

    Block* block = nullptr;
    switch (info.type) {
        case BLOCK_OBSTRUCTION:
            block = blockGenerator_->CreateObstructionBlock(info.code);
            break;
        case BLOCK_UPGRADE:
            if (info.code >= 2 && info.code <= 4)
                gameScore_ += kResultScores[info.code] * scoreMultiplier_;
            block = blockGenerator_->CreateUpgradeBlock(info.code);
            if (info.code == 4) ShowRewardAnimation(true, kDiamondCoins);
            break;
        case BLOCK_ITEM:
            block = blockGenerator_->CreateItemBlock(info.code);
            break;
        default:
            break;
    }
    if (block == nullptr) return;
    BlockPlaceInfo placement;
    placement.block = block;
    placement.towerIndex = info.towerIndex;
    placement.position = info.position;
    placement.zOrder = info.zOrder;
    AddNewBlockAtPosition(nullptr, placement, true);
}
