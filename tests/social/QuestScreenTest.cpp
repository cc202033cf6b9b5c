/*
 * Puts quests into chosen states through the quest manager, opens the quest screen and checks
 * rows, boxes and payouts, with no server answers involved. A row's number is its place in the
 * list, which starts at the current level's first quest, so it equals the quest's number at level
 * 1 and is smaller at later levels. Rewards and skips go through a box that has to be answered
 * before anything is paid. Where storage matters, the test restarts the game and reads the values
 * again.
 */
#include <string>

#include "Data/LifeSystem.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Scenes/Quest/QuestLayer.h"
#include "Scenes/Quest/QuestLevelUpLayer.h"
#include "Scenes/Quest/QuestMsgBox.h"
#include "Scenes/Quest/QuestTableViewCell.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "social/SocialFixture.h"

namespace social_test {
namespace {

// The quest screen on the shipped quest list (75 quests, 15 per level).
class QuestScreenTest : public SocialTest {
protected:
    QuestManager* Quests() { return QuestManager::Instance(); }
    QuestLayer* OpenQuests() { return Open(QuestLayer::create()); }
    // Taps row `row`'s button `name` ("detail", "reward", "pass"), scrolled into view.
    void Press(QuestLayer* screen, const std::string& name, unsigned row) {
        // Rows out of view have no buttons to find, so scrolling comes first. The button's name is
        // the kind plus the row: "pass" and 15 give "pass15".
        ScrollToRow(screen->GetTableView(), row);
        auto* button = Find<engine::MenuItem>(name + std::to_string(row));
        ASSERT_NE(button, nullptr) << name << row;
        TapNode(button);
    }
    Json::Value Row(unsigned row) {
        // The copy has to outlive the loop, which refers into it.
        const Json::Value screen = UiEntry("QuestLayer");
        for (const Json::Value& entry : screen["rows"])
            if (entry["index"].asUInt() == row) return entry;
        return Json::Value();
    }
    // True when the row shows `frame` (under any of its pictures' names).
    static bool Shows(const Json::Value& row, const std::string& frame) {
        for (const Json::Value& shown : row["pictures"])
            if (shown.asString() == frame) return true;
        return false;
    }
};

TEST_F(QuestScreenTest, TheListHoldsTheCurrentLevelsQuestsAndEveryLaterOne) {
    QuestLayer* screen = OpenQuests();
    EXPECT_EQ(UiEntry("QuestLayer")["rowCount"].asInt(), 75);
    Json::Value first = Row(0);
    EXPECT_EQ(first["labels"]["title"].asString(), QuestInformation::Instance()->GetTitle(0));
    EXPECT_TRUE(Shows(first, "step_1.png"));
    EXPECT_FALSE(Shows(first, "quest_befor.png"));

    // A quest of level 2 seen at level 1: covered, and its skip button does nothing.
    ScrollToRow(screen->GetTableView(), 15);
    // At level 1 the list starts with quest 0, so row 15 is quest 15, the first one of level 2.
    Json::Value later = Row(15);
    EXPECT_TRUE(Shows(later, "quest_befor.png"));
    EXPECT_TRUE(Shows(later, "step_2.png"));
    EXPECT_TRUE(later["buttons"]["pass15"]["visible"].asBool());
    Press(screen, "pass", 15);
    EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());

