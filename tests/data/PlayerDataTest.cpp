/*
 * Checks how the player's level, experience, bonuses and forced item unlocks follow from a level
 * table and from stored settings. Each test first writes an asset, then any stored record, and
 * only then calls Player(), since the singleton works from what it finds there. Results are read
 * back through the getters and, for unlock flags, from the raw UserDefault keys. A level-up also
 * reaches into LifeSystem, so the lives are shared state between the two singletons.
 */
#include <string>
#include <vector>

#include "Data/LifeSystem.h"
#include "Data/PlayerDataManager.h"
#include "data/RecordFixture.h"

namespace records_test {
namespace {

class PlayerDataTest : public RecordTest {
protected:
    // A level table of this test's own: one row per threshold, rewards 10, 20, ...
    void WriteLevels(const std::vector<int>& thresholds) {
        // The keys are level_1, level_2 and so on without padding, and rows are taken in name
        // order. With ten or more thresholds level_10 would sort before level_2, so keep the list
        // under ten. An empty list gives "{}".
        std::string table = "{";
        for (size_t i = 0; i < thresholds.size(); ++i)
            table += (i ? "," : "") + std::string("\"level_") + std::to_string(i + 1) +
                     "\":{\"levelUpMaxExp\":" + std::to_string(thresholds[i]) +
                     ",\"levelUpReward\":" + std::to_string(10 * (i + 1)) + "}";
        WriteAsset("Data/LevelData.json", table + "}");
    }
    // The first call creates the singleton, so the table and any stored keys a test depends on
    // must be in place before it.
    PlayerDataManager* Player() { return PlayerDataManager::Instance(); }
};

TEST_F(PlayerDataTest, ReadsTheTableInNameOrder) {
    WriteAsset("Data/LevelData.json",
               "{\"b\":{\"levelUpMaxExp\":200,\"levelUpReward\":2},"
               "\"a\":{\"levelUpMaxExp\":100},"
               "\"c\":{\"levelUpMaxExp\":\"300\",\"levelUpReward\":3}}");
    // The text lists b, a, c, but the levels come out as a, b, c. Row a has no levelUpReward and
    // reads as 0, and level 4 lies past the table and also gives 0.
    EXPECT_EQ(Player()->GetLastLevel(), 3);
    EXPECT_EQ(Player()->GetLevelMaxExp(1), 100);
    EXPECT_EQ(Player()->GetLevelReward(1), 0);
    EXPECT_EQ(Player()->GetLevelMaxExp(2), 200);
    EXPECT_EQ(Player()->GetLevelMaxExp(3), 0);  // a string is no number: its default
    EXPECT_EQ(Player()->GetLevelReward(3), 3);
    EXPECT_EQ(Player()->GetLastLevelMaxExp(), 0);
    EXPECT_EQ(Player()->GetLevelMaxExp(4), 0);
}

TEST_F(PlayerDataTest, ResultScoreAndTheGamesExperience) {
    WriteLevels({1000000, 1000000});  // no level-up in this test
    struct Case {
        long long score;
        int items;
        long long total;
        int exp;
    };
    // The total is the score plus 0.5% for level 1 and 5% per item, and the experience follows the
    // total, not the raw score. For 99503 the bonus 497.515 is cut to 497, giving exactly 100000
    // and still 100 experience; 99504 gives 100001 and 150. The steps at 250000 and 400000
    // likewise belong to the lower band.
    const Case cases[] = {
        {100000, 0, 100500, 150}, {0, 0, 0, 100},           {99503, 0, 100000, 100},
        {99504, 0, 100001, 150},  {248757, 0, 250000, 150}, {248758, 0, 250001, 250},
        {398010, 0, 400000, 250}, {398011, 0, 400001, 350}, {100000, 3, 115500, 150},
    };
    // ResultScore adds the game's experience to the player itself, so the test keeps a running
    // sum. It ends at 1650, far below the threshold of 1000000.
    int exp = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Player()->ResultScore(c.score, c.items), c.total) << c.score;
        EXPECT_EQ(Player()->GetGameScoreExp(), c.exp) << c.score;
        exp += c.exp;
        EXPECT_EQ(Player()->GetPlayerExp(), exp);
    }
    // The last case: three items and level 1.
    EXPECT_EQ(Player()->GetPlayerItemBonusRate(), 15);
    EXPECT_EQ(Player()->GetItemBonus(), 15000);
    EXPECT_EQ(Player()->GetLevelBonus(), 500);
    EXPECT_FLOAT_EQ(Player()->GetPlayerLevelBonusRate(), 0.5f);
    EXPECT_FLOAT_EQ(Player()->GetCurPlayerLevelBonusRate(), 0.5f);
}

