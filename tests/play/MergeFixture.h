#pragma once

#include <vector>

#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/scene/Sprite.h"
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
            Block* block = Make(piece);
            float half = 0.4f * block->GetSprite()->getContentSize().height;
            PlayLayer::BlockPlaceInfo placement;
            placement.block = block;
            placement.position = engine::Vec2(kWidth / 2, top + piece.gap + half);
            play_->AddNewBlockAtPosition(nullptr, placement, false);
            top += piece.gap + 2 * half;
        }
    }

    static Block* Make(const Piece& piece) {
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

    /// The tower indices of `blocks`.
    std::vector<int> Indices(const std::vector<Block*>& blocks) {
        std::vector<int> indices;
        for (const Block* block : blocks)
            indices.push_back(play_->GetBlockTower()->IndexOf(block));
        return indices;
    }

    /// The first pending merge's blocks by tower index (empty without one).
    std::vector<int> FirstMerge() {
        const auto& merges = play_->GetPendingMerges();
        if (merges.empty() || !merges.front()->blocks) return {};
        return Indices(*merges.front()->blocks);
    }

    /// Runs frames until a merge has queued its results (the next play update carries them out).
    bool RunUntilMerged(int limit = 180) {
        return RunUntil([&] { return !play_->GetPendingInsertions().empty(); }, limit);
    }
};

}  // namespace play_test
