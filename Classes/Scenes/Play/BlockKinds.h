#pragma once

#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockTypes.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"

// What the rules that walk the tower ask of a block's kind: the merge search and the merge.

inline bool IsColorBlock(const Block* block) {
    return block->GetBlockType() == BLOCK_COLOR;
}

inline bool IsUpgradeBlock(const Block* block) {
    return block->GetBlockType() == BLOCK_UPGRADE;
}

/// The colour of a colour block, COLOR_NONE for any other block.
inline BlockColor ColorOf(const Block* block) {
    return IsColorBlock(block) ? static_cast<const ColorBlock*>(block)->GetBlockColor()
                               : COLOR_NONE;
}

/// The item code of an item block, -1 for any other block.
inline int ItemCodeOf(const Block* block) {
    return block->GetBlockType() == BLOCK_ITEM
               ? static_cast<const ItemBlock*>(block)->GetBlockCode()
               : -1;
}

/// The obstruction code of an obstruction, -1 for any other block.
inline int ObstructionCodeOf(const Block* block) {
    return block->GetBlockType() == BLOCK_OBSTRUCTION
               ? static_cast<const ObstructionBlock*>(block)->GetBlockCode()
               : -1;
}

/// True for a damaged colour block.
inline bool IsDamagedBlock(const Block* block) {
    return IsColorBlock(block) &&
           static_cast<const ColorBlock*>(block)->GetBlockCode() == kColorCodeDamaged;
}
