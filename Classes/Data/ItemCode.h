#pragma once

/// The equipment items; a value is also the item's index in every item table.
enum ItemCode : int {
    ITEM_NONE = -1,         ///< an empty slot
    ITEM_ASHIELD = 0,       ///< the animals' attacks never push the tower
    ITEM_DOUBLEFF = 1,      ///< double time bonus per thrown block
    ITEM_PHYFREE = 2,       ///< a steadier tower
    ITEM_HAPPYBOOSTER = 3,  ///< animals 20% easier to satisfy
    ITEM_ECOMBO = 4,        ///< combos last 4 s longer
    ITEM_TIME30 = 5,        ///< 30 s more per game
    ITEM_DOUBLEUP = 6,      ///< double merge results
    ITEM_ARRPLUS = 7,       ///< heavier blocks, restacked
};

/// Number of item codes (0 to 7).
constexpr int kItemCodeCount = 8;

/// The fixed facts of one item.
struct ItemInfo {
    const char* name;         ///< the item's name string ("item_eff_ashield")
    const char* description;  ///< the text the equip screen shows
    int price;                ///< coins for one game
    int openLevel;            ///< the player level that opens the item
};

/// The facts of item `code`; null for ITEM_NONE or any other value outside 0 to 7.
const ItemInfo* GetItemInfo(int code);

/// True when item `code` is open: the player level is at least twice the code, or the item was
/// force-unlocked with gems.
bool IsItemOpen(int code, int playerLevel, bool forceUnlocked);
