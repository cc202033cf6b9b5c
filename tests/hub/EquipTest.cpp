/*
 * Plays the equip screen as a player would: balances, level or notices are set up, StartMenu shows
 * the main menu with the equip screen on it, and buttons are pressed by node name. Checks then
 * compare the coins, gems, lives, slots and label texts with what the press should have changed.
 * Where a change must outlast the session, a second GameDataFile loads gameData.dat, so the record
 * in memory cannot satisfy the check by itself.
 */
#include "Data/QuestManager.h"
#include "Platform/GamePlatform.h"
#include "Platform/ServerSyncData.h"
#include "engine/scene/SpriteBatchNode.h"
#include "hub/HubFixture.h"

namespace hub_test {
namespace {

using EquipTest = HubTest;

TEST_F(EquipTest, AFourthItemWithThreeSlotsFullDoesNothingNotEvenItsText) {
    RaiseLevel(6);  // items 1 to 4 open
    StartMenu();
    for (const char* item : {"item01", "item02", "item03"})
        Press(item);
    ASSERT_EQ(Slots()->GetItemCount(), 3);
    // Taken after the third purchase, so the comparison below holds whatever the three items cost.
    const long long coins = Data()->GetCoin();
    const std::string text = Label("itemDescription");
    // Press only needs a visible node. Without this check a locked item04 would also change
    // nothing, and the test would pass without reaching the full-slots case.
    ASSERT_TRUE(Pressable("item04"));
    Press("item04");
    EXPECT_EQ(Slots()->GetItemCount(), 3);
    EXPECT_EQ(Data()->GetCoin(), coins);
    EXPECT_EQ(Label("itemDescription"), text);
    EXPECT_EQ(Slots()->FindItem(ITEM_HAPPYBOOSTER), nullptr);
    // The refusal is silent: no box about coins or slots opens.
    EXPECT_EQ(TopBox(), nullptr);
}

TEST_F(EquipTest, AnEquippedItemPressedAgainDoesNothingAndItsSlotGivesItBack) {
    StartMenu();
    Press("item01");
    // A fresh player has 1000 coins and item01 costs 250, so 750 are left. A second charge would
    // leave 500.
    EXPECT_EQ(Data()->GetCoin(), 750);
    EXPECT_EQ(Label("itemDescription"), "能固定砖块,不会被动物攻击影响");
    ASSERT_TRUE(Pressable("slot0"));
    Press("item01");
    EXPECT_EQ(Data()->GetCoin(), 750);
    EXPECT_EQ(Slots()->GetItemCount(), 1);

    Press("slot0");
    // The slot refunds the full price, 750 + 250 = 1000, and the description goes back to the
    // general prompt.
    EXPECT_EQ(Data()->GetCoin(), 1000);
    EXPECT_EQ(Slots()->GetItemCount(), 0);
    EXPECT_FALSE(Pressable("slot0"));  // hidden again
    EXPECT_EQ(Label("itemDescription"), "按道具槽能容下的数量选择道具.");
}

TEST_F(EquipTest, LeavingWithTwoItemsGivesBothBackAndSaves) {
    RaiseLevel(2);
    StartMenu();
    Press("item01");
    Press("item02");
    // Two items at 250 each: 1000 - 500 = 500. Closing the screen has to return both amounts.
    ASSERT_EQ(Data()->GetCoin(), 500);
    Equip()->Close();
    frames(1);
    EXPECT_EQ(Data()->GetCoin(), 1000);
    EXPECT_EQ(Slots()->GetItemCount(), 0);
    GameDataFile saved("gameData.dat");
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetGameData()->GetCoin(), 1000);
}

TEST_F(EquipTest, StartingAGameKeepsTheItemsAndTakesALife) {
    RaiseLevel(2);
    StartMenu();
    Press("item01");
    Press("item02");
    Press("menu_play");
    EXPECT_EQ(GameManager::Instance()->GetGameState(), PlayState::Instance());
    EXPECT_EQ(Lives(), 4);
    EXPECT_TRUE(busy_);  // the play screen hides the busy indicator when it is up
    frames(40);          // the fade replaces the main menu
    // The equip screen is gone here too, but unlike a plain Close the start of a game refunds
    // nothing: the coins stay at 500 and both items stay in their slots for play.
    EXPECT_EQ(GameManager::Instance()->GetEquipLayer(), nullptr);
    EXPECT_EQ(Data()->GetCoin(), 500);
    EXPECT_EQ(Slots()->GetItemCount(), 2);
    EXPECT_NE(Slots()->FindItem(ITEM_ASHIELD), nullptr);
    EXPECT_NE(Slots()->FindItem(ITEM_DOUBLEFF), nullptr);
}

// A second press while the game's screen fades in takes no second life.
TEST_F(EquipTest, PlayPressedTwiceTakesOneLife) {
    StartMenu();
    auto* play = dynamic_cast<engine::MenuItem*>(Find("menu_play"));
    ASSERT_NE(play, nullptr);
    // Calls the item directly, twice in a row with no frame run by the test in between, so the
    // second call arrives before the fade can replace the menu. One life taken leaves 4 of 5; two
    // would leave 3.
    play->activate();
    play->activate();
    EXPECT_EQ(Lives(), 4);
}

// Play on a first start opens the tutorial; closing it clears the first-start flag and plays.
TEST_F(EquipTest, AFirstStartHidesTheTutorialButtonAndPlayGoesThroughTheTutorial) {
    StartMenu(true);
    EXPECT_EQ(Find("tutorial"), nullptr);  // hidden
    Press("menu_play");
    // Opening the tutorial alone changes nothing: the flag and all five lives stay until it is
    // closed.
    EXPECT_TRUE(Data()->IsFirstInstall());
    EXPECT_EQ(Lives(), 5);
    ASSERT_NE(Find("menuItemClose"), nullptr);  // the tutorial's
    Press("menuItemClose");
    EXPECT_FALSE(Data()->IsFirstInstall());
    GameDataFile saved("gameData.dat");
    ASSERT_TRUE(saved.Load());
    EXPECT_FALSE(saved.GetGameData()->IsFirstInstall());
    EXPECT_EQ(GameManager::Instance()->GetGameState(), PlayState::Instance());
    EXPECT_EQ(Lives(), 4);
}

TEST_F(EquipTest, TheFourthSlotWithExactly30Gems) {
    // Exactly the price, the lowest balance that buys the slot: 30 - 30 leaves 0.
    Data()->SetTopaz(30);
    StartMenu();
    EXPECT_EQ(Equip()->GetUsableSlots(), 3);
    Press("inventoryLocked");
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->GetTag(), EquipLayer::kSlotConfirmBox);
    EXPECT_EQ(TopBox()->GetText(), "需要30个钻石扩充卡槽。\n 你确定要扩充吗？");
    Answer("yesButton");
    EXPECT_EQ(Data()->GetTopaz(), 0);
    EXPECT_EQ(Equip()->GetUsableSlots(), 4);
    EXPECT_EQ(Find("inventoryLocked"), nullptr);
    GameDataFile saved("gameData.dat");
    ASSERT_TRUE(saved.Load());
    // Locks are counted from zero, so 3 is the fourth slot.
    EXPECT_FALSE(saved.GetGameData()->GetInventoryLock(3));
    EXPECT_EQ(saved.GetGameData()->GetTopaz(), 0);
}

