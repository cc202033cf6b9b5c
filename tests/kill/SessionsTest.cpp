// `tovaro --sessions N`: the game started again and again on one data directory, each session
// checked to start with everything the one before it ended with; its rules for a loss; and the
// soak of many sessions, whose memory and live objects must stay flat.
#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/JsonText.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/SessionRecords.h"
#include "host/desktop/Sessions.h"
#include "server/testing/ChildProcess.h"
#include "tests/kill/KillSupport.h"
#include "tests/server/ServerFixture.h"

namespace kill_test {
namespace {

using tovaro_server::testing::CommandResult;
using tovaro_server::testing::RunCommand;
using tovaro_server::testing::TempFolder;

constexpr int kShortSoak = 3;
constexpr int kLongSoak = 200;
// Seconds one session may take at most (a sanitizer build plays about ten times slower).
constexpr double kSecondsPerSession = 300;
// How far the last sessions' figures may lie above the first ones': the peak resident size
// (a share, and MiB on top, for the allocator's and the sanitizers' own caches) and the live
// engine objects when the session went to the background at its end (a share).
constexpr double kResidentGrowth = 0.10;
constexpr double kResidentSlackMiB = 8;
constexpr double kLiveObjectGrowth = 0.05;

Json::Value Parse(const std::string& text) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(engine::parseJsonText(text, &value, &error)) << error;
    return value;
}

std::vector<std::string> Losses(const std::string& before, const std::string& after) {
    return desktop::SessionRecords::losses(Parse(before), Parse(after));
}

TEST(SessionRecordsTest, ALossIsAnyValueThatDiffersButLivesThatGrewBack) {
    const std::string end = R"({"gameData": {"coin": 1060, "inventoryLock": [false, true]},
        "lives": {"count": 3}, "quests": {"items": [{"counters": [], "success": true}]},
        "settings": {"user_uuid": "u1", "myRecord": "{\n \"a\" : 1\n}\n"}})";
    struct Case {
        const char* name;
        std::string next;
        std::vector<std::string> losses;
    } cases[] = {
        {"the same", end, {}},
        {"lives grown back, counters read as zeros, a record's text in another form",
         R"({"gameData": {"coin": 1060, "inventoryLock": [false, true]}, "lives": {"count": 5},
            "quests": {"items": [{"counters": [0, 0], "success": true}]},
            "settings": {"user_uuid": "u1", "myRecord": "{\"a\": 1}"}})",
         {}},
        {"fewer coins, a lock back, fewer lives, a quest undone, a key gone, a record's value",
         R"({"gameData": {"coin": 1030, "inventoryLock": [false, false]}, "lives": {"count": 2},
            "quests": {"items": [{"counters": [1], "success": false}]},
            "settings": {"myRecord": "{\"a\": 2}"}})",
         {"gameData.coin: 1060 before, 1030 after",
          "gameData.inventoryLock.1: true before, "
          "false after",
          "lives.count: 3 before, 2 after",
          "quests.items.0.counters.0: 0 before, "
          "1 after",
          "quests.items.0.success: true before, false after",
          "settings.myRecord.a: 1 before, 2 after",
          "settings.user_uuid: \"u1\" before, nothing "
          "after"}},
        {"a section gone",
         R"({"gameData": {"coin": 1060, "inventoryLock": [false, true]},
            "lives": {"count": 3}, "settings": {"user_uuid": "u1", "myRecord": "{\"a\": 1}"}})",
         {"quests: {\"items\":[{\"counters\":[],\"success\":true}]} before, nothing after"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Losses(end, c.next), c.losses) << c.name;
}

TEST(SessionRecordsTest, EachSessionRunsWithTheRecordsLineItsOwnClockAndTheNextSeed) {
    const char* argv[] = {
        "tovaro",  "--headless",    "--sessions=4", "--seed",         "7",
        "--state", "MainMenuState", "--records",    "--start-time=5", "--autoplay"};
    const int argc = static_cast<int>(std::size(argv));
    desktop::HostOptions options;
    std::string error;
    ASSERT_TRUE(desktop::parseCommandLine(argc, argv, &options, &error)) << error;
    EXPECT_EQ(options.sessions, 4);
    EXPECT_EQ(desktop::Sessions::sessionArguments(argc, argv, options, 3, 1234),
              (std::vector<std::string>{"--headless", "--state", "MainMenuState", "--autoplay",
                                        "--records", "--start-time", "1234", "--seed", "9"}));
}

