/*
 * Checks quest progress from report to reward against a generated list of 30 quests. Reports go
 * through CheckQuest, a succeeded quest is claimed through ClaimReward, and claiming the last open
 * quest of a level raises the quest level. Claims and skips need the save file, which exists once
 * Data() has created the GameManager, while plain progress works with QuestManager alone. Progress
 * is kept in UserDefault under per-theme keys, so several tests restart the game to see what was
 * really stored.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/LifeSystem.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Data/ThemeData.h"
#include "data/RecordFixture.h"
#include "engine/storage/UserDefault.h"

namespace records_test {
namespace {

// Two quest levels of 15 quests. Quest 0 has two conditions (10 and 1), quest 1 is cumulative
// (target 1, three times), quest 2 is a one-game quest with target 5, quest 3 a cumulative one
// with target 5 (twice); every other quest has one target of 1.
std::string QuestList() {
    std::string list = "{";
    // Indices 0 to 14 fall in level 1 and 15 to 29 in level 2, by i / 15 + 1. Index 14, the last
    // of level 1, is the only quest whose reward has a life.
    for (int i = 0; i < 30; ++i) {
        std::string targets = i == 0 ? "10/1" : (i == 2 || i == 3) ? "5" : "1";
        bool cumulative = i == 1 || i == 3;
        // The names run from quest_01 to quest_30. The zero padding makes name order equal number
        // order, so index i in the tests is the quest built with that i.
        list += std::string(i ? "," : "") + "\"quest_" + (i < 9 ? "0" : "") +
                std::to_string(i + 1) + "\":{\"isCumulative\":" + (cumulative ? "true" : "false") +
                ",\"cumulativeMaxCnt\":" +
                (i == 1   ? "3"
                 : i == 3 ? "2"
                          : "0") +
                ",\"coin_reward\":100,\"exp_reward\":10,\"coin_pass\":300" +
                ",\"level\":" + std::to_string(i / 15 + 1) +
                ",\"conditionCnt\":" + (i == 0 ? "2" : "1") + ",\"completeCnt\":\"" + targets +
                "\",\"rewardLifeCnt\":" + (i == 14 ? "1" : "0") +
                ",\"rewardGroup\":" + (i < 15 ? "7" : "9") + ",\"title\":\"任务" +
                std::to_string(i) + "\",\"description\":\"d\"}";
    }
    return list + "}";
}

class QuestTest : public RecordTest {
protected:
    void SetUp() override {
        // The base set-up must run first, because it creates the directory WriteAsset writes into.
        RecordTest::SetUp();
        WriteAsset("Data/QuestData_en.json", QuestList());
        // One row with a high threshold keeps the player at level 1: even all 30 quests give only
        // 300 experience. A player level-up could refill the lives and spoil the life counts
        // checked below.
        WriteAsset("Data/LevelData.json", "{\"a\":{\"levelUpMaxExp\":100000}}");
    }
    QuestManager* Quests() { return QuestManager::Instance(); }
    // Calling this also creates the GameManager and with it the save file that claims and skips
    // work on. A test that expects a claim to go through must have called it before.
    GameData* Data() { return GameManager::Instance()->GetGameDataFile()->GetGameData(); }
    // CheckQuest takes the values by reference and leaves the vector empty, also for a quest it
    // ignores. Taking them by value here lets the tests pass plain lists.
    void Report(int quest, std::vector<int> values) {
        Quests()->CheckQuest(THEME0, quest, values);
        EXPECT_TRUE(values.empty());
    }
    // Passes and claims quests first..last of the current level.
    void ClaimAll(int first, int last) {
        for (int i = first; i <= last; ++i) {
            Quests()->SetPassQuest(i);
            // The result is not checked, so callers stop one short of a level's last quest and
            // check that claim, which raises the level, by themselves.
            Quests()->ClaimReward(i);
        }
    }
};

TEST_F(QuestTest, ReadsTheListInNameOrder) {
    QuestInformation* list = QuestInformation::Instance();
    ASSERT_EQ(list->GetQuestMaxCount(), 30);
    EXPECT_EQ(list->GetCompleteMaxCnt(0), (std::vector<int>{10, 1}));
    EXPECT_EQ(list->GetConditionCnt(0), 2);
    EXPECT_TRUE(list->IsCumulative(1));
    EXPECT_EQ(list->GetCumulativeMaxCnt(1), 3);
    EXPECT_EQ(list->GetQuestLevel(29), 2);
    EXPECT_EQ(list->GetTitle(12), "任务12");
    EXPECT_EQ(list->GetRewardGroup(20), 9);
    EXPECT_EQ(list->GetQuestLevel(30), 0);  // outside the list
    // The list has two levels; the last level is one more, the state in which all of them are
    // done.
    EXPECT_EQ(Quests()->GetQuestLastLevel(), 3);

    std::vector<int> targets;
    char text[] = "7/3";
    list->setCompleteMaxCnt(3, text, targets);  // one number missing: 0
    EXPECT_EQ(targets, (std::vector<int>{7, 3, 0}));
}

TEST_F(QuestTest, TwoConditionsSucceedWhenBothReachTheirTargets) {
    // Reports within a game add up per condition, and each sum is capped by its own target: the
    // first goes 4, 8, 12 cut to 10, while the second stays at 1. Success needs both, so 8 and 1
    // is not enough.
    Report(0, {4, 1});
    Report(0, {4, 1});
    EXPECT_FALSE(Quests()->IsSuccess(0));
    EXPECT_EQ(Quests()->GetQuestCompleteCnt(0), (std::vector<int>{8, 1}));
    Report(0, {4, 1});
    EXPECT_TRUE(Quests()->IsSuccess(0));
    EXPECT_EQ(Quests()->GetQuestCompleteCnt(0), (std::vector<int>{10, 1}));  // 12 capped at 10
    EXPECT_TRUE(Quests()->GetNewQuestNoti());
    EXPECT_EQ(Quests()->GetNewQuestCount(), 1);
}

TEST_F(QuestTest, ACumulativeQuestSucceedsOnItsThirdQualifyingReport) {
    // A cumulative quest counts the reports that meet its target, here 1, and succeeds when that
    // counter reaches cumulativeMaxCnt, here 3.
    Report(1, {1});
    Report(1, {1});
    EXPECT_FALSE(Quests()->IsSuccess(1));
    EXPECT_EQ(Quests()->GetCumulativeCnt(1), 2);
    Report(1, {1});
    EXPECT_TRUE(Quests()->IsSuccess(1));
    EXPECT_EQ(Quests()->GetCumulativeCnt(1), 3);
}

TEST_F(QuestTest, ReportsOutsideTheActiveQuestsChangeNothing) {
    Report(16, {1});  // quest level 2
    EXPECT_FALSE(Quests()->IsSuccess(16));
    // A quest that was never advanced may have no counts yet or a single zero; both mean no
    // progress.
    EXPECT_TRUE(Quests()->GetQuestCompleteCnt(16).empty() ||
                Quests()->GetQuestCompleteCnt(16) == std::vector<int>{0});

    Report(5, {1});
    ASSERT_TRUE(Quests()->IsSuccess(5));
    // Success on the first report has already raised the count, so the repeated report is compared
    // with this value rather than with a fixed number.
    const int count = Quests()->GetNewQuestCount();
    Report(5, {1});  // already succeeded
    EXPECT_EQ(Quests()->GetNewQuestCount(), count);
    EXPECT_EQ(Quests()->GetQuestCompleteCnt(5), std::vector<int>{1});

    Report(-1, {1});  // no such quests
    Report(400, {1});

    // Fewer values than conditions: the missing one adds nothing.
    Report(0, {4});
    EXPECT_EQ(Quests()->GetQuestCompleteCnt(0), (std::vector<int>{4, 0}));
}

TEST_F(QuestTest, WhileThemeOneIsCurrentNoQuestAdvances) {
    // Creates the manager while theme 0 is still current, before the switch below.
    Quests();
    ThemeData::Instance()->SetCurTheme(THEME1);
    // Report names THEME0, yet nothing advances: the current theme decides, not only the theme
    // passed in.
    Report(5, {1});
    Report(1, {1});
    ThemeData::Instance()->SetCurTheme(THEME0);
    EXPECT_FALSE(Quests()->IsSuccess(5));
    EXPECT_EQ(Quests()->GetCumulativeCnt(1), 0);
}

TEST_F(QuestTest, AfterAGameOneGameQuestsStartAgainAndCumulativeOnesKeepTheirCounters) {
    Report(2, {3});
    Report(3, {3});
    Report(0, {10, 1});
    // Quest 2 is unfinished and lasts one game, so its 3 is dropped and a second 3 stays below the
    // target of 5; added up, 6 would have succeeded. Quest 3 is cumulative and keeps its 3, and
    // quest 0 has succeeded and keeps its counts.
    Quests()->ClearQuestData();
    EXPECT_TRUE(Quests()->GetQuestCompleteCnt(2).empty());
    EXPECT_EQ(Quests()->GetQuestCompleteCnt(3), std::vector<int>{3});
    EXPECT_EQ(Quests()->GetQuestCompleteCnt(0), (std::vector<int>{10, 1}));  // succeeded
    Report(2, {3});
    EXPECT_FALSE(Quests()->IsSuccess(2));  // 3, not 6
}

TEST_F(QuestTest, TheInGameNoticeShowsOnlyDuringPlay) {
    RecordedScreens screens;
    GameManager::Instance()->SetState(MainMenuState::Instance());
    // Quest 5 succeeds on the main menu without a notice, quest 6 during play with one. The exact
    // comparison below also rules out a late notice for quest 5.
    Report(5, {1});
    GameManager::Instance()->SetState(PlayState::Instance());
    Report(6, {1});
    Report(7, {0});  // not met: no notice
    EXPECT_EQ(screens.notices, std::vector<std::string>{"任务6"});
}

TEST_F(QuestTest, AClaimOnTheMainMenuRefreshesItAndStopsTheLifeBarBeforeTheLivesChange) {
    Data();  // the manager, with the save file the reward goes to
    LifeSystem::Instance()->SubLifeCnt();
    GameManager::Instance()->SetState(MainMenuState::Instance());
    // Registered only after the life is taken and the state is set, so the list holds just the
    // calls the claim makes.
    RecordedScreens screens;
    Quests()->SetPassQuest(14);  // its reward has a life
    // Quests 0 to 13 are unclaimed, so claiming the last quest of the level gives DONE and no
    // quest level-up.
    ASSERT_EQ(Quests()->ClaimReward(14), QUEST_CLAIM_DONE);
    EXPECT_EQ(screens.calls,
              (std::vector<std::string>{"UpdateMainMenuCoin", "UpdateMainMenuLevelGauge",
                                        "StopLifeBarTime", "RunLifeBarTimer"}));
}

TEST_F(QuestTest, WithoutASaveFileNothingIsClaimedOrPassed) {
    // Marks the quest as succeeded without any save file, so the refused claim below is due to the
    // missing file and not to an unfinished quest.
    Quests()->SetPassQuest(4);
    EXPECT_EQ(Quests()->ClaimReward(4), QUEST_CLAIM_NOT_READY);
    EXPECT_FALSE(Quests()->IsRewardCompleted(4));
    EXPECT_FALSE(Quests()->PassQuestWithCoins(5));
    EXPECT_FALSE(Quests()->IsSuccess(5));
    // A refused claim or skip must not create the GameManager as a side effect.
    EXPECT_FALSE(GameManager::HasInstance());
}

TEST_F(QuestTest, ClaimingTheLastQuestOfALevelRaisesTheQuestLevelAndPaysItsGems) {
    const long long coins = Data()->GetCoin();
    const long long gems = Data()->GetTopaz();
    // Takes the lives from five to four, so the one from quest 14 brings them back to five.
    LifeSystem::Instance()->SubLifeCnt();
    ClaimAll(0, 13);
    EXPECT_EQ(Quests()->GetCurLevel(), 1);
    Quests()->SetPassQuest(14);
    EXPECT_EQ(Quests()->ClaimReward(14), QUEST_CLAIM_QUEST_LEVELUP);
    EXPECT_EQ(Quests()->GetCurLevel(), 2);
    // Every quest of the level carries reward group 7, but the gems are paid once, when the level
    // is completed. Coins and experience are paid per quest: 15 * 100 and 15 * 10.
    EXPECT_EQ(Data()->GetTopaz(), gems + 7);
    EXPECT_EQ(Data()->GetCoin(), coins + 15 * 100);
    EXPECT_EQ(PlayerDataManager::Instance()->GetPlayerExp(), 150);
    EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), 5);  // quest 14's life

    // The last level's quests claimed: the level after the list, where nothing is active.
    ClaimAll(15, 28);
    Quests()->SetPassQuest(29);
    EXPECT_EQ(Quests()->ClaimReward(29), QUEST_CLAIM_QUEST_LEVELUP);
    EXPECT_EQ(Quests()->GetCurLevel(), 3);
    EXPECT_EQ(Quests()->GetCurLevel(), Quests()->GetQuestLastLevel());
    EXPECT_FALSE(Quests()->IsUpdateLevel());
    const int count = Quests()->GetNewQuestCount();
    // Quest 0 belongs to level 1, so at level 3 its report must leave the notice count alone.
    Report(0, {10, 1});
    EXPECT_EQ(Quests()->GetNewQuestCount(), count);

    Restart();
    EXPECT_EQ(Quests()->GetCurLevel(), 3);
}

TEST_F(QuestTest, AClaimThatWouldPassTheCoinLimitIsRefused) {
    Quests()->SetPassQuest(4);
    // The reward is 100 coins: from 99 below the limit it would end one above and is refused, from
    // 100 below it lands exactly on the limit and is paid. The refusal leaves the quest unclaimed,
    // so the same claim works once there is room.
    Data()->SetCoin(QuestManager::kMaxCoin - 99);
    EXPECT_EQ(Quests()->ClaimReward(4), QUEST_CLAIM_COIN_LIMIT);
    EXPECT_EQ(Data()->GetCoin(), QuestManager::kMaxCoin - 99);
    EXPECT_FALSE(Quests()->IsRewardCompleted(4));
    Data()->SetCoin(QuestManager::kMaxCoin - 100);
    EXPECT_EQ(Quests()->ClaimReward(4), QUEST_CLAIM_DONE);
    EXPECT_EQ(Quests()->ClaimReward(4), QUEST_CLAIM_NOT_READY);  // already claimed
    EXPECT_EQ(Quests()->ClaimReward(5), QUEST_CLAIM_NOT_READY);  // not succeeded
}

TEST_F(QuestTest, PassingNeedsThePassPriceInCoins) {
    // The pass price is 300: one coin less changes nothing, and the exact amount is enough and
    // leaves 0.
    Data()->SetCoin(299);
    EXPECT_FALSE(Quests()->PassQuestWithCoins(8));
    EXPECT_FALSE(Quests()->IsSuccess(8));
    EXPECT_EQ(Data()->GetCoin(), 299);
    Data()->SetCoin(300);
    EXPECT_TRUE(Quests()->PassQuestWithCoins(8));
    EXPECT_TRUE(Quests()->IsSuccess(8));
    EXPECT_EQ(Data()->GetCoin(), 0);
}

// A claim and a skip move coins beside the quest data: both are on disk when the call returns,
// so a process killed right after it keeps the reward and the payment (Restart saves nothing).
TEST_F(QuestTest, AClaimAndASkipAreWrittenWithTheCoinsTheyMove) {
    Data()->SetCoin(1000);
    Quests()->SetPassQuest(14);
    ASSERT_EQ(Quests()->ClaimReward(14), QUEST_CLAIM_DONE);
    ASSERT_TRUE(Quests()->PassQuestWithCoins(8));
    Restart();
    // The claim pays 100 and the skip costs 300, so 800 coins must be read back from disk.
    EXPECT_EQ(Data()->GetCoin(), 1000 + 100 - 300);
    EXPECT_TRUE(Quests()->IsRewardCompleted(14));
    EXPECT_TRUE(Quests()->IsSuccess(8));
    EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), 6);  // quest 14's life, flushed too
    EXPECT_EQ(Quests()->ClaimReward(14), QUEST_CLAIM_NOT_READY);
}

// With a save file that cannot be written, a skip takes nothing and passes nothing.
TEST_F(QuestTest, ASkipWhoseCoinsCannotBeSavedPassesNothing) {
    // Exactly the price of a pass, so a lack of coins cannot be what keeps the quest from passing.
    Data()->SetCoin(300);
    std::filesystem::create_directories(DataPath("gameData.dat"));  // a rename over it fails
    EXPECT_TRUE(Quests()->PassQuestWithCoins(8));
    EXPECT_FALSE(Quests()->IsSuccess(8));
    EXPECT_EQ(Data()->GetCoin(), 300);
}

TEST_F(QuestTest, ProgressIsStoredPerThemeAndReadBack) {
    Quests();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A first start stores every quest fresh and quest level 1.
    const std::string stored = store->getStringForKey("theme0_Quest");
    // The spelling in these keys is part of the stored format; changing it would orphan saved
    // progress.
    EXPECT_NE(stored.find("\"theme0_quset_01\""), std::string::npos);
    EXPECT_NE(stored.find("\"theme0_quset_30\""), std::string::npos);
    EXPECT_NE(stored.find("\"cntQuestComplete1\""), std::string::npos);
    EXPECT_EQ(store->getIntegerForKey("Theme0_QuestCurLevel"), 1);
    EXPECT_FALSE(store->hasKey("theme1_Quest"));

    // Three kinds of progress: partial counts on quest 0, one of two qualifying reports on quest
    // 3, and quest 9 succeeded but unclaimed. SaveData has to come before Restart, which saves
    // nothing itself.
    Report(0, {4, 1});
    Report(3, {5});
    Report(9, {1});
    Quests()->SaveData();
    Restart();
    EXPECT_EQ(Quests()->GetQuestCompleteCnt(0), (std::vector<int>{4, 1}));
    EXPECT_EQ(Quests()->GetCumulativeCnt(3), 1);
    EXPECT_TRUE(Quests()->IsSuccess(9));
    EXPECT_FALSE(Quests()->IsRewardCompleted(9));
    // A succeeded quest waiting for its claim raises the notice at start.
    EXPECT_TRUE(Quests()->GetNewQuestNoti());
}

TEST_F(QuestTest, AStoredLevelOfZeroIsWrittenBackAsOne) {
    Quests()->SaveData();
    engine::UserDefault::getInstance()->setIntegerForKey("Theme0_QuestCurLevel", 0);
    // Restart reads the store back from its file, so the 0 must be flushed first. The living
    // manager still holds level 1, but it is released without saving and cannot overwrite the 0.
    engine::UserDefault::getInstance()->flush();
    Restart();
    EXPECT_EQ(Quests()->GetCurLevel(), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("Theme0_QuestCurLevel"), 1);
}

TEST_F(QuestTest, UnparsableProgressStartsEmptyAndStillWorks) {
    // Set before the first Quests() call, so the manager meets the broken text when it is created.
    // Level 1 is stored beside it, which makes quest 5 active, and it must still complete although
    // no progress entry could be read.
    engine::UserDefault::getInstance()->setStringForKey("theme0_Quest", "{broken");
    engine::UserDefault::getInstance()->setIntegerForKey("Theme0_QuestCurLevel", 1);
    EXPECT_FALSE(Quests()->IsSuccess(5));
    Report(5, {1});
    EXPECT_TRUE(Quests()->IsSuccess(5));
}

}  // namespace
}  // namespace records_test
