#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "data/RecordFixture.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/storage/UserDefault.h"

namespace records_test {
namespace {

// Values at the far ends of their types in the settings store, as a damaged or edited store holds
// them. Each one is clamped to what the game can hold when it is read, and what the game then
// does with it stays in range (the sanitizer build turns any overflow into a failure).
class StoredBoundsTest : public RecordTest {
protected:
    // Starts the game on a settings file holding `settings` (a JSON object text).
    void StartWith(const std::string& settings) {
        ReleaseGame();
        engine::UserDefault::destroyInstance();
        WriteFile(DataPath("settings.json"), settings);
        GameManager::Instance()->Init();
    }
};

// The stored progress of the shipped list's quests 0 to `index`, as the store keeps it: quest i
// is the i-th member by name, so every quest before `index` is there too (fresh), and `index`
// holds `fields`.
std::string QuestProgress(int index, const std::string& fields) {
    std::string text = "{";
    for (int i = 0; i <= index; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "theme0_quset_%02d", i + 1);
        text += std::string(i ? ", " : "") + "\"" + name + "\": {" +
                (i == index ? fields : "\"isSuccess\": false") + "}";
    }
    return text + "}";
}

std::string Quoted(const std::string& text) {
    Json::Value value(text);
    return value.toStyledString();
}

TEST_F(StoredBoundsTest, StoredValuesAreClampedToWhatTheGameHolds) {
    // The shipped list: quest 7 is cumulative (target 2, three times), reported with 2.
    constexpr int kCumulativeQuest = 7;
    struct Case {
        const char* what;
        std::string settings;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a quest level of 2147483647",
         "{\"Theme0_QuestCurLevel\": 2147483647, \"theme0_Quest\": " +
             Quoted(QuestProgress(0, "\"isSuccess\": false")) + "}",
         [] {
             QuestManager* quests = QuestManager::Instance();
             EXPECT_EQ(quests->GetCurLevel(), quests->GetQuestLastLevel());
             std::vector<int> values{1};
             quests->CheckQuest(THEME0, 0, values);
             quests->ClearQuestData();
             EXPECT_FALSE(quests->IsUpdateLevel());
             EXPECT_FALSE(quests->IsSuccess(0));
         }},
        {"a force-unlock count of 2147483647",
         "{\"forceUnlockCount\": 2147483647, \"questCurrentLevel\": " +
             Quoted("{\"playerLevel\": 1, \"playerExp\": 0}") + "}",
         [] {
             PlayerDataManager* player = PlayerDataManager::Instance();
             EXPECT_EQ(player->GetForceUnlockPrice(), 20 * (PlayerData::kItemCount + 1));
             player->ForceUnlockItem();
             EXPECT_EQ(player->GetForceUnlockPrice(), 20 * (PlayerData::kItemCount + 1));
         }},
        {"a cumulative count of 2147483647",
         "{\"Theme0_QuestCurLevel\": 1, \"theme0_Quest\": " +
             Quoted(QuestProgress(kCumulativeQuest,
                                  "\"cntCumulative\": 2147483647, \"cntQuestComplete0\": 2")) +
             "}",
         [] {
             QuestManager* quests = QuestManager::Instance();
             EXPECT_EQ(quests->GetCumulativeCnt(kCumulativeQuest),
                       QuestInformation::kMaxCumulative);
             std::vector<int> values{2};
             quests->CheckQuest(THEME0, kCumulativeQuest, values);
             EXPECT_TRUE(quests->IsSuccess(kCumulativeQuest));
         }},
        {"a level and experience of 2147483647",
         "{\"questCurrentLevel\": " +
             Quoted("{\"playerLevel\": 2147483647, \"playerExp\": 2147483647}") + "}",
         [] {
             PlayerDataManager* player = PlayerDataManager::Instance();
             EXPECT_EQ(player->GetPlayerLevel(), PlayerData::kMaxPlayerLevel);
             EXPECT_EQ(player->GetPlayerExp(), static_cast<float>(PlayerData::kMaxPlayerExp));
             engine::StateDump::collect();  // the dump shows the experience as an int
             player->ResultScore(100000, 4);
             EXPECT_EQ(player->GetPlayerExp(), player->GetLastLevelMaxExp());
         }},
        {"statistics at the ends of 64 bits",
         "{\"myInfoMation\": " +
             Quoted("{\"BestScore\": 9223372036854775807, \"AllPlayGame\": "
                    "9223372036854775807, \"AllGainCoin\": 9223372036854775807, "
                    "\"AllMatchBlock\": -9223372036854775808, \"AllPlayTime\": 2147483647, "
                    "\"BestCombo\": 2147483647}") +
             "}",
         [] {
             MyInformation* stats = MyInformation::Instance();
             EXPECT_EQ(stats->GetBestScore(), MyInformation::kBestScoreCap);
             EXPECT_EQ(stats->GetAllPlayGame(), MyInformation::kCounterCap);
             EXPECT_EQ(stats->GetAllMatchBlock(), 0);
             EXPECT_EQ(stats->GetAllPlayTime(), MyInformation::kAllPlayTimeCap);
             EXPECT_EQ(stats->GetBestCombo(), MyInformation::kBestComboCap);
             stats->AddAllGainCoin(LLONG_MAX);
             EXPECT_EQ(stats->GetAllGainCoin(), MyInformation::kCounterCap);
             stats->SetInformation(5, PlayInformation());
             EXPECT_EQ(stats->GetAllPlayGame(), MyInformation::kCounterCap);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture logs;
        StartWith(c.settings);
        c.check();
        EXPECT_TRUE(logs.contains("clamped") || logs.contains("set to")) << c.what;
    }
}

TEST_F(StoredBoundsTest, AQuestListBeyondSaneBoundsIsCutToThemWithALogLine) {
    // One quest asking for 2^31 - 1 conditions (8 GiB of counters), at a level that overflows
    // `level * 15`, with rewards and targets no claim can hold.
    WriteAsset("Data/QuestData_en.json",
               "{\"quest_01\": {\"conditionCnt\": 2147483647, \"level\": 2147483647, "
               "\"completeCnt\": \"99999999999/-5\", \"coin_reward\": 2147483647, "
               "\"exp_reward\": -2147483648, \"coin_pass\": -1, \"rewardLifeCnt\": 2147483647, "
               "\"rewardGroup\": 2147483647, \"cumulativeMaxCnt\": -7}}");
    engine::LogCapture logs;
    QuestInformation* list = QuestInformation::Instance();
    EXPECT_EQ(list->GetConditionCnt(0), QuestInformation::kMaxConditions);
    EXPECT_EQ(list->GetCompleteMaxCnt(0).size(),
              static_cast<size_t>(QuestInformation::kMaxConditions));
    EXPECT_EQ(list->GetCompleteMaxCnt(0)[0], INT_MAX);
    EXPECT_EQ(list->GetCompleteMaxCnt(0)[1], 0);
    EXPECT_EQ(list->GetQuestLevel(0), QuestInformation::kMaxQuestLevel);
    EXPECT_LE(list->GetRewardCoin(0), QuestManager::kMaxCoin);
    EXPECT_EQ(list->GetRewardExp(0), 0);
    EXPECT_EQ(list->GetPassCoin(0), 0);
    EXPECT_LE(list->GetRewardLife(0), LifeSystem::kMaxLifeCnt);
    EXPECT_EQ(list->GetCumulativeMaxCnt(0), 0);
    EXPECT_TRUE(logs.contains("conditionCnt"));

    // The game built on it still runs.
    QuestManager* quests = QuestManager::Instance();
    std::vector<int> values{1, 1};
    quests->CheckQuest(THEME0, 0, values);
    quests->IsUpdateLevel();
    quests->ClearQuestData();
}

}  // namespace
}  // namespace records_test