// The sessions' figures: one per session.
struct SessionFigures {
    double residentMiB = 0;
    double liveObjects = 0;
};

std::vector<SessionFigures> FiguresOf(const std::string& out) {
    const std::regex line(
        R"(sessions: session \d+ of \d+ ended \(exit 0, frame \d+, peak resident ([0-9.]+) MiB, (\d+) live objects\))");
    std::vector<SessionFigures> figures;
    for (std::sregex_iterator at(out.begin(), out.end(), line), end; at != end; ++at)
        figures.push_back({std::stod((*at)[1]), std::stod((*at)[2])});
    return figures;
}

double MostOf(const std::vector<SessionFigures>& figures, size_t from, size_t to,
              double SessionFigures::*field) {
    double most = 0;
    for (size_t i = from; i < to; ++i)
        most = std::max(most, figures[i].*field);
    return most;
}

class SessionsTest : public ::testing::Test {
protected:
    std::string Data() const { return folder_.path() + "/data"; }

    CommandResult RunSessions(int sessions, const std::vector<std::string>& more) {
        std::vector<std::string> argv{TovaroBinary(), "--headless", "--data-dir",
                                      Data(),         "--sessions", std::to_string(sessions),
                                      "--seed",       "1",          "--start-time",
                                      "1767225600",   "--log",      folder_.path() + "/engine.log"};
        argv.insert(argv.end(), more.begin(), more.end());
        return RunCommand(argv, kSecondsPerSession * sessions);
    }

    TempFolder folder_{"tovaro-sessions"};
};

// A local tovaro-server with the player's account and three gifts waiting in the mailbox: the
// device's user record is made first (as the title screen's sync starts with it), then the
// account and the gifts as the server's admin would give them.
class WholeAppSessionsTest : public SessionsTest {
protected:
    void SetUp() override {
        database_ = std::make_unique<server_test::TestDatabase>(server_test::Backend::Sqlite);
        server_ = std::make_unique<server_test::ServerProcess>(database_->url());
        ASSERT_NE(server_->port(), 0);
        const std::string script = folder_.path() + "/account.json";
        ASSERT_TRUE(WriteFile(script, R"([{"host": {"account": true}}])"));
        const CommandResult device = RunCommand(
            {TovaroBinary(), "--headless", "--data-dir", Data(), "--offline", "--seed", "1",
             "--script", script, "--frames", "1", "--log", folder_.path() + "/device.log"});
        ASSERT_EQ(device.exitCode, 0) << device.out << device.err;
        uuid_ = Parse(tovaro_server::testing::ReadFile(Data() + "/device_user.json"))["uuid"]
                    .asString();
        ASSERT_FALSE(uuid_.empty());
        ASSERT_EQ(server_->post("/users/api/create/", server_test::UserBody(uuid_)).status, 200);
        for (const auto& [sku, count] : std::vector<std::pair<std::string, std::string>>{
                 {"item.topaz", "150"}, {"item.coin", "500"}, {"item.life", "2"}}) {
            const CommandResult gift = server_test::RunServer(
                {"gift", "--db", database_->url(), "--uuid", uuid_, "--sku", sku, "--count", count,
                 "--title", "礼物", "--text", "送给你"});
            ASSERT_EQ(gift.exitCode, 0) << gift.err;
        }
    }

    std::unique_ptr<server_test::TestDatabase> database_;
    std::unique_ptr<server_test::ServerProcess> server_;
    std::string uuid_;
};