    screen->removeFromParent();
    frames(1);
    Quests()->SetCurLevel(2);
    screen = OpenQuests();
    // The 15 quests of level 1 are gone: 75 - 15 = 60, and row 0 is now quest 15.
    EXPECT_EQ(UiEntry("QuestLayer")["rowCount"].asInt(), 60);
    EXPECT_EQ(Row(0)["labels"]["title"].asString(), QuestInformation::Instance()->GetTitle(15));
    // The level changes under an open screen, and reloadData alone must bring the row count to
    // zero. The count therefore has to come from the quest manager at each reload, not from when
    // the screen was opened.
    Quests()->SetCurLevel(Quests()->GetQuestLastLevel());
    engine::TableView* table = screen->GetTableView();
    table->reloadData();
    EXPECT_EQ(table->getNumberOfCells(), 0u);  // every quest done: no rows
}

TEST_F(QuestScreenTest, EachRowShowsItsQuestsState) {
    Quests()->SetPassQuest(7);  // cumulative, succeeded, reward waiting
    Quests()->SetPassQuest(9);
    Quests()->SetRewardComplete(9);
    QuestLayer* screen = OpenQuests();
    // Taken before the scroll to row 7, which may move row 0 out of view.
    Json::Value open = Row(0);
    ScrollToRow(screen->GetTableView(), 7);
    Json::Value succeeded = Row(7), claimed = Row(9);
    EXPECT_TRUE(open["buttons"]["pass0"]["visible"].asBool());
    EXPECT_FALSE(open["buttons"]["reward0"]["visible"].asBool());
    EXPECT_FALSE(Shows(open, "quest_success_text.png"));
    EXPECT_EQ(open["hiddenLabels"][0].asString(), "progress");  // not cumulative
    ASSERT_FALSE(succeeded.isNull()) << UiEntry("QuestLayer").toStyledString();
    EXPECT_TRUE(succeeded["buttons"]["reward7"]["visible"].asBool());
    EXPECT_FALSE(succeeded["buttons"]["pass7"]["visible"].asBool());
    EXPECT_TRUE(Shows(succeeded, "quest_success_text.png"));
    EXPECT_TRUE(Shows(succeeded, "quest_bg02.png"));
    // Still 0 of 3 although the quest succeeded: passing a quest marks it as done without raising
    // its count.
    EXPECT_EQ(succeeded["labels"]["progress"].asString(), "0/3");
    EXPECT_TRUE(succeeded["hiddenLabels"].isNull());
    // A claimed quest is dimmed and has lost both its reward button and its success mark, which
    // sets it apart from one whose reward is waiting.
    EXPECT_TRUE(Shows(claimed, "quest_dim_bg.png"));
    EXPECT_FALSE(claimed["buttons"]["reward9"]["visible"].asBool());
    EXPECT_FALSE(Shows(claimed, "quest_success_text.png"));
}

TEST_F(QuestScreenTest, TheProgressOfTheComboTotalsIsTheirFirstCounter) {
    Quests()->SetCurLevel(3);
    std::vector<int> values{7};
    Quests()->CheckQuest(THEME0, 39, values);  // target 10
    QuestLayer* screen = OpenQuests();
    // Asks the screen for the cell directly, so the quest need not be in view. Level 3 starts at
    // quest 30, after two levels of 15, which puts quest 39 in row 9.
    auto text = [&](int quest) {
        auto* cell = dynamic_cast<QuestTableViewCell*>(
            screen->tableCellAtIndex(screen->GetTableView(), static_cast<unsigned>(quest - 30)));
        return dynamic_cast<engine::LabelTTF*>(
                   cell->getChildByTag(QuestTableViewCell::kProgressTag))
            ->getString();
    };
    EXPECT_EQ(text(39), "7/10");
    EXPECT_EQ(text(38), "0/5");  // a cumulative quest: its count of the cumulative target
    Quests()->SetCurLevel(4);
    values = {3};
    Quests()->CheckQuest(THEME0, 58, values);
    // The level has changed since the cells were made. At level 4 the list starts at quest 45, so
    // quest 58 is row 13, and its text is the bare counter without a target.
    screen->GetTableView()->reloadData();
    auto* cell = dynamic_cast<QuestTableViewCell*>(
        screen->tableCellAtIndex(screen->GetTableView(), 58 - 45));
    EXPECT_EQ(dynamic_cast<engine::LabelTTF*>(cell->getChildByTag(QuestTableViewCell::kProgressTag))
                  ->getString(),
              "3");
}

TEST_F(QuestScreenTest, TheDetailBoxShowsTheQuestAndOnlyAPressAfterACellTouchActs) {
    QuestLayer* screen = OpenQuests();
    // A button activated without its cell being touched does nothing.
    Find<engine::MenuItem>("detail0")->activate();
    EXPECT_TRUE(UiEntry("QuestMsgBox").isNull());

    // Press sends a real tap that touches the cell on its way, so the same kind of button now
    // opens the box.
    Press(screen, "detail", 4);
    Json::Value box = UiEntry("QuestMsgBox");
    ASSERT_FALSE(box.isNull());
    QuestInformation* list = QuestInformation::Instance();
    EXPECT_EQ(box["labels"]["label_quest_title"].asString(), list->GetTitle(4));
    EXPECT_EQ(box["labels"]["label_quest_content"].asString(), list->GetDescription(4));
    EXPECT_EQ(box["labels"]["label_quest_level"].asString(), "1");
    EXPECT_EQ(box["labels"]["label_quest_coin"].asString(), "100");
    EXPECT_EQ(box["labels"]["label_quest_exp"].asString(), "50");
    EXPECT_EQ(box["labels"]["label_quest_life"].asString(), "1");
    EXPECT_FALSE(UiEntry("QuestLayer")["buttons"]["questClose"]["enabled"].asBool());  // locked
    TapNode(Find("questBoxClose"));
    EXPECT_TRUE(UiEntry("QuestMsgBox").isNull());
    // Closing the box must give the quest screen its buttons back, or the player could not leave
    // it.
    EXPECT_TRUE(UiEntry("QuestLayer")["buttons"]["questClose"]["enabled"].asBool());
}

TEST_F(QuestScreenTest, ClaimingTheLastRewardOfLevel1ShowsLevel2AndStar01) {
    // Quests 0 to 13 are claimed and 14 is left with its reward waiting, so one claim completes
    // the 15 quests of level 1.
    for (int i = 0; i < 14; ++i) {
        Quests()->SetPassQuest(i);
        Quests()->SetRewardComplete(i);
    }
    Quests()->SetPassQuest(14);
    const long long gems = Data()->GetTopaz();
    const long long coins = Data()->GetCoin();
    QuestLayer* screen = OpenQuests();
    Press(screen, "reward", 14);
    ASSERT_FALSE(UiEntry("QuestMsgBox").isNull());
    EXPECT_EQ(UiEntry("QuestMsgBox")["labels"]["label_quest_coin"].asString(), "100");
    TapNode(Find("questBoxOk"));

    EXPECT_EQ(Quests()->GetCurLevel(), 2);
    // The 5 gems are the reward for finishing the level, the same 5 that the level-up screen shows
    // below; the 100 coins on the next line belong to the quest itself.
    EXPECT_EQ(Data()->GetTopaz(), gems + 5);
    EXPECT_EQ(Data()->GetCoin(), coins + 100);
    EXPECT_EQ(UiEntry("QuestLayer")["rowCount"].asInt(), 60);
    EXPECT_EQ(Row(0)["labels"]["title"].asString(), QuestInformation::Instance()->GetTitle(15));
    Json::Value levelUp = UiEntry("QuestLevelUpLayer");
    ASSERT_FALSE(levelUp.isNull());
    EXPECT_EQ(levelUp["labels"]["label_reward_group"].asString(), "5");
    // The level-up screen is the quest screen's last child, and its star stands for the level just
    // finished, 1, not for the new level 2.
    EXPECT_EQ(dynamic_cast<QuestLevelUpLayer*>(screen->getChildren().back())->GetStarLevel(), 1);
    TapNode(Find("questLevelUpConfirm"));
    EXPECT_TRUE(UiEntry("QuestLevelUpLayer").isNull());
    EXPECT_TRUE(UiEntry("LevelUpLayer").isNull());  // 50 experience raise no player level

    // The claim and the coins it paid are on disk at once.
    Restart();
    EXPECT_EQ(Data()->GetCoin(), coins + 100);
    EXPECT_EQ(QuestManager::Instance()->GetCurLevel(), 2);
}

TEST_F(QuestScreenTest, AClaimPastTheCoinLimitIsRefusedWithBox5) {
    Quests()->SetPassQuest(2);
    // Leaves room for just 50 coins, less than the reward pays.
    Data()->SetCoin(QuestManager::kMaxCoin - 50);
    QuestLayer* screen = OpenQuests();
    Press(screen, "reward", 2);
    TapNode(Find("questBoxOk"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"金币兑换超限，不能购买。"});
    EXPECT_EQ(MsgBox::GetOpenBoxes().back()->GetTag(), QuestLayer::kCoinLimitBoxTag);
    EXPECT_FALSE(Quests()->IsRewardCompleted(2));
    // The claim is refused as a whole: the 50 coins that would fit are not paid, and the reward
    // stays unclaimed so that it can be taken later.
    EXPECT_EQ(Data()->GetCoin(), QuestManager::kMaxCoin - 50);
    // -1 means that no quest is selected; a refused claim must not leave its quest behind for the
    // next box.
    EXPECT_EQ(screen->GetSelectedQuest(), -1);
}

TEST_F(QuestScreenTest, SkippingWithExactlyThePassPriceLeavesNoCoinsAndTheRewardToClaim) {
    QuestLayer* screen = OpenQuests();
    // One coin less than the price. The question is still asked, and the balance is checked after
    // the answer is yes.
    Data()->SetCoin(499);
    Press(screen, "pass", 3);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"跳过将消耗500金币，\n 你确定要跳过吗？"});
    AnswerBox(MSGBOX_BUTTON_YES);
    EXPECT_FALSE(Quests()->IsSuccess(3));  // too few: the coin shop instead, on its coin tab
    EXPECT_EQ(Data()->GetCoin(), 499);
    ASSERT_FALSE(UiEntry("ShopLayer").isNull());
    EXPECT_FALSE(UiEntry("ShopLayer")["buttons"]["tabCoin"]["enabled"].asBool());  // the open tab
    TapNode(Find("shopClose"));
    EXPECT_TRUE(UiEntry("ShopLayer").isNull());

    Data()->SetCoin(500);
    Press(screen, "pass", 3);
    // Refusing with enough coins must change nothing, which is why the next press can ask the same
    // question again.
    AnswerBox(MSGBOX_BUTTON_NO);
    EXPECT_FALSE(Quests()->IsSuccess(3));
    Press(screen, "pass", 3);
    AnswerBox(MSGBOX_BUTTON_YES);
    EXPECT_TRUE(Quests()->IsSuccess(3));
    EXPECT_FALSE(Quests()->IsRewardCompleted(3));
    // 500 - 500 = 0: a balance equal to the price is enough. The skip marks the quest as succeeded
    // but pays no reward, so its reward button appears in the row.
    EXPECT_EQ(Data()->GetCoin(), 0);
    Json::Value row = Row(3);
    EXPECT_TRUE(row["buttons"]["reward3"]["visible"].asBool());
    EXPECT_TRUE(Shows(row, "quest_success_text.png"));
    Restart();
    EXPECT_EQ(Data()->GetCoin(), 0);
    EXPECT_TRUE(QuestManager::Instance()->IsSuccess(3));
}

TEST_F(QuestScreenTest, CloseGivesTheScreensBelowTheirButtonsBack) {
    auto* below = engine::MenuItem::create();
    below->setName("belowButton");
    // Placed in the scene before the quest screen opens, so that opening locks it and closing has
    // something to unlock.
    screen_->addChild(engine::Menu::create(below));
    OpenQuests();
    EXPECT_FALSE(below->isEnabled());
    TapNode(Find("questClose"));
    EXPECT_TRUE(UiEntry("QuestLayer").isNull());
    EXPECT_TRUE(below->isEnabled());
}

}  // namespace
}  // namespace social_test
