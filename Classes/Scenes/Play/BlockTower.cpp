/*
 * Keeps the column as a plain vector of block pointers, so a block's index is its height and its
 * neighbours are the entries one below and one above. Neighbour queries search the list afresh
 * through `IndexOf`, so no index goes stale when the play screen edits the list. The bulk
 * operations walk the list and check the block type before they downcast.
 */
#include "Scenes/Play/BlockTower.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "Scenes/Play/Block.h"
#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/ColorBlock.h"

namespace {
// A diamond counts as this many blocks in the tower's virtual size.
constexpr int kDiamondWeight = 3;
// The upgrade level of a diamond.
constexpr int kDiamondLevel = 4;
}  // namespace

BlockTower::BlockTower() {
    tower_.reserve(kFullSize);
}

BlockTower::~BlockTower() = default;

int BlockTower::IndexOf(const Block* block) const {
    if (block == nullptr) return -1;
    auto it = std::find(tower_.begin(), tower_.end(), block);
    return it == tower_.end() ? -1 : static_cast<int>(it - tower_.begin());
}

Block* BlockTower::BlockAt(int index) const {
    if (index < 0 || index >= static_cast<int>(tower_.size())) return nullptr;
    return tower_[static_cast<size_t>(index)];
}

// Blocks above the removed one drop by one index, and iterators from its position onwards become
// invalid, so don't call this while looping over the list.
bool BlockTower::Remove(const Block* block) {
    auto it = std::find(tower_.begin(), tower_.end(), block);
    if (it == tower_.end()) return false;
    tower_.erase(it);
    return true;
}

Block* BlockTower::PriorBlock(Block* block) const {
    int index = IndexOf(block);
    return index <= 0 ? nullptr : BlockAt(index - 1);
}

Block* BlockTower::NextBlock(Block* block) const {
    int index = IndexOf(block);
    // Without this test a missing block's -1 would become index 0 and return the bottom block.
    return index < 0 ? nullptr : BlockAt(index + 1);
}

bool BlockTower::IsNextBlockContacted(Block* block) const {
    Block* next = NextBlock(block);
    return next != nullptr && block->IsCollisionWithStateSizePoint(next);
}

bool BlockTower::IsPriorBlockContacted(Block* block) const {
    Block* prior = PriorBlock(block);
    return prior != nullptr && block->IsCollisionWithStateSizePoint(prior);
}

bool BlockTower::IsInThrowRegion(Block* block) const {
    // A missing block has no neighbours and would otherwise pass as clear on both sides.
    if (IndexOf(block) < 0) return false;
    Block* prior = PriorBlock(block);
    Block* next = NextBlock(block);
    bool clearBelow = prior == nullptr || block->IsInThrowRegion(prior);
    bool clearAbove = next == nullptr || block->IsInThrowRegion(next);
    return clearBelow && clearAbove;
}

void BlockTower::ApplyForceToColorBlocks(BlockColor color, float force) {
    // Strongest at the bottom, falling linearly with height: index 13 gets force / 14.
    for (size_t n = 0; n < tower_.size(); ++n) {
        Block* block = tower_[n];
        if (block->GetBlockType() != BLOCK_COLOR) continue;
        if (static_cast<ColorBlock*>(block)->GetBlockColor() != color) continue;
        b2Body* body = block->GetBody();
        if (body == nullptr) continue;
        // `n` counts blocks of every kind, not just matching ones: with force 28, index 0 gets 28
        // and index 7 gets 14. Index 14 would get about 0, and higher ones a push the opposite
        // way.
        float vx = force - force / kFullSize * static_cast<float>(n);
        b2Vec2 velocity(vx, 0.0f);
        if (vx != 0.0f) body->SetAwake(true);
        body->SetLinearVelocity(velocity);
    }
}

// Twelve blocks including one diamond give 14.
int BlockTower::GetVirtualSize() const {
    int size = 0;
    for (const Block* block : tower_)
        size +=
            (block->GetBlockType() == BLOCK_UPGRADE && block->GetUpgradeLevel() == kDiamondLevel)
                ? kDiamondWeight
                : 1;
    return size;
}

void BlockTower::BomActive(bool active) {
    for (Block* block : tower_) {
        if (block->GetBlockType() != BLOCK_BOMB) continue;
        auto* bomb = static_cast<BombBlock*>(block);
        if (active)
            bomb->ResumeBombTimer();
        else
            bomb->StopBombTimer();
    }
}

// A stopped bomb ignores this, since resuming already adds its whole stopped time; counting both
// would lengthen the fuse.
void BlockTower::ExcludeBombTime(unsigned ms) {
    for (Block* block : tower_)
        if (block->GetBlockType() == BLOCK_BOMB) static_cast<BombBlock*>(block)->ExcludeMs(ms);
}
