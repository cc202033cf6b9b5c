#pragma once

/// The five kinds of block in the tower. Int-sized: the values are stored in records and dumps.
enum BlockType : int {
    BLOCK_COLOR = 0,        ///< plain block of one of four colours (`ColorBlock`); animals eat it
    BLOCK_ITEM = 1,         ///< coin, phase or time block (`ItemBlock`)
    BLOCK_OBSTRUCTION = 2,  ///< obstruction (`ObstructionBlock`); cannot be picked
    BLOCK_BOMB = 3,         ///< bomb with a 10 s fuse (`BombBlock`); cannot be picked
    BLOCK_UPGRADE = 4,      ///< the result of a merge, level 1 to 4 (`UpgradeBlock`)
};

/// The colour of a plain block. A colour value is also the kind of animal that eats it.
enum BlockColor : int {
    COLOR_BLUE = 0,
    COLOR_GREEN = 1,
    COLOR_RED = 2,
    COLOR_YELLOW = 3,
    COLOR_NONE = 4,  ///< no colour, in records that carry an optional colour
};

/// The state of a block. Every block is put into the normal state when it is initialised.
enum BlockState : int {
    BLOCK_STATE_NORMAL = 0,
};

/// Number of real colours (`COLOR_BLUE` to `COLOR_YELLOW`).
inline constexpr int kBlockColorCount = 4;

// Block codes. A block's code means something different for each type; for upgrade blocks the
// upgrade level takes the place of the code.

/// `BLOCK_COLOR` codes.
inline constexpr int kColorCodeNormal = 0;
/// A damaged block: a merge that holds it also swallows its neighbours.
inline constexpr int kColorCodeDamaged = 1;

/// `BLOCK_ITEM` codes.
inline constexpr int kItemCodeCoin = 0;
/// Raises the level of the block a merge creates.
inline constexpr int kItemCodePhase = 1;
/// Adds play time when fed (3 s) or merged (6 s).
inline constexpr int kItemCodeTime = 2;

/// `BLOCK_OBSTRUCTION` codes.
inline constexpr int kObstructionCodePlain = 0;
/// Two-stage obstruction, second stage.
inline constexpr int kObstructionCodeSecondStage = 1;
/// Two-stage obstruction, first stage: a merge next to it turns it into the second stage.
inline constexpr int kObstructionCodeFirstStage = 2;
/// Number of item and of obstruction codes (0 to 2).
inline constexpr int kBlockCodeCount = 3;

/// `BLOCK_UPGRADE` levels.
inline constexpr int kUpgradeLevelBronze = 1;
inline constexpr int kUpgradeLevelSilver = 2;
inline constexpr int kUpgradeLevelGold = 3;
/// The diamond counts as three blocks in the tower's size.
inline constexpr int kUpgradeLevelDiamond = 4;
