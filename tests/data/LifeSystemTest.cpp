#include <string>

#include "Data/LifeSystem.h"
#include "Framework/Utility.h"
#include "data/RecordFixture.h"
#include "engine/base/Clock.h"
#include "engine/storage/UserDefault.h"

namespace records_test {
namespace {

class LifeSystemTest : public RecordTest {
protected:
    LifeSystem* Lives() { return LifeSystem::Instance(); }
    // Time passes; the life bar's per-frame step then runs once.
    float Wait(double seconds) {
        engine::Clock::advance(seconds);
        return Lives()->GetLifeTime();
    }
    // Closes the game, lets `seconds` pass, and opens it again.
    void ReopenAfter(double seconds) {
        ReleaseGame();
        engine::UserDefault::destroyInstance();
        engine::Clock::advance(seconds);
    }
};

TEST_F(LifeSystemTest, AFirstStartHasFiveLives) {
    EXPECT_EQ(Lives()->GetLifeCnt(), 5);
    EXPECT_EQ(Lives()->GetLifeAddTime(), 0);
    EXPECT_NE(
        engine::UserDefault::getInstance()->getStringForKey("lifeData").find("\"lifeCnt\" : 5"),
        std::string::npos);
}

TEST_F(LifeSystemTest, OneGameFromFiveLivesRegeneratesInThreeHundredSeconds) {
    ASSERT_TRUE(Lives()->SubLifeCnt());
    EXPECT_EQ(Lives()->GetLifeCnt(), 4);
    EXPECT_FLOAT_EQ(Wait(0), 300);
    EXPECT_FLOAT_EQ(Wait(299), 1);
    EXPECT_EQ(Lives()->GetLifeCnt(), 4);
    Wait(1);
    EXPECT_EQ(Lives()->GetLifeCnt(), 5);
    EXPECT_EQ(Lives()->GetLifeAddTime(), 0);
}

TEST_F(LifeSystemTest, TwoGamesBackToBackTakeSixHundredSeconds) {
    Lives()->SubLifeCnt();
    Lives()->SubLifeCnt();
    EXPECT_EQ(Lives()->GetLifeCnt(), 3);
    EXPECT_FLOAT_EQ(Wait(300), 300);
    EXPECT_EQ(Lives()->GetLifeCnt(), 4);
    Wait(300);
    EXPECT_EQ(Lives()->GetLifeCnt(), 5);
}

TEST_F(LifeSystemTest, LivesRegenerateWhileTheGameIsClosed) {
    for (int i = 0; i < 3; ++i)
        Lives()->SubLifeCnt();
    ASSERT_EQ(Lives()->GetLifeCnt(), 2);
    ReopenAfter(900);
    EXPECT_EQ(Lives()->GetLifeCnt(), 5);

    // Part of the way: from 2 lives, 700 s is two lives and 100 s towards the fifth.
    for (int i = 0; i < 3; ++i)
        Lives()->SubLifeCnt();
    ReopenAfter(700);
    EXPECT_EQ(Lives()->GetLifeCnt(), 4);
    EXPECT_FLOAT_EQ(Lives()->GetLifeTime(), 200);
}

TEST_F(LifeSystemTest, AddedLivesKeepTheTimeAlreadyWaited) {
    Lives()->SubLifeCnt();
    Lives()->SubLifeCnt();
    EXPECT_FLOAT_EQ(Wait(100), 200);
    Lives()->AddLifeCnt(1);
    EXPECT_EQ(Lives()->GetLifeCnt(), 4);
    EXPECT_FLOAT_EQ(Lives()->GetLifeTime(), 200);

    Lives()->SubLifeCnt();
    Lives()->AddLifeCnt(11);  // 3 + 11: above full, nothing regenerates
    EXPECT_EQ(Lives()->GetLifeCnt(), 14);
    EXPECT_EQ(Lives()->GetLifeAddTime(), 0);
    Lives()->AddLifeCnt(5000);
    EXPECT_EQ(Lives()->GetLifeCnt(), LifeSystem::kMaxLifeCnt);
    ASSERT_TRUE(Lives()->SubLifeCnt());  // above five a game does not start the clock
    EXPECT_EQ(Lives()->GetLifeAddTime(), 0);
}

TEST_F(LifeSystemTest, WithNoLivesAGameCannotStart) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Lives()->SubLifeCnt());
    EXPECT_FALSE(Lives()->SubLifeCnt());
    EXPECT_EQ(Lives()->GetLifeCnt(), 0);
}

