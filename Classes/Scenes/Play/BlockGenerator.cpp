#include "Scenes/Play/BlockGenerator.h"

#include "Data/QuestManager.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/base/Random.h"

namespace {

// The quests an item block's creation reports, by item code (coin, phase, time).
constexpr int kItemQuests[3][4] = {
    {17, 35, 47, 62},  // coin
    {19, 36, 48, 63},  // phase
    {15, 34, 45, 60},  // time
};
// The quests an upgrade block's creation reports: level 2 (silver), level 3 (gold).
constexpr int kSilverQuest = 7;
constexpr int kGoldQuest = 21;

void Report(std::vector<int>& values, int quest, int value) {
    values.assign(1, value);
    QuestManager::Instance()->CheckQuest(THEME0, quest, values);
}

bool IsColorBlockOf(const Block* block, BlockColor* color) {
    if (block->GetBlockType() != BLOCK_COLOR) return false;
    *color = static_cast<const ColorBlock*>(block)->GetBlockColor();
    return true;
}

}  // namespace

// The random numbers come from engine::Random, which the host seeds (from --seed or the clock),
// so there is nothing to seed here.
BlockGenerator::BlockGenerator(BlockTower* tower) : tower_(tower) {}

BlockGenerator::~BlockGenerator() = default;

std::vector<Block*> BlockGenerator::GetBlocks(BlockType type, int code, int count) {
    recentBlocks_.clear();
    const std::vector<Block*>& blocks = tower_->GetTower();
    if (blocks.size() >= 2) recentBlocks_.push_back(blocks[blocks.size() - 2]);
    if (!blocks.empty()) recentBlocks_.push_back(blocks.back());

    std::vector<Block*> result;
    for (int i = 0; i < count; ++i) {
        Block* block = nullptr;
        switch (type) {
            case BLOCK_COLOR:
                block = CreateBlock(code);
                break;
            case BLOCK_ITEM:
                block = CreateItemBlock(code);
                break;
            case BLOCK_OBSTRUCTION:
                block = CreateObstructionBlock(code);
                break;
            case BLOCK_BOMB:
                block = CreateBombBlock(code);
                break;
            default:
                break;
        }
        if (block != nullptr) result.push_back(block);
    }
    recentBlocks_.clear();  // the blocks live on in the autorelease pool, not here
    return result;
}

Block* BlockGenerator::CreateBlock(int code) {
    // No third block of one colour after two of it: the last two recent blocks decide.
    BlockColor excluded = COLOR_NONE;
    if (recentBlocks_.size() > 1) {
        BlockColor first, second;
        if (IsColorBlockOf(recentBlocks_[recentBlocks_.size() - 2], &first) &&
            IsColorBlockOf(recentBlocks_.back(), &second) && first == second)
            excluded = first;
    }
    std::vector<BlockColor> choices;
    for (int c = 0; c < kBlockColorCount; ++c)
        if (static_cast<BlockColor>(c) != excluded) choices.push_back(static_cast<BlockColor>(c));
    BlockColor color = choices[engine::Random::below(static_cast<uint32_t>(choices.size()))];

    ColorBlock* block = ColorBlock::create(color);
    block->SetBlockCode(code);
    recentBlocks_.push_back(block);
    return block;
}

Block* BlockGenerator::CreateItemBlock(int code) {
    Block* block = ItemBlock::create(code);
    if (code >= 0 && code < 3)
        for (int quest : kItemQuests[code])
            Report(questValues_, quest, 1);
    return block;
}

Block* BlockGenerator::CreateObstructionBlock(int code) {
    return ObstructionBlock::create(code);
}

Block* BlockGenerator::CreateBombBlock(int /*unused*/) {
    return BombBlock::create();
}

Block* BlockGenerator::CreateUpgradeBlock(int level) {
    Block* block = UpgradeBlock::create(level);
    if (level == 2) Report(questValues_, kSilverQuest, 2);
    if (level == 3) Report(questValues_, kGoldQuest, 3);
    return block;
}
