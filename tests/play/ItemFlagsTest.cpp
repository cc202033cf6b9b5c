// The item flags on their own: what each equipped item sets, the combo window and the buff
// lengths it changes, and the early protection, which belongs to the screen and not to a game.
#include <gtest/gtest.h>

#include "Scenes/Play/ItemFlags.h"

namespace {

TEST(ItemFlagsTest, EachItemSetsItsOwnFlag) {
    struct Case {
        ItemCode item;
        bool ItemFlags::*flag;  // null: the item sets no flag here
        int comboWindowMs;
    };
    const Case cases[] = {
        {ITEM_ASHIELD, &ItemFlags::attackShield, 4000},
        {ITEM_DOUBLEFF, &ItemFlags::doubleEffect, 4000},
        {ITEM_PHYFREE, &ItemFlags::physicsFree, 4000},
        {ITEM_HAPPYBOOSTER, &ItemFlags::happyBoost, 4000},
        {ITEM_ECOMBO, nullptr, 5000},
        {ITEM_TIME30, nullptr, 4000},  // the time item acts at "go", through the inventory
        {ITEM_DOUBLEUP, &ItemFlags::doubleUp, 4000},
        {ITEM_ARRPLUS, &ItemFlags::arrayPlus, 4000},
    };
    bool ItemFlags::*const all[] = {&ItemFlags::attackShield, &ItemFlags::doubleEffect,
                                    &ItemFlags::physicsFree,  &ItemFlags::happyBoost,
                                    &ItemFlags::doubleUp,     &ItemFlags::arrayPlus};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        ItemFlags flags;
        bool held[kItemCodeCount] = {};
        held[c.item] = true;
        flags.Equip(held);
        for (bool ItemFlags::*flag : all)
            EXPECT_EQ(flags.*flag, flag == c.flag);
        EXPECT_EQ(flags.comboWindowMs, c.comboWindowMs);
    }
}

TEST(ItemFlagsTest, TheDoubleEffectDoublesTheBuffsOfLevelsOneToThree) {
    ItemFlags flags;
    EXPECT_EQ(flags.BuffLengthMs(1), 5000);
    EXPECT_EQ(flags.BuffLengthMs(2), 7000);
    EXPECT_EQ(flags.BuffLengthMs(3), 9000);
    bool held[kItemCodeCount] = {};
    held[ITEM_DOUBLEFF] = true;
    flags.Equip(held);
    EXPECT_EQ(flags.BuffLengthMs(1), 10000);
    EXPECT_EQ(flags.BuffLengthMs(3), 18000);
}

TEST(ItemFlagsTest, TheEarlyProtectionOutlivesEquippingAndEndsOnce) {
    ItemFlags flags;
    bool held[kItemCodeCount] = {};
    held[ITEM_PHYFREE] = true;
    flags.Equip(held);
    for (bool flag : flags.earlyProtection)
        EXPECT_TRUE(flag);
    flags.EndEarlyProtection();
    flags.Equip(held);  // the next game on the same screen
    for (bool flag : flags.earlyProtection)
        EXPECT_FALSE(flag);
}

}  // namespace