TEST_F(LifeSystemTest, AStoredRecordOfAnotherKindGivesFiveLives) {
    const char* const records[] = {
        "{\"lifeData\":{\"lifeCnt\":1,\"lifeAddTime\":0,\"lifeCurrentMaxTime\":600}}",
        "{\"lifeData\":{\"lifeCnt\":\"one\",\"lifeAddTime\":0,\"lifeCurrentMaxTime\":300}}",
        "{\"lifeData\":{\"lifeCnt\":-7,\"lifeAddTime\":0,\"lifeCurrentMaxTime\":300}}",
        "{\"lifeData\":[1,2]}",
        "[]",
        "{}",
    };
    for (const char* record : records) {
        LifeSystem::ReleaseInstance();
        engine::UserDefault::getInstance()->setStringForKey("lifeData", record);
        EXPECT_EQ(Lives()->GetLifeCnt(), 5) << record;
    }
    // Any name of the one member is read, and the seconds per life as a real.
    LifeSystem::ReleaseInstance();
    engine::UserDefault::getInstance()->setStringForKey(
        "lifeData", "{\"x\":{\"lifeCnt\":7,\"lifeCurrentMaxTime\":300.0}}");
    EXPECT_EQ(Lives()->GetLifeCnt(), 7);
}

TEST_F(LifeSystemTest, AClockSetBackGivesFiveLives) {
    Lives()->SubLifeCnt();
    Lives()->SubLifeCnt();
    Wait(120);
    engine::Clock::advance(-3600);
    EXPECT_EQ(Lives()->GetLifeTime(), 0);
    EXPECT_EQ(Lives()->GetLifeCnt(), 5);
}

// The reference is a float of seconds: taken at a moment that is no whole quarter of a second it
// rounds, up to an eighth of a second after the moment itself. That is no clock going back.
TEST_F(LifeSystemTest, TheReferencesRoundingIsNoClockGoingBack) {
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        Lives()->Init();
        engine::Clock::advance(1.0 / 60);  // a frame later: the tick is no longer on a quarter
        ASSERT_TRUE(Lives()->SubLifeCnt());
        EXPECT_LE(Lives()->GetLifeTime(), 300);
        EXPECT_EQ(Lives()->GetLifeCnt(), 4);
    }
}

TEST_F(LifeSystemTest, TheTickWrapGivesFiveLives) {
    Lives()->SubLifeCnt();
    // Move to just before the 32-bit millisecond wrap, then across it.
    const double tick = Utility::GetTickCount() / 1000.0;
    Lives()->SetLifeTime(static_cast<float>(4294967.0 - 10));
    engine::Clock::advance(4294967.0 - 10 - tick);
    EXPECT_NEAR(Lives()->GetLifeTime(), 300, 0.5);
    engine::Clock::advance(20);
    Lives()->GetLifeTime();
    EXPECT_EQ(Lives()->GetLifeCnt(), 5);
}

TEST_F(LifeSystemTest, TheLifeBarIsRefreshedAsTheMainMenuExpects) {
    RecordedScreens screens;
    GameManager::Instance()->SetState(TitleState::Instance());
    Lives()->SubLifeCnt();  // the play button: the bar runs in any state
    EXPECT_EQ(screens.Count("RunLifeBarTimer"), 1);
    Lives()->AddLifeCnt(1);  // a refresh: only while the main menu is current
    EXPECT_EQ(screens.Count("RunLifeBarTimer"), 1);
    GameManager::Instance()->SetState(MainMenuState::Instance());
    Lives()->AddLifeCnt(1);
    Lives()->SetLifeCnt(3);
    EXPECT_EQ(screens.Count("RunLifeBarTimer"), 3);
    EXPECT_EQ(Lives()->GetLifeCnt(), 3);
}

}  // namespace
}  // namespace records_test
