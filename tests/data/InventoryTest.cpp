/*
 * Checks the four-slot item inventory, the item table with its unlock rule and prices, the texts
 * of Equip, and the slot locks in a new player's save data. Most cases build their own Inventory
 * or Equip and need no running game. The last one uses the record fixture, because it reaches the
 * save data and the game's own inventory through GameManager.
 */
#include "Data/Equip.h"
#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/ItemCode.h"
#include "data/RecordFixture.h"

namespace records_test {
namespace {

// Takes the price from the item table, so a price read back from a slot is the table's. The code
// must have a table entry, since the result is dereferenced at once.
Item MakeItem(ItemCode code) {
    Item item;
    item.SetCode(code);
    item.SetPrice(GetItemInfo(code)->price);
    return item;
}

TEST(InventoryTest, StartsEmpty) {
    Inventory inventory;
    EXPECT_EQ(inventory.GetItemCount(), 0);
    EXPECT_EQ(inventory.GetEmptyIndex(), 0);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(inventory.GetItem(slot)->GetCode(), ITEM_NONE);
    // An empty slot still gives an Item, with ITEM_NONE; only an index past the last slot gives
    // nullptr.
    EXPECT_EQ(inventory.GetItem(4), nullptr);
    EXPECT_EQ(inventory.FindItem(ITEM_TIME30), nullptr);
}

TEST(InventoryTest, FindsTheSlotHoldingACode) {
    Inventory inventory;
    Item time = MakeItem(ITEM_TIME30), shield = MakeItem(ITEM_ASHIELD);
    inventory.AddItem(&time);
    inventory.AddItem(&shield);
    EXPECT_EQ(inventory.FindItem(ITEM_TIME30), inventory.GetItem(0));
    EXPECT_EQ(inventory.FindItem(ITEM_TIME30)->GetPrice(), 250);
    EXPECT_EQ(inventory.FindItem(ITEM_ASHIELD), inventory.GetItem(1));
    EXPECT_EQ(inventory.GetEmptyIndex(), 2);
}

TEST(InventoryTest, ARemovedSlotIsTheNextOneFilled) {
    Inventory inventory;
    Item a = MakeItem(ITEM_ASHIELD), b = MakeItem(ITEM_DOUBLEFF), c = MakeItem(ITEM_PHYFREE);
    Item d = MakeItem(ITEM_DOUBLEUP), e = MakeItem(ITEM_ARRPLUS);
    inventory.AddItem(&a);
    inventory.AddItem(&b);
    inventory.AddItem(&c);
    // Slots 0 and 2 keep their items, so the gap at 1 takes d, and e then goes to 3, the only slot
    // left.
    inventory.RemoveItem(1);
    EXPECT_EQ(inventory.GetItemCount(), 2);
    inventory.AddItem(&d);
    EXPECT_EQ(inventory.GetItem(1)->GetCode(), ITEM_DOUBLEUP);
    EXPECT_EQ(inventory.GetItemCount(), 3);
    inventory.AddItem(&e);
    EXPECT_EQ(inventory.GetItem(3)->GetCode(), ITEM_ARRPLUS);
    inventory.AddItem(&a);  // no fifth slot: refused
    EXPECT_EQ(inventory.GetItemCount(), 4);
    inventory.RemoveItem(3);
    inventory.RemoveItem(3);  // already empty: the count stays right
    EXPECT_EQ(inventory.GetItemCount(), 3);
}

TEST(InventoryTest, ItemsOpenEveryTwoLevelsOrByForceUnlock) {
    struct Case {
        int code;
        int level;
        bool forced;
        bool open;
    };
    // The rows fit an unlock level of twice the code: level 5 is enough for code 2 but not for
    // code 3. Forcing lifts the level condition only, so ITEM_NONE and 8 stay closed even at level
    // 30.
    const Case cases[] = {
        {ITEM_ASHIELD, 1, false, true},       {ITEM_DOUBLEFF, 1, false, false},
        {ITEM_DOUBLEFF, 1, true, true},       {ITEM_PHYFREE, 5, false, true},
        {ITEM_HAPPYBOOSTER, 5, false, false}, {ITEM_ARRPLUS, 14, false, true},
        {ITEM_NONE, 30, true, false},         {8, 30, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsItemOpen(c.code, c.level, c.forced), c.open) << c.code << " at " << c.level;
    // Indexed by item code. A new item needs its price here too, or the loop reads past the end.
    const int prices[] = {250, 250, 400, 150, 150, 250, 500, 250};
    for (int code = 0; code < kItemCodeCount; ++code)
        EXPECT_EQ(GetItemInfo(code)->price, prices[code]);
    EXPECT_STREQ(GetItemInfo(ITEM_TIME30)->name, "item_eff_time30");
}

TEST(InventoryTest, TheEquipTextsBySelectionIndex) {
    Equip equip;
    EXPECT_EQ(equip.GetTitleImage(0), "item_title_00.png");
    EXPECT_EQ(equip.GetTitleImage(8), "item_title_08.png");
    EXPECT_EQ(equip.GetTitleImage(9), "");
    // Index 0 is the prompt to choose items, so an item's texts sit at its code plus one:
    // ITEM_TIME30, code 5, is at 6.
    EXPECT_EQ(equip.GetDescription(0), "按道具槽能容下的数量选择道具.");
    EXPECT_EQ(equip.GetDescription(6), "每局时间增加30秒");
    EXPECT_EQ(equip.GetDescription(-1), "");
    EXPECT_EQ(Equip::GetIconImage(1), "item_icon_01.png");
    EXPECT_EQ(Equip::GetIconImage(0), "");
}

// googletest does not let TEST and TEST_F share a suite name, hence a separate suite.
class SlotTest : public RecordTest {};

TEST_F(SlotTest, ANewPlayerUsesThreeSlotsAndFourAfterUnlockingTheLast) {
    GameData* data = GameManager::Instance()->GetGameDataFile()->GetGameData();
    auto usable = [&] {
        int n = 0;
        for (int slot = 0; slot < 4; ++slot)
            n += data->GetInventoryLock(slot) ? 0 : 1;
        return n;
    };
    EXPECT_EQ(usable(), 3);
    data->SubTopaz(30);
    data->SetInventoryLock(3, false);
    EXPECT_EQ(usable(), 4);
    EXPECT_EQ(GameManager::Instance()->GetItemInventory()->GetItemCount(), 0);
}

}  // namespace
}  // namespace records_test