TEST_F(EquipTest, GemsShortForTheSlotOpenTheShop) {
    // One gem under the price of 30, which is the 1 that the box's text names.
    Data()->SetTopaz(29);
    StartMenu();
    Press("inventoryLocked");
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->GetTag(), EquipLayer::kGemsShortBox);
    EXPECT_EQ(TopBox()->GetText(), "还需要1个钻石。\n 是否购买？");
    Answer("yesButton");
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->getParent(), Equip());
    EXPECT_EQ(Shop()->getLocalZOrder(), EquipLayer::kShopZOrder);
    // Agreeing only opens the shop; no gems are taken and the slot stays locked.
    EXPECT_EQ(Data()->GetTopaz(), 29);
    EXPECT_TRUE(Data()->GetInventoryLock(3));
}

TEST_F(EquipTest, AForceUnlockAtLevel1With20GemsOpensItem1) {
    Data()->SetTopaz(20);
    StartMenu();
    ASSERT_FALSE(Pressable("item02"));
    Press("unlockItem");
    ASSERT_NE(TopBox(), nullptr);
    // The box's tag carries the item's index on top of the base value. Indexes start at zero, so 1
    // means item02, the first item still locked at level 1.
    EXPECT_EQ(TopBox()->GetTag(), EquipLayer::kForceUnlockBox + 1);
    EXPECT_EQ(TopBox()->GetText(), "解锁下一个道具将花费20个钻石。\n是否购买？");
    Answer("yesButton");
    EXPECT_EQ(Data()->GetTopaz(), 0);
    EXPECT_TRUE(Pressable("item02"));
    EXPECT_TRUE(PlayerDataManager::Instance()->GetItemForceUnlocked(1));
    // The price rises with the unlock, from 20 gems to 40 for the next one.
    EXPECT_EQ(PlayerDataManager::Instance()->GetForceUnlockPrice(), 40);
    // Both records are on disk.
    GameDataFile saved("gameData.dat");
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetGameData()->GetTopaz(), 0);
    // The unlock is kept by PlayerDataManager, not in the GameData loaded above, so it is checked
    // separately after a restart.
    Restart();
    EXPECT_TRUE(PlayerDataManager::Instance()->GetItemForceUnlocked(1));
}

