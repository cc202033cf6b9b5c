#pragma once

#include "Data/Item.h"

/// The items equipped for the next game: four slots held by value. Lives as long as the game
/// manager and is not stored.
class Inventory {
public:
    /// Number of slots.
    static constexpr int kSlotCount = 4;

    Inventory();
    virtual ~Inventory() = default;

    /// Number of equipped items.
    int GetItemCount() const { return itemCount_; }
    void SetItemCount(unsigned int count) { itemCount_ = static_cast<int>(count); }
    /// Slot `slot` (0 to 3; owned by the inventory), or null for any other index.
    Item* GetItem(int slot);
    /// The first slot holding `code`, or null.
    Item* FindItem(ItemCode code);
    /// The first empty slot among the first item-count slots, else the item count.
    int GetEmptyIndex();
    void SetEmptyIndex(int index) { emptyIndex_ = index; }
    /// Copies `item`'s code and price into the empty slot (the caller keeps `item`). Refused
    /// (logged) when every slot is taken.
    void AddItem(Item* item);
    /// Empties slot `slot` and makes it the empty index.
    void RemoveItem(int slot);

private:
    Item items_[kSlotCount];
    int itemCount_ = 0;
    int emptyIndex_ = 0;
};