TEST_F(PlayerDataTest, LevelsUpOneLevelAtATimeAndStopsAtTheLast) {
    WriteLevels({100, 200, 300});
    // Level 1 is measured against the second row's 200, not the first row's 100, so 199 is one
    // short of level 2. The gauge uses the first row instead: 199 / 100 as a percentage is 199,
    // which is why it can pass 100.
    Player()->AddPlayerExp(199);
    EXPECT_EQ(Player()->GetPlayerLevel(), 1);
    EXPECT_FALSE(Player()->IsLevelUp());
    EXPECT_FLOAT_EQ(Player()->GetPlayerGuageExp(), 199.0f);  // the bar divides by row 0

    Player()->AddPlayerExp(1);  // 200 reaches row 1: level 2, the rest dropped
    EXPECT_EQ(Player()->GetPlayerLevel(), 2);
    EXPECT_EQ(Player()->GetPlayerExp(), 0);
    EXPECT_TRUE(Player()->IsLevelUp());

    Player()->AddPlayerExp(5000);  // cut to the last row's 300, which reaches row 2
    EXPECT_EQ(Player()->GetPlayerLevel(), 3);
    EXPECT_EQ(Player()->GetPlayerExp(), 0);

    // Reaching a new level sets the experience to 0, but at the last level it stays at the cap of
    // 300 and IsLevelUp turns false.
    Player()->AddPlayerExp(5000);  // the last level: cut, and no level beyond it
    EXPECT_EQ(Player()->GetPlayerLevel(), 3);
    EXPECT_EQ(Player()->GetPlayerExp(), 300);
    EXPECT_FALSE(Player()->IsLevelUp());
    EXPECT_EQ(Player()->GetPlayerLevelText(), "3");

    // Nothing is saved explicitly before this, so AddPlayerExp itself has to store the level and
    // the experience.
    Restart();
    EXPECT_EQ(Player()->GetPlayerLevel(), 3);
    EXPECT_EQ(Player()->GetPlayerExp(), 300);
}

TEST_F(PlayerDataTest, ALevelUpRefillsTheLivesOnlyWhenFourOrFewerAreLeft) {
    WriteLevels({100, 100, 100, 100});
    struct Case {
        int livesBefore;
        int livesAfter;
    };
    for (const Case& c : {Case{3, 5}, Case{4, 5}, Case{5, 5}, Case{9, 9}}) {
        LifeSystem::Instance()->Init();
        // Each round starts from five lives and moves to livesBefore: for 3 the loop takes two
        // away, for 9 the next line adds four. The ASSERT catches a wrong starting count before
        // the level-up is judged.
        for (int n = c.livesBefore; n < 5; ++n)
            LifeSystem::Instance()->SubLifeCnt();
        if (c.livesBefore > 5) LifeSystem::Instance()->AddLifeCnt(c.livesBefore - 5);
        ASSERT_EQ(LifeSystem::Instance()->GetLifeCnt(), c.livesBefore);
        Player()->SetPlayerLevelUp();
        EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), c.livesAfter) << c.livesBefore;
    }
}