TEST_F(EquipTest, CoinsShortForAnItemOpenTheCoinShop) {
    // Less than item01's price of 250, so the press must ask about buying coins and equip nothing.
    Data()->SetCoin(100);
    StartMenu();
    Press("item01");
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->GetTag(), EquipLayer::kCoinsShortBox);
    EXPECT_EQ(TopBox()->GetText(), "金币不足。\n 是否要购买？");
    EXPECT_EQ(Slots()->GetItemCount(), 0);
    Answer("yesButton");
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->GetTab(), 1);
}

TEST_F(EquipTest, PlayWithNoLifeOpensTheShopOnItsLivesTab) {
    StartMenu();
    while (Lives() > 0)
        LifeSystem::Instance()->SubLifeCnt();
    Press("menu_play");
    // The state is still the main menu's: with no life left the press starts no game, and the
    // count does not drop below zero.
    EXPECT_EQ(GameManager::Instance()->GetGameState(), MainMenuState::Instance());
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->GetTab(), 2);
    EXPECT_EQ(Lives(), 0);
}

TEST_F(EquipTest, TheQuestBadgeShowsForANewQuestAndGoesWithTheQuestButton) {
    QuestManager::Instance()->SetNewQuestNoti(true);
    StartMenu();
    EXPECT_TRUE(Equip()->IsNewNotiShown(EquipLayer::kQuestBadge));
    engine::Node* badge = Find("questBadge");
    ASSERT_NE(badge, nullptr);
    ASSERT_FALSE(badge->getChildren().empty());
    // The position is read from the badge's first child, not from the node that bears the name.
    EXPECT_EQ(badge->getChildren()[0]->getPosition(), engine::Vec2(650, 950));
    EXPECT_FALSE(Equip()->IsNewNotiShown(EquipLayer::kGiftBadge));
    Press("menu_quest");
    // Opening the quests clears the manager's flag as well as the badge.
    EXPECT_FALSE(Equip()->IsNewNotiShown(EquipLayer::kQuestBadge));
    EXPECT_FALSE(QuestManager::Instance()->GetNewQuestNoti());
    EXPECT_NE(Find("questTable"), nullptr);  // the quest screen opened over the equip screen
}

TEST_F(EquipTest, TheShareButtonHandsTheSharedTextsToTheHost) {
    StartMenu();
    GamePlatforms::ServerSyncData* sync =
        GameManager::Instance()->GetGamePlatform()->GetServerSyncData();
    // Set after the screen is up, so the button has to read both texts when it is pressed.
    sync->SetKaKaoUrl("https://example.org/s");
    sync->SetKaKaoContent("一起玩");
    Press("kakao");
    ASSERT_EQ(shares_.size(), 1u);
    // The fixture's host handler joins link and text with a space into one entry.
    EXPECT_EQ(shares_[0], "https://example.org/s 一起玩");
}

}  // namespace
}  // namespace hub_test
