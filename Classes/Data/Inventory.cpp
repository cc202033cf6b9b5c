/*
 * Holds item copies in fixed slots beside a count of filled ones. Adding and removing both adjust
 * that count, which the empty-slot search relies on.
 */
#include "Data/Inventory.h"

#include "engine/base/Log.h"

Inventory::Inventory() {
    for (Item& item : items_)
        item.SetCode(ITEM_NONE);
}

Item* Inventory::GetItem(int slot) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return &items_[slot];
}

Item* Inventory::FindItem(ItemCode code) {
    for (Item& item : items_)
        if (item.GetCode() == code) return &item;
    return nullptr;
}

// Scanning only the first count slots suffices while the count matches the filled slots: with 0
// and 2 filled it finds 1, with 0 and 1 filled it returns 2. A full inventory gives 4, which
// AddItem refuses.
int Inventory::GetEmptyIndex() {
    emptyIndex_ = itemCount_;
    for (int slot = 0; slot < itemCount_ && slot < kSlotCount; ++slot) {
        if (items_[slot].GetCode() == ITEM_NONE) {
            emptyIndex_ = slot;
            break;
        }
    }
    return emptyIndex_;
}

void Inventory::AddItem(Item* item) {
    if (item == nullptr) return;
    int slot = GetEmptyIndex();
    if (slot < 0 || slot >= kSlotCount) {
        engine::log("Inventory: every slot is taken; item %d not added", item->GetCode());
        return;
    }
    items_[slot].SetCode(item->GetCode());
    items_[slot].SetPrice(item->GetPrice());
    itemCount_ += 1;
}

void Inventory::RemoveItem(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (items_[slot].GetCode() == ITEM_NONE) return;  // nothing to take out
    items_[slot].SetCode(ITEM_NONE);
    emptyIndex_ = slot;
    itemCount_ -= 1;
}
