#pragma once

#include "Data/ItemCode.h"

/// What the equipped items change during a game, read by the play screen's rules, and the early
/// protection of a play screen's first game. Plain data: `Equip` sets the item flags when a game
/// starts; the timer clears `doubleUp` 60 s into the game and the early protection at 15 s.
struct ItemFlags {
    /// The early protection's flags, by the icon each one belongs to.
    enum Protection : int {
        PROTECT_ARRAY_PLUS = 0,     ///< the array-plus icon shows at each tower rebuild
        PROTECT_ATTACK_SHIELD = 1,  ///< the attack-shield icon shows at each anger or attack
        PROTECT_PHYSICS_FREE = 2,   ///< the physics-free icon shows at "go" and every 260 updates
        kProtectionCount = 3,
    };

    bool attackShield = false;  ///< ITEM_ASHIELD: the animals' angry and attack actions never push
    bool doubleEffect = false;  ///< ITEM_DOUBLEFF: buffs of levels 1 to 3 last twice as long
    bool physicsFree = false;   ///< ITEM_PHYFREE: the tower's blocks keep fixed rotation all game
    bool happyBoost = false;    ///< ITEM_HAPPYBOOSTER: every positive satiety change gets 20 more
    int comboWindowMs = 4000;   ///< the combo window (ms): 4 s, 5 s with ITEM_ECOMBO
    bool doubleUp = false;      ///< ITEM_DOUBLEUP: merges make twice the blocks, for 60 s
    bool arrayPlus = false;     ///< ITEM_ARRPLUS: the tower's alignment keeps its full strength
    /// Set when the play screen is built and cleared 15 s into its first game, whatever the
    /// items: a restarted game on the same screen runs without it.
    bool earlyProtection[kProtectionCount] = {true, true, true};

    /// The flags of a game played with the items `held` (by item code). The early protection
    /// belongs to the screen and is left as it is.
    void Equip(const bool (&held)[kItemCodeCount]);
    /// The 15-second mark: every early-protection flag goes.
    void EndEarlyProtection();
    /// How long a buff of an upgrade block of `level` (1 to 3) runs (ms): 5, 7 or 9 s, twice as
    /// long with the double-effect item.
    int BuffLengthMs(int level) const;
};
