/*
 * Checks the play statistics kept by MyInformation. An event number passed to SetInformation picks
 * the statistic, and PlayInformation carries the amounts for the events that need them. Values
 * stop at caps, and SaveData writes them as one JSON record to UserDefault, from which they are
 * read back after a restart. Event 29 also updates the high score in the save file, so the tests
 * that send it create GameManager first.
 */
#include <json/json.h>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/MyInformation.h"
#include "data/RecordFixture.h"
#include "engine/storage/UserDefault.h"

namespace records_test {
namespace {

class MyInformationTest : public RecordTest {
protected:
    // Asks for the instance on each call instead of keeping a pointer, so a test can go on using
    // it after Restart().
    MyInformation* Stats() { return MyInformation::Instance(); }
    GameData* Data() { return GameManager::Instance()->GetGameDataFile()->GetGameData(); }
    void Event(int what, PlayInformation play = PlayInformation()) {
        Stats()->SetInformation(what, play);
    }
};

TEST_F(MyInformationTest, EachEventCountsItsStatistic) {
    struct Case {
        int what;
        // A plain function pointer, which only lambdas without captures convert to; that is why
        // the getters go through MyInformation::Instance() and not the fixture's Stats().
        long long (*get)();
    };
    // Every counting event adds one to its own counter and to no other.
    const Case cases[] = {
        {5, [] { return MyInformation::Instance()->GetAllPlayGame(); }},
        {8, [] { return MyInformation::Instance()->GetAllMatchBlock(); }},
        {10, [] { return MyInformation::Instance()->GetUpgradeBlockLevel_1(); }},
        {13, [] { return MyInformation::Instance()->GetUpgradeBlockLevel_4(); }},
        {14, [] { return MyInformation::Instance()->GetUpgradeBlockCupCake(); }},
        {15, [] { return MyInformation::Instance()->GetUpgradeBlockPhase_1(); }},
        {16, [] { return MyInformation::Instance()->GetUpgradeBlockTime(); }},
        {17, [] { return MyInformation::Instance()->GetUseBlockLevel_1(); }},
        {20, [] { return MyInformation::Instance()->GetUseBlockLevel_4(); }},
        {21, [] { return MyInformation::Instance()->GetUseItem_Shield(); }},
        {22, [] { return MyInformation::Instance()->GetUseItem_DoubleEffect(); }},
        {23, [] { return MyInformation::Instance()->GetUseItem_UnPhysics(); }},
        {24, [] { return MyInformation::Instance()->GetUseItem_HappyBoost(); }},
        {25, [] { return MyInformation::Instance()->GetUseItem_EasyCombo(); }},
        {26, [] { return MyInformation::Instance()->GetUseItem_Time(); }},
        {27, [] { return MyInformation::Instance()->GetUseItem_DoubleUp(); }},
        {28, [] { return MyInformation::Instance()->GetUseItem_ArrayPlus(); }},
        {2, [] { return static_cast<long long>(MyInformation::Instance()->GetAllPlayTime()); }},
    };
    // The counters are not reset between rows. Each getter gives 1 because its event is sent once
    // in the whole loop; a repeated row would read 2.
    for (const Case& c : cases) {
        Json::Value before;
        Stats()->Serialize(before);
        Event(c.what);
        EXPECT_EQ(c.get(), 1) << c.what;
        Json::Value after;
        Stats()->Serialize(after);
        int changed = 0;
        // Compares the whole record key by key, so an event that also touched a second statistic
        // would give 2. A key absent from the earlier record reads as null and counts as changed.
        for (const std::string& key : after.getMemberNames())
            changed += after[key] != before[key];
        EXPECT_EQ(changed, 1) << c.what;
    }
    // Events outside the table do nothing.
    Json::Value before;
    Stats()->Serialize(before);
    // Events 6, 7 and 29 are left out here because they do count, with amounts taken from
    // PlayInformation; the tests below cover them.
    for (int what : {0, 1, 3, 4, 9, 30, 99, -1})
        Event(what);
    Json::Value after;
    Stats()->Serialize(after);
    EXPECT_EQ(after, before);
}

TEST_F(MyInformationTest, CountersStopAtTheirCaps) {
    Stats()->AddAllPlayGame(MyInformation::kCounterCap);
    Event(5);
    EXPECT_EQ(Stats()->GetAllPlayGame(), MyInformation::kCounterCap);
    // One below the cap: the first event reaches it and the second must leave it there.
    Stats()->AddAllPlayTime(MyInformation::kAllPlayTimeCap - 1);
    Event(2);
    Event(2);
    EXPECT_EQ(Stats()->GetAllPlayTime(), MyInformation::kAllPlayTimeCap);
    PlayInformation play;
    // From one below the cap, adding 3 would end two above it. The result must be the cap itself,
    // so an add that goes too far is cut short, not refused.
    play.satisfiedCount = 3;
    Stats()->AddAllSatisfactionAnimal(MyInformation::kCounterCap - 1);
    Event(6, play);
    EXPECT_EQ(Stats()->GetAllSatisfactionAnimal(), MyInformation::kCounterCap);
    Stats()->AddAllGainCoin(MyInformation::kCounterCap + 5);
    EXPECT_EQ(Stats()->GetAllGainCoin(), MyInformation::kCounterCap);
}

TEST_F(MyInformationTest, TheBestComboNeverPassesNineHundredNinetyNine) {
    PlayInformation play;
    play.comboCount = 7;
    Event(7, play);
    play.comboCount = 5;
    Event(7, play);
    EXPECT_EQ(Stats()->GetBestCombo(), 7);
    // The larger combo is kept first and the limit applied to it: 5 leaves 7 alone, 5000 becomes
    // 999, and a later 1 changes nothing.
    play.comboCount = 5000;
    Event(7, play);
    EXPECT_EQ(Stats()->GetBestCombo(), 999);
    play.comboCount = 1;
    Event(7, play);
    EXPECT_EQ(Stats()->GetBestCombo(), 999);
}

TEST_F(MyInformationTest, TheBestScoreFollowsTheGamesHighScoreWithinItsCap) {
    struct Case {
        long long storedBest;
        long long gameHighScore;  // the larger of the final score and the stored best
        long long best;
    };
    // 2147483648 is one more than a signed 32-bit integer holds, so the cap has to be applied
    // before any narrowing; otherwise the score could turn negative. All rows share one save file
    // whose high score never goes down, so the expected bests must not fall from one row to the
    // next.
    const Case cases[] = {
        {5000, 5000, 5000},  // a lower final score keeps the best
        {5000, 80000, 80000},
        {0, 2147483648LL, 999999999},  // beyond 32 bits: the cap, not another number
        {0, 99999999999LL, 999999999},
        {999999999, 999999999, 999999999},
    };
    GameManager::Instance();  // the save file the best score goes to
    for (const Case& c : cases) {
        Stats()->SetBestScore(c.storedBest);
        PlayInformation play;
        play.gameHighScore = c.gameHighScore;
        Event(29, play);
        EXPECT_EQ(Stats()->GetBestScore(), c.best) << c.gameHighScore;
        EXPECT_EQ(Data()->GetHighScore(), c.best) << c.gameHighScore;
    }
}

TEST_F(MyInformationTest, TheSaveFilesHighScoreNeverGoesDownAtTheEndOfAGame) {
    // The statistics were lost (a damaged settings store starts empty) while the save file
    // still holds the player's high score.
    GameManager::Instance();
    Data()->SetHighScore(5000);
    Stats()->SetBestScore(0);
    PlayInformation play;
    play.gameHighScore = 100;
    Event(29, play);
    // The two records are compared separately: 100 beats the statistic's 0 but not the file's
    // 5000. The 7000 that follows beats both.
    EXPECT_EQ(Stats()->GetBestScore(), 100);
    EXPECT_EQ(Data()->GetHighScore(), 5000);
    play.gameHighScore = 7000;
    Event(29, play);
    EXPECT_EQ(Data()->GetHighScore(), 7000);
}

// Events 21 to 28 follow the order of the item codes, so 21 plus the code is the item's event:
// ITEM_TIME30, code 5, sends 26. The loop goes over codes and not slots, so an item held in two
// slots would still count once.
TEST_F(MyInformationTest, EquippedItemsCountOncePerGame) {
    Inventory* inventory = GameManager::Instance()->GetItemInventory();
    Item time, shield;
    time.SetCode(ITEM_TIME30);
    shield.SetCode(ITEM_ASHIELD);
    inventory->AddItem(&time);
    inventory->AddItem(&shield);
    // What the play screen does when a game starts.
    for (int code = 0; code < kItemCodeCount; ++code)
        if (inventory->FindItem(static_cast<ItemCode>(code))) Event(21 + code);
    EXPECT_EQ(Stats()->GetUseItem_Time(), 1);
    EXPECT_EQ(Stats()->GetUseItem_Shield(), 1);
    EXPECT_EQ(Stats()->GetUseItem_DoubleUp(), 0);
}

TEST_F(MyInformationTest, TheStoredRecordHasEveryKeyAndReadsBack) {
    Stats()->AddUserId("player-1");
    // Too large for 32 bits, so both the JSON record and the reload must keep the full 64-bit
    // value.
    Stats()->AddAllMatchBlock(123456789012LL);
    Stats()->SetBestCombo(42);
    Stats()->SaveData();
    Json::Value stored;
    Json::Reader().parse(engine::UserDefault::getInstance()->getStringForKey("myInfoMation"),
                         stored);
    // The size is checked before the lookups, because operator[] on a non-const Json::Value
    // inserts a missing key. It also gives the zero below its meaning, since an absent key would
    // read as 0 as well.
    EXPECT_EQ(stored.size(), 27u);  // the 27 statistics, each under its own key
    EXPECT_EQ(stored["UseItem_ArrayPlus"].asInt64(), 0);
    EXPECT_EQ(stored["AllMatchBlock"].asInt64(), 123456789012LL);

    Restart();
    EXPECT_EQ(Stats()->GetUserId(), "player-1");
    EXPECT_EQ(Stats()->GetAllMatchBlock(), 123456789012LL);
    EXPECT_EQ(Stats()->GetBestCombo(), 42);
}

TEST_F(MyInformationTest, MissingOrWronglyTypedKeysReadAsZero) {
    // Stored before the first Stats() call in this test, so that the statistics are loaded from
    // this record.
    engine::UserDefault::getInstance()->setStringForKey(
        "myInfoMation", "{\"BestScore\":\"high\",\"BestCombo\":12,\"AllPlayGame\":[3]}");
    EXPECT_EQ(Stats()->GetBestScore(), 0);
    // Each key is judged by itself: the string and the array read as 0, while the valid 12 between
    // them is kept. The absent user id reads as an empty string.
    EXPECT_EQ(Stats()->GetBestCombo(), 12);
    EXPECT_EQ(Stats()->GetAllPlayGame(), 0);
    EXPECT_EQ(Stats()->GetUserId(), "");
}

}  // namespace
}  // namespace records_test
