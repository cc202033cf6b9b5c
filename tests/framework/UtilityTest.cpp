/*
 * Pins down the number and time texts, the name check, the tick count and the host queries of
 * Utility. The text tests simply compare input with output. The others change state shared by the
 * whole process, namely logging to stderr, the clock or the host backend, and set it back at their
 * end so that later tests are not affected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framework/Utility.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"

namespace {

TEST(UtilityTest, AddCommaGroupsThousands) {
    struct Case {
        long long value;
        const char* text;
    };
    // Groups are counted from the right and the sign is no digit, so neither 100000 nor -999999
    // gets a comma in front. The smallest value is written as a subtraction because its digits
    // alone do not fit a long long; it also has no positive counterpart, so simply negating it
    // would overflow.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {-5, "-5"},
        {100000, "100,000"},
        {-999999, "-999,999"},
        {9223372036854775807LL, "9,223,372,036,854,775,807"},
        {-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::AddComma(c.value), c.text) << c.value;
}

// MSM takes hundredths of a second: 6543 is 65.43 seconds, or 01:05.43. MS takes seconds, cuts off
// fractions and lets minutes run past 59, so 3600 gives 60:00. HMS pads hours to four digits, and
// 35999999 is the last second before they would need a fifth.
TEST(UtilityTest, TimeTexts) {
    EXPECT_EQ(Utility::GetTimeStringMSM(6543), "01:05.43");
    EXPECT_EQ(Utility::GetTimeStringMSM(0), "00:00.00");
    EXPECT_EQ(Utility::GetTimeStringMSM(9000), "01:30.00");
    EXPECT_EQ(Utility::GetTimeStringMS(3600), "60:00");
    EXPECT_EQ(Utility::GetTimeStringMS(299.9f), "04:59");
    EXPECT_EQ(Utility::GetTimeStringHMS(3661), "0001:01:01");
    EXPECT_EQ(Utility::GetTimeStringHMS(35999999), "9999:59:59");
}

// 0 accepts the name, 2 stands for an empty or null one and 5 for one with a space. The logged
// length of "two words" is 9.
TEST(UtilityTest, CheckFilterName) {
    engine::setLogToStderr(false);
    engine::LogCapture log;
    EXPECT_EQ(Utility::CheckFilterName("two words", 1, 12), 5);
    EXPECT_EQ(Utility::CheckFilterName("", 1, 12), 2);
    EXPECT_EQ(Utility::CheckFilterName("abcdefghijklmnopqrst", 1, 12), 0);  // 20 bytes
    EXPECT_EQ(Utility::CheckFilterName("玩家", 1, 12), 0);
    EXPECT_EQ(Utility::CheckFilterName(nullptr, 1, 12), 2);
    EXPECT_TRUE(log.contains("------- CheckFilterName : (two words, 9), 1, 12"));
    engine::setLogToStderr(true);
}

TEST(UtilityTest, TheTickCountIsTheClockInMillisecondsAndWraps) {
    // 12 seconds and 345999 microseconds are 12345.999 ms, which is cut to 12345.
    engine::Clock::useVirtualTime(12, 345999);  // microseconds are truncated
    EXPECT_EQ(Utility::GetTickCount(), 12345u);
    engine::Clock::useVirtualTime(4294967, 0);  // 296 ms before 2^32 ms
    const unsigned early = Utility::GetTickCount();
    EXPECT_EQ(early, 4294967000u);
    // One second more passes the wrap: 1000 ms less the 296 that were left gives 704.
    engine::Clock::advance(1.0);
    const unsigned late = Utility::GetTickCount();
    EXPECT_EQ(late, 704u);
    EXPECT_EQ(late - early, 1000u);  // unsigned differences survive the wrap
    engine::Clock::useSystemTime();
}

TEST(UtilityTest, HostQueriesWithoutTheMethodGiveNothing) {
    engine::setLogToStderr(false);
    // Without an answer the directory stays empty; no slash is added to it.
    EXPECT_EQ(Utility::GetGameDataDirectory("NoSuchHostMethod"), "");
    EXPECT_EQ(Utility::GetVersionInfo(), "");
    Utility::ShowProgress(true);  // no host: nothing happens
    engine::setLogToStderr(true);
}

TEST(UtilityTest, HostQueriesAskTheHostByName) {
    engine::NativeHostTable host;
    std::vector<bool> progress;
    host.setString("GetInternalPrivateGameDataDirectory", [] { return std::string("/data/game"); });
    host.setString("GetVersionInfo", [] { return std::string("1.2.3"); });
    host.setVoidBool("ShowProgressBar", [&](bool on) { progress.push_back(on); });
    engine::HostBridge::setBackend(&host);
    // The host's path gets a final slash, so a file name can be appended directly.
    EXPECT_EQ(Utility::GetGameDataDirectory("GetInternalPrivateGameDataDirectory"), "/data/game/");
    EXPECT_EQ(Utility::GetVersionInfo(), "1.2.3");
    Utility::ShowProgress(true);
    Utility::ShowProgress(false);
    EXPECT_EQ(progress, (std::vector<bool>{true, false}));
    // The host table is a local, so the bridge must drop its pointer before the test returns.
    engine::HostBridge::setBackend(nullptr);
}

}  // namespace