TEST_F(PlayerDataTest, ForceUnlocksOpenTheNextItemForRisingPrices) {
    WriteLevels({100, 100, 100, 100, 100, 100});
    EXPECT_EQ(Player()->GetForceUnlockItemIndex(), 1);
    EXPECT_EQ(Player()->GetForceUnlockPrice(), 20);
    // The price is 20 times one more than the unlocks made so far: 20, then 40. The flag of item 1
    // is the tens digit, so 100000000 becomes 100000010.
    Player()->ForceUnlockItem();
    EXPECT_TRUE(Player()->GetItemForceUnlocked(1));
    EXPECT_EQ(Player()->GetForceUnlockItemIndex(), 2);
    EXPECT_EQ(Player()->GetForceUnlockPrice(), 40);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("itemForceUnlocked"), 100000010);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("forceUnlockCount"), 1);
    // Index 8 would land on the leading 1, which is no item's flag, so it must read as locked,
    // just like a negative index.
    EXPECT_FALSE(Player()->GetItemForceUnlocked(8));
    EXPECT_FALSE(Player()->GetItemForceUnlocked(-1));

    for (int i = 0; i < 5; ++i)
        Player()->SetPlayerLevelUp();
    ASSERT_EQ(Player()->GetPlayerLevel(), 6);
    EXPECT_EQ(Player()->GetForceUnlockItemIndex(), 4);  // items 0 to 3 are open by level
}

TEST_F(PlayerDataTest, TheForceUnlockFlagsArePackedInDecimalDigits) {
    WriteLevels({100});
    // Item i has the digit worth 10^i, so 100001001 marks items 0 and 3. The next item to unlock
    // is 4, although the digits of 1 and 2 are 0. With two unlocks counted the price is 20 * 3 =
    // 60, and unlocking item 4 adds 10000.
    engine::UserDefault::getInstance()->setIntegerForKey("itemForceUnlocked", 100001001);
    engine::UserDefault::getInstance()->setIntegerForKey("forceUnlockCount", 2);
    // Despite its name, this key holds the player's level and experience.
    engine::UserDefault::getInstance()->setStringForKey("questCurrentLevel",
                                                        "{\"playerLevel\":1,\"playerExp\":0}");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Player()->GetItemForceUnlocked(i), i == 0 || i == 3) << i;
    EXPECT_EQ(Player()->GetForceUnlockItemIndex(), 4);
    EXPECT_EQ(Player()->GetForceUnlockPrice(), 60);
    Player()->ForceUnlockItem();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("itemForceUnlocked"), 100011001);
}

TEST_F(PlayerDataTest, ABadStoredRecordKeepsTheDefaults) {
    WriteLevels({100, 200});
    const char* const records[] = {
        "not json",
        "[1,2]",
        "{\"playerLevel\":\"ten\",\"playerExp\":{}}",
        "{\"playerLevel\":-3,\"playerExp\":-50}",
    };
    for (const char* record : records) {
        // Only the player singleton is dropped, so the settings store keeps the record set next
        // and the following Player() call reads it afresh. The records cover text that does not
        // parse, a root that is no object, fields of the wrong type and negative numbers.
        PlayerDataManager::ReleaseInstance();
        engine::UserDefault::getInstance()->setStringForKey("questCurrentLevel", record);
        EXPECT_EQ(Player()->GetPlayerLevel(), 1) << record;
        EXPECT_EQ(Player()->GetPlayerExp(), 0) << record;
    }
}

TEST_F(PlayerDataTest, WithoutALevelTableNothingBreaks) {
    // Writing any asset switches the asset root to the test's own directory; without this a level
    // table from the earlier root could be found.
    WriteAsset("Data/Other.json", "{}");  // an asset root without the table
    EXPECT_EQ(Player()->GetLastLevel(), 0);
    Player()->AddPlayerExp(500);
    EXPECT_EQ(Player()->GetPlayerLevel(), 1);
    // With no first row there is nothing to divide by, and the gauge must be 0.
    EXPECT_EQ(Player()->GetPlayerGuageExp(), 0);
}

}  // namespace
}  // namespace records_test
