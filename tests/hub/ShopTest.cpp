#include "Scenes/Shop/ShopTableViewCell.h"
#include "hub/HubFixture.h"

namespace hub_test {
namespace {

class ShopTest : public HubTest {
protected:
    /// The main menu with the shop open on `tab`.
    void OpenShop(int tab) {
        StartMenu();
        menu_->PushShop(tab);
        frames(1);
        ASSERT_NE(ShopList(), nullptr);
        ASSERT_EQ(ShopList()->getShopType(), tab);
    }
    /// Presses the buy button of `row`, as a finger does: the tap reaches the row, then the button.
    void Buy(int row) { Press(ShopTableViewCell::BuyButtonName(row)); }
};

TEST_F(ShopTest, Buying3850CoinsFor50Gems) {
    Data()->SetTopaz(60);
    OpenShop(1);
    Buy(1);
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->GetTag(), ShopListLayer::kConfirmCoinBox);
    EXPECT_EQ(TopBox()->GetText(), "使用50个钻石换取3850金币，你要兑换吗？");
    Answer("yesButton");
    EXPECT_EQ(Data()->GetTopaz(), 10);
    EXPECT_EQ(Data()->GetCoin(), 1000 + 3850);
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->GetTag(), ShopListLayer::kSuccessBox);
    EXPECT_EQ(TopBox()->GetText(), "购买成功");
    EXPECT_EQ(Label("coinLabel"), "4,850");
    GameDataFile saved("gameData.dat");
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.GetGameData()->GetCoin(), 4850);
    EXPECT_EQ(saved.GetGameData()->GetTopaz(), 10);
}

// Each offer refused at a limit or a short gem balance changes nothing. The coins' limit: 99999300
// + 700 passes 99999999 (99999000 + 700 does not, and is sold).
TEST_F(ShopTest, LimitsAndShortGemsAreRefusedWithTheirBoxes) {
    const struct {
        int tab, row;
        long long coins, gems;
        int lives;
        int box;
        const char* text;
    } cases[] = {
        {1, 0, 99999300, 100, 5, 5, "金币兑换超限，不能购买。"},
        {1, 0, 99999000, 100, 5, 4, "使用10个钻石换取700金币，你要兑换吗？"},
        {2, 0, 1000, 100, 1000, 7, "草莓数量已到上限,不能购买"},
        {2, 0, 1000, 100, 999, 6, "使用5个钻石换取5草莓，你要兑换吗？"},
        {1, 0, 1000, 7, 5, 3, "还需要3个钻石。\n 是否购买？"},
        {2, 1, 1000, 7, 5, 3, "还需要3个钻石。\n 是否购买？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Data()->SetCoin(c.coins);
        Data()->SetTopaz(c.gems);
        LifeSystem::Instance()->SetLifeCnt(c.lives);
        OpenShop(c.tab);
        Buy(c.row);
        ASSERT_NE(TopBox(), nullptr);
        EXPECT_EQ(TopBox()->GetTag(), c.box);
        EXPECT_EQ(TopBox()->GetText(), c.text);
        Answer(TopBox()->GetType() == MSGBOX_OK ? "okButton" : "noButton");
        EXPECT_EQ(TopBox(), nullptr);
        EXPECT_EQ(Data()->GetCoin(), c.coins);
        EXPECT_EQ(Data()->GetTopaz(), c.gems);
        EXPECT_EQ(Lives(), c.lives);
    }
}

TEST_F(ShopTest, FiveLivesAt999Make1004) {
    LifeSystem::Instance()->SetLifeCnt(999);
    OpenShop(2);
    Buy(0);
    Answer("yesButton");
    EXPECT_EQ(Lives(), 1004);
    EXPECT_EQ(Data()->GetTopaz(), 5);
}

TEST_F(ShopTest, ElevenLivesWithThreeLeftShowPlusNine) {
    Data()->SetTopaz(10);
    while (Lives() > 3)
        LifeSystem::Instance()->SubLifeCnt();
    OpenShop(2);
    ASSERT_TRUE(LifeBar()->IsTicking());
    Buy(1);
    Answer("yesButton");
    EXPECT_EQ(Lives(), 14);
    EXPECT_EQ(Data()->GetTopaz(), 0);
    EXPECT_EQ(Label("life_label"), "+9");
    EXPECT_FALSE(LifeBar()->IsTicking());
    Restart();
    EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), 14);
}

// Coins the equip screen would give back count against the limit: a refund never passes it.
TEST_F(ShopTest, TheCoinLimitCountsTheItemsTheEquipScreenWouldGiveBack) {
    Data()->SetCoin(99999500);
    StartMenu();
    Press("item01");
    ASSERT_EQ(Data()->GetCoin(), 99999250);
    menu_->PushShop(1);
    frames(1);
    Buy(0);  // 99999250 + 700 fits, but not with the 250 coming back
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->GetTag(), ShopListLayer::kCoinLimitBox);
    Answer("okButton");
    Press("shopClose");
    Press("slot0");
    EXPECT_EQ(Data()->GetCoin(), 99999500);
}

TEST_F(ShopTest, ABuyButtonWithoutATouchedRowDoesNothing) {
    OpenShop(1);
    ShopList()->onMenuItemClicked(nullptr);
    EXPECT_EQ(TopBox(), nullptr);
    EXPECT_EQ(ShopList()->GetSelectedRow(), -1);
}

TEST_F(ShopTest, TheTabsSwitchTheRowsAndShowTheOpenOneAsSelected) {
    OpenShop(1);
    EXPECT_FALSE(Pressable("tabCoin"));
    EXPECT_TRUE(Pressable("tabLife"));
    EXPECT_EQ(UiScreen("ShopListLayer")["rows"][0]["labels"]["amount"].asString(), "700");
    Press("tabLife");
    EXPECT_EQ(Shop()->GetTab(), 2);
    EXPECT_TRUE(Pressable("tabCoin"));
    EXPECT_FALSE(Pressable("tabLife"));
    const Json::Value row = UiScreen("ShopListLayer")["rows"][4];
    EXPECT_EQ(row["labels"]["amount"].asString(), "150");
    EXPECT_EQ(row["labels"]["price"].asString(), " X 100");
    EXPECT_TRUE(row["buttons"]["buy4"]["enabled"].asBool()) << row.toStyledString();
}

// The shop holds the screens below it; closing it gives back exactly what it held.
TEST_F(ShopTest, CloseGivesTheScreensBelowTheirButtonsBack) {
    OpenShop(1);
    EXPECT_FALSE(Pressable("menu_play"));
    EXPECT_FALSE(Pressable("menuItemOption"));
    Press("shopClose");
    frames(1);
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_TRUE(Pressable("menu_play"));
    EXPECT_TRUE(Pressable("menuItemOption"));
    EXPECT_FALSE(Pressable("menuItemHome"));  // the open sub-screen's button stays selected
}

}  // namespace
}  // namespace hub_test
