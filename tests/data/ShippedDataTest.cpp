#include <map>
#include <set>
#include <string>
#include <vector>

#include "Data/Equip.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "data/RecordFixture.h"

namespace records_test {
namespace {

// What the game reports for each quest index: a fixed value, or an amount that varies (the
// score, the coins, a count), and whether a second value 1 follows when the quest has two
// conditions.
struct Event {
    bool amount;  // the value varies; a report of the quest's own target is typical
    int value;    // the fixed value
    bool plusOne;
};

std::map<int, Event> EventTable() {
    std::map<int, Event> table;
    auto add = [&](std::vector<int> quests, Event e) {
        for (int q : quests)
            table[q] = e;
    };
    add({0, 1, 4, 8, 9, 15, 34, 45, 60, 17, 35, 47, 62, 19, 36, 48, 63}, {false, 1, false});
    add({7}, {false, 2, false});
    add({21}, {false, 3, false});
    add({22}, {false, 8, false});
    add({54}, {false, 30, false});
    add({5}, {false, 5, false});  // the fifth colour block of a merge is the first report
    add({10, 11, 12, 13, 25, 26, 27, 28}, {false, 1, false});  // at least one item equipped
    add({32}, {false, 2, false});
    add({51}, {false, 3, false});
    add({38, 18}, {false, 100, false});  // a full animal's gauge: 100 or more
    add({2, 31, 50, 65, 33, 53, 67}, {false, 100, true});
    add({3, 41, 23, 42}, {false, 0, true});                  // a hungry animal's gauge: 0
    add({6, 20, 30, 37, 52, 55, 66, 43}, {true, 0, false});  // the combo equal to the target
    add({24, 40, 56, 68}, {true, 0, true});                  // the quest's own target
    add({16, 46, 61, 39, 57, 69, 14, 29, 44, 58, 59, 70, 71, 72, 73, 74, 49, 64}, {true, 0, false});
    return table;
}

class ShippedDataTest : public RecordTest {};

TEST_F(ShippedDataTest, TheEventTableCoversEveryQuest) {
    const std::map<int, Event> table = EventTable();
    ASSERT_EQ(table.size(), 75u);
    EXPECT_EQ(table.begin()->first, 0);
    EXPECT_EQ(table.rbegin()->first, 74);
}

TEST_F(ShippedDataTest, SeventyFiveQuestsInFiveLevelsThatTheirEventsCanComplete) {
    QuestInformation* list = QuestInformation::Instance();
    ASSERT_EQ(list->GetQuestMaxCount(), 75);
    QuestManager* quests = QuestManager::Instance();
    EXPECT_EQ(quests->GetQuestLastLevel(), 6);

    for (const auto& [i, event] : EventTable()) {
        SCOPED_TRACE("quest " + std::to_string(i) + " " + list->GetTitle(i));
        EXPECT_EQ(list->GetQuestLevel(i), i / 15 + 1);
        EXPECT_GE(static_cast<unsigned char>(list->GetTitle(i)[0]), 0xE0);  // a Chinese text
        EXPECT_FALSE(list->GetDescription(i).empty());
        EXPECT_GT(list->GetRewardCoin(i), 0);
        EXPECT_GT(list->GetRewardExp(i), 0);
        EXPECT_GT(list->GetPassCoin(i), 0);
        EXPECT_GT(list->GetRewardGroup(i), 0);
        const std::vector<int> targets = list->GetCompleteMaxCnt(i);
        // One condition, or two where the report carries a second value 1.
        const int conditions = list->GetConditionCnt(i);
        ASSERT_TRUE(conditions == 1 || (event.plusOne && conditions == 2)) << conditions;
        ASSERT_EQ(targets.size(), static_cast<size_t>(conditions));
        if (conditions == 2) {
            EXPECT_EQ(targets[1], 1);
        }
        if (event.amount) {
            EXPECT_GT(targets[0], 0);
        }
        if (list->IsCumulative(i)) {
            EXPECT_GE(list->GetCumulativeMaxCnt(i), 2);
        }

        // Reporting the event completes the quest in one game, or in cumulativeMaxCnt reports.
        quests->SetCurLevel(list->GetQuestLevel(i));
        const int reports = list->IsCumulative(i) ? list->GetCumulativeMaxCnt(i) : 1;
        for (int r = 0; r < reports; ++r) {
            EXPECT_FALSE(quests->IsSuccess(i)) << "after " << r << " reports";
            std::vector<int> values{event.amount ? targets[0] : event.value};
            if (conditions == 2) values.push_back(1);
            quests->CheckQuest(THEME0, i, values);
        }
        EXPECT_TRUE(quests->IsSuccess(i));
    }
}

TEST_F(ShippedDataTest, ThirtyLevelsWithRisingThresholdsAndRewards) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    ASSERT_EQ(player->GetLastLevel(), 30);
    for (int level = 2; level <= 30; ++level) {
        EXPECT_GT(player->GetLevelMaxExp(level), player->GetLevelMaxExp(level - 1)) << level;
        EXPECT_GE(player->GetLevelReward(level), player->GetLevelReward(level - 1)) << level;
    }
    EXPECT_GT(player->GetLevelMaxExp(1), 0);
    // A level takes a few games, not one: the most a game gives is 350.
    EXPECT_GT(player->GetLevelMaxExp(2), 350);
}

TEST_F(ShippedDataTest, TheItemTextFileMatchesTheBuiltInTables) {
    Equip equip;
    ASSERT_TRUE(equip.LoadData("en"));
    ASSERT_EQ(equip.GetTitleImages().size(), 9u);
    ASSERT_EQ(equip.GetDescriptions().size(), 9u);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(equip.GetTitleImages()[k].asString(), equip.GetTitleImage(k));
        EXPECT_EQ(equip.GetDescriptions()[k].asString(), equip.GetDescription(k));
    }
    // Another language has no file of its own: the load fails and nothing changes.
    EXPECT_FALSE(equip.LoadData("fr"));
    EXPECT_EQ(equip.GetDescriptions().size(), 9u);
}

}  // namespace
}  // namespace records_test
