#pragma once

#include <vector>

#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "play/BlockTestFixture.h"
#include "play/PlayLayerFixture.h"

namespace play_test {

/// One block of a painted tower.
struct Piece {
    BlockType type = BLOCK_COLOR;
    int value =
        COLOR_BLUE;  ///< the colour of a colour block, an item's or obstruction's code, a level
    bool damaged = false;  ///< a damaged colour block
    float gap = 0;         ///< points of air below the block (it falls onto the one below)
};

inline Piece Colour(BlockColor color) {
    return Piece{BLOCK_COLOR, color, false, 0};
}
inline Piece Damaged(BlockColor color) {
    return Piece{BLOCK_COLOR, color, true, 0};
}
inline Piece Item(int code) {
    return Piece{BLOCK_ITEM, code, false, 0};
}
inline Piece Obstruction(int code) {
    return Piece{BLOCK_OBSTRUCTION, code, false, 0};
}
inline Piece Bomb() {
    return Piece{BLOCK_BOMB, 0, false, 0};
}
inline Piece Upgrade(int level) {
    return Piece{BLOCK_UPGRADE, level, false, 0};
}
inline Piece Above(Piece piece, float gap) {
    piece.gap = gap;
    return piece;
}

// The pieces by name, for tables of towers.
inline const Piece B = Colour(COLOR_BLUE);
inline const Piece R = Colour(COLOR_RED);
inline const Piece G = Colour(COLOR_GREEN);
inline const Piece Y = Colour(COLOR_YELLOW);
inline const Piece Bd = Damaged(COLOR_BLUE);
inline const Piece Coin = Item(kItemCodeCoin);
inline const Piece Phase = Item(kItemCodePhase);
inline const Piece Time = Item(kItemCodeTime);
inline const Piece Bronze = Upgrade(kUpgradeLevelBronze);
inline const Piece Silver = Upgrade(kUpgradeLevelSilver);
inline const Piece Gold = Upgrade(kUpgradeLevelGold);
inline const Piece Diamond = Upgrade(kUpgradeLevelDiamond);

/// A new block of `piece`'s kind (autoreleased).
inline Block* MakeBlock(const Piece& piece) {
    switch (piece.type) {
        case BLOCK_COLOR: {
            ColorBlock* block = ColorBlock::create(static_cast<BlockColor>(piece.value));
            block->SetBlockCode(piece.damaged ? kColorCodeDamaged : kColorCodeNormal);
            return block;
        }
        case BLOCK_ITEM:
            return ItemBlock::create(piece.value);
        case BLOCK_OBSTRUCTION:
            return ObstructionBlock::create(piece.value);
        case BLOCK_BOMB:
            return BombBlock::create();
        default:
            return UpgradeBlock::create(piece.value);
    }
}

/// A live game whose tower is painted with chosen blocks, placed through the play screen's own
/// placement path and stacked at rest from the floor up, so that neighbours touch at once.
class MergeTest : public PlayTest {
protected:
    using Access = PlayLayerTestAccess;

    /// The floor's height (points).
    static constexpr float kFloor = 0.045f * kHeight;

    /// Replaces the tower with `pieces` from the bottom up. With `fill`, green and yellow blocks
    /// follow in turn, never three alike, up to the tower's full size, so that no block drops in.
    void Paint(std::vector<Piece> pieces, bool fill = true) {
        const std::vector<Block*> old = Tower();
        for (Block* block : old)
            play_->DestroyBlock(block, true);
        if (fill) {
            int size = 0;
            for (const Piece& p : pieces)
                size += p.type == BLOCK_UPGRADE && p.value == kUpgradeLevelDiamond ? 3 : 1;
            bool lastGreen = !pieces.empty() && pieces.back().type == BLOCK_COLOR &&
                             pieces.back().value == COLOR_GREEN;
            for (; size < PlayLayer::kTowerSize; ++size) {
                lastGreen = !lastGreen;
                pieces.push_back(lastGreen ? G : Y);
            }
        }
        float top = kFloor;  // the top of the last box (the body is 0.8 of the picture's height)
        for (const Piece& piece : pieces) {
            Block* block = MakeBlock(piece);
            float half = 0.4f * block->GetSprite()->getContentSize().height;
            PlayLayer::BlockPlaceInfo placement;
            placement.block = block;
            placement.position = engine::Vec2(kWidth / 2, top + piece.gap + half);
            play_->AddNewBlockAtPosition(nullptr, placement, false);
            top += piece.gap + 2 * half;
        }
    }

    /// The tower indices of `blocks`.
    std::vector<int> Indices(const std::vector<Block*>& blocks) {
        std::vector<int> indices;
        for (const Block* block : blocks)
            indices.push_back(play_->GetBlockTower()->IndexOf(block));
        return indices;
    }

    /// The first pending merge's blocks by tower index (empty without one).
    std::vector<int> FirstMerge() {
        const auto& merges = Pending().merges;
        if (merges.empty() || !merges.front()->blocks) return {};
        return Indices(*merges.front()->blocks);
    }

    /// Runs frames until a merge has queued its results (the next play update carries them out).
    bool RunUntilMerged(int limit = 180) {
        return RunUntil([&] { return !Pending().insertions.empty(); }, limit);
    }
};

/// A tower of chosen blocks without a play screen, for the merge planner on its own: the blocks
/// stand at rest in a column by their node positions (they have no bodies) and carry the
/// z-orders the screen gives tower blocks (index + 6).
class PlainTowerTest : public BlockTest {
protected:
    void TearDown() override {
        pending_.Clear();
        tower_.GetTower().clear();
        keep_.clear();
        BlockTest::TearDown();
    }

    /// Replaces the tower with `pieces` from the bottom up, each resting on the one below it
    /// (or `gap` points above it).
    void Stack(const std::vector<Piece>& pieces) {
        tower_.GetTower().clear();
        float top = 0.045f * 1056;  // the floor
        for (const Piece& piece : pieces) {
            Block* block = MakeBlock(piece);
            keep_.emplace_back(block);
            float half = 0.4f * block->GetSprite()->getContentSize().height;
            block->setPosition(704.0f / 2, top + piece.gap + half);
            block->setZOrder(static_cast<int>(tower_.GetTower().size()) + 6);
            tower_.GetTower().push_back(block);
            top += piece.gap + 2 * half;
        }
    }

    Block* At(size_t index) { return tower_.GetTower()[index]; }

    /// The tower indices of `blocks`.
    std::vector<int> Indices(const std::vector<Block*>& blocks) const {
        std::vector<int> indices;
        for (const Block* block : blocks)
            indices.push_back(tower_.IndexOf(block));
        return indices;
    }

    BlockTower tower_;
    PendingLists pending_;
    MergePlanner planner_{tower_, pending_};
    std::vector<engine::RefPtr<Block>> keep_;
};

}  // namespace play_test
