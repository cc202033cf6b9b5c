/*
 * Turns the held items into the flags and lengths that the play rules read.
 */
#include "Scenes/Play/ItemFlags.h"

namespace {

// The combo window (ms), without and with the extended-combo item.
constexpr int kComboWindowMs = 4000;
constexpr int kLongComboWindowMs = 5000;

}  // namespace

void ItemFlags::Equip(const bool (&held)[kItemCodeCount]) {
    // Every item flag is overwritten, so nothing carries over from the previous game.
    attackShield = held[ITEM_ASHIELD];
    doubleEffect = held[ITEM_DOUBLEFF];
    physicsFree = held[ITEM_PHYFREE];
    happyBoost = held[ITEM_HAPPYBOOSTER];
    comboWindowMs = held[ITEM_ECOMBO] ? kLongComboWindowMs : kComboWindowMs;
    doubleUp = held[ITEM_DOUBLEUP];
    arrayPlus = held[ITEM_ARRPLUS];
}

void ItemFlags::EndEarlyProtection() {
    for (bool& flag : earlyProtection)
        flag = false;
}

int ItemFlags::BuffLengthMs(int level) const {
    // Level 2 gives (4 + 3) * 1000 = 7000 ms, or 14000 with `doubleEffect`.
    return (2 * level + 3) * 1000 * (doubleEffect ? 2 : 1);
}