// The soak: the whole app, session after session, as a player uses it: from the first frame
// through the start-up screens to the main menu; the gifts received, the quests claimed, the
// options with the terms of use accepted (the first time), a nickname paid with the gifted gems
// and the leaderboard, coins bought with gems in the shop; then a game paid with a life (through
// the tutorial the first time) to its result. As many sessions as the mode asks, each starting with
// all the one before it ended with, with the same peak memory and live objects at the end.
TEST_F(WholeAppSessionsTest, ManySessionsLoseNothingAndKeepMemoryAndLiveObjectsFlat) {
    const int sessions = RoundCount("TOVARO_SOAK_SESSIONS", kShortSoak, kLongSoak);
    const CommandResult run = RunSessions(
        sessions, {"--server", server_->url(), "--agree", "--autoplay", "--tour", "--games", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("sessions: all " + std::to_string(sessions) +
                           " sessions ran; each started with everything the one before it "
                           "ended with"),
              std::string::npos);
    size_t at = 0;
    for (const char* line :
         {"autoplay: pressed menuItemStart on the title",
          "autoplay: tour: received the gift of row 2", "autoplay: tour: accepted the terms of use",
          "autoplay: tour: OK to \"昵称已经成功创建。\"",
          "autoplay: tour: home from the leaderboard (as bot1)",
          "autoplay: tour: OK to \"购买成功\"", "autoplay: menus: the tutorial's close button",
          "autoplay: the game has ended", "autoplay: tour: claimed the quest",
          "sessions: session 2 of"}) {
        at = run.out.find(line, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << line << "\" in its place:\n" << run.out;
    }
    // The server holds what the sessions did: no gift left, the name, a best score.
    EXPECT_TRUE(
        server_->get("/messages/api/getMessages/" + uuid_ + "/10/1/").json()["messages"].empty());
    EXPECT_EQ(server_->get("/users/api/getNicknameWithUuid/" + uuid_ + "/").body, "bot1");
    EXPECT_GT(server_->get("/scores/api/getScore/com.qorun.tovaro.alltime/" + uuid_ + "/")
                  .json()["score"]
                  .asInt64(),
              0);

    const std::vector<SessionFigures> figures = FiguresOf(run.out);
    ASSERT_EQ(figures.size(), static_cast<size_t>(sessions)) << run.out;
    // The first and the last tenth (at least one session each).
    const size_t group = std::max<size_t>(1, figures.size() / 10);
    const size_t lastFrom = figures.size() - group;
    const double firstResident = MostOf(figures, 0, group, &SessionFigures::residentMiB);
    const double lastResident =
        MostOf(figures, lastFrom, figures.size(), &SessionFigures::residentMiB);
    const double firstLive = MostOf(figures, 0, group, &SessionFigures::liveObjects);
    const double lastLive = MostOf(figures, lastFrom, figures.size(), &SessionFigures::liveObjects);
    EXPECT_LE(lastResident, firstResident * (1 + kResidentGrowth) + kResidentSlackMiB);
    EXPECT_LE(lastLive, firstLive * (1 + kLiveObjectGrowth));
    std::printf(
        "%d sessions: peak resident %.1f MiB in the first ones, %.1f MiB in the last; "
        "%.0f and %.0f live objects at their ends\n",
        sessions, firstResident, lastResident, firstLive, lastLive);
}

// A session can end by the exit box too (the player quits after a game): the game saves what it
// saves there, and the next session starts with all the one before it held.
TEST_F(SessionsTest, ASessionThatQuitsThroughTheExitBoxLosesNothing) {
    const std::string script = folder_.path() + "/quit.json";
    ASSERT_TRUE(WriteFile(script, R"([
        {"waitFor": {"path": "play.popup.top", "equals": "ResultLayer"}, "timeout": 900},
        {"back": true},
        {"tapNode": "yesButton"}])"));
    const CommandResult run = RunSessions(2, {"--offline", "--state", "PlayState", "--autoplay",
                                              "--script", script, "--frames", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::regex quit("tovaro: the game ended at frame");
    EXPECT_EQ(std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), quit),
                            std::sregex_iterator()),
              2)
        << run.out;
    EXPECT_NE(run.out.find("sessions: all 2 sessions ran"), std::string::npos) << run.out;
}

// A session whose save file cannot be written (a folder where its temporary file goes) ends with
// coins the next one does not start with: the run stops there, exit 1, naming the value.
TEST_F(SessionsTest, ASessionThatCouldNotSaveIsCaughtAtTheNextStart) {
    ASSERT_EQ(::mkdir((folder_.path() + "/data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((folder_.path() + "/data/gameData.dat.tmp").c_str(), 0700), 0);
    const CommandResult run = RunSessions(3, {"--offline", "--state", "PlayState", "--autoplay"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("sessions: session 2 of 3 lost what session 1 ended with:\n"),
              std::string::npos)
        << run.out;
    EXPECT_TRUE(
        std::regex_search(run.out, std::regex(R"(\n  gameData\.coin: \d+ before, 1000 after\n)")))
        << run.out;
    EXPECT_EQ(run.out.find("session 3 of 3"), std::string::npos);
}

}  // namespace
}  // namespace kill_test
