// The headless game saving in a loop, killed with SIGKILL at random moments, again and again on
// one data directory: the bot plays game after game and a scenario sends the application to the
// background twice a second of game time (every four seconds in every other run), where the game
// writes the save file and the settings store as it does on a phone. Every restart must read both
// files whole (no digest reset, nothing kept aside or clamped) with values no older than the last
// save the killed process reported as finished (its last `records: saved` line).
#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/SessionRecords.h"
#include "server/testing/ChildProcess.h"
#include "tests/kill/KillSupport.h"

namespace kill_test {
namespace {

using tovaro_server::testing::ChildProcess;
using tovaro_server::testing::TempFolder;

constexpr int kShortRounds = 24;
constexpr int kLongRounds = 200;
// Seconds of game time between two trips to the background: often, so that most kills come in
// the middle of a write, in every other round; seldom, so that games end and their coins,
// experience and best score get saved, in the others.
constexpr double kOftenSeconds = 0.5;
constexpr double kSeldomSeconds = 4;
// Seconds a round may take to print its start line (a slow machine, a sanitizer build).
constexpr double kStartTimeout = 120;
// How long after its start line a round may live at most, in multiples of the first round's
// start-up time, and at least (seconds); the rounds that save seldom live twice as long, so that
// most of them see a game end.
constexpr double kLifeInStartups = 3;
constexpr double kMinLife = 1.5;
// Clock seconds between the starts of two rounds.
constexpr long long kClockStep = 1000;
constexpr long long kFirstClock = 1767225600;

// Log lines of a start that read a damaged or refused file.
const char* const kBadLoadLines[] = {"GameDataFile:",   "UserDefault:", "RecordStore:",
                                     "JsonSerializer:", "corrupt",      "reset",
                                     "clamped"};

std::string WriteLoopScript(const std::string& folder, double seconds) {
    // Long enough that the kill always comes first.
    std::ostringstream script;
    script << "[";
    for (int i = 0; i < 20000; ++i)
        script << (i ? "," : "") << "{\"wait\":" << seconds << "},{\"background\":0}";
    script << "]";
    const std::string path = folder + "/save-every-" + std::to_string(seconds) + ".json";
    EXPECT_TRUE(WriteFile(path, script.str()));
    return path;
}

std::string OneLine(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `after` (a restart's records) holds everything of `before` (the last reported save) or more:
// the bot only ever earns, so counts, balances and bests never go down, a quest once done stays
// done, and what is not a number stays as it was. A game's own quest counters start again with
// each game, and the experience with each level.
void ExpectNotOlder(const std::string& path, const Json::Value& before, const Json::Value& after,
                    std::vector<std::string>* older) {
    if (before.isObject()) {
        if (path == "quests" && after["level"].asInt() > before["level"].asInt()) return;
        if (path == "player" && after["level"].asInt() > before["level"].asInt()) return;
        for (const std::string& key : before.getMemberNames()) {
            if (key == "counters") continue;
            ExpectNotOlder(path + "." + key, before[key], after[key], older);
        }
        return;
    }
    if (before.isArray() && after.isArray() && before.size() == after.size()) {
        for (Json::ArrayIndex i = 0; i < before.size(); ++i)
            ExpectNotOlder(path + "." + std::to_string(i), before[i], after[i], older);
        return;
    }
    bool fine = before == after;
    if (before.isNumeric() && after.isNumeric()) fine = after.asDouble() >= before.asDouble();
    if (before.isBool() && after.isBool() && path.rfind("quests.", 0) == 0)
        fine = after.asBool() || !before.asBool();
    if (!fine)
        older->push_back(path + ": " + OneLine(before) + " saved, " + OneLine(after) +
                         " read back");
}

std::vector<std::string> BadLoadLines(const std::string& logPath) {
    std::vector<std::string> bad;
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);) {
        for (const char* text : kBadLoadLines) {
            if (line.find(text) != std::string::npos) {
                bad.push_back(line);
                break;
            }
        }
    }
    return bad;
}

struct Round {
    std::optional<Json::Value> start;  // the records the round read at its start
    std::optional<Json::Value> saved;  // the records of its last reported save
    double startupSeconds = 0;
    bool killed = false;
    int exitCode = 0;
};

class GameKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = folder_.path() + "/data";
        oftenScript_ = WriteLoopScript(folder_.path(), kOftenSeconds);
        seldomScript_ = WriteLoopScript(folder_.path(), kSeldomSeconds);
    }

    // When a round is killed: `seconds` after its start line, or after it was started (while
    // the game still starts), or never (a final start that only reads the files).
    enum class Kill { AfterStartLine, WhileStarting, Never };

    // One run of the game on the data directory.
    Round RunRound(int index, Kill kill, double seconds) {
        ChildProcess::Options options;
        log_ = folder_.path() + "/round-" + std::to_string(index) + ".log";
        options.argv = {TovaroBinary(),
                        "--headless",
                        "--data-dir",
                        data_,
                        "--records",
                        "--seed",
                        std::to_string(index + 1),
                        "--start-time",
                        std::to_string(kFirstClock + index * kClockStep),
                        "--log",
                        log_};
        if (kill != Kill::Never) {
            for (const char* arg :
                 {"--state", "PlayState", "--autoplay", "--games", "1000", "--script"})
                options.argv.push_back(arg);
            options.argv.push_back(index % 2 == 0 ? oftenScript_ : seldomScript_);
        } else {
            options.argv.push_back("--frames");
            options.argv.push_back("1");
        }
        options.stderrFile = folder_.path() + "/stderr-" + std::to_string(index);
        const auto began = std::chrono::steady_clock::now();
        ChildProcess child(options);
        Round round;
        auto take = [&](const std::string& line) {
            std::string label;
            Json::Value body;
            if (!desktop::SessionRecords::parseLine(line, &label, &body)) return;
            if (label == "start") {
                round.start = body["records"];
                round.startupSeconds = SecondsSince(began);
            } else if (label == "saved") {
                round.saved = body["records"];
            }
        };
        // Reads lines until `done` or the process ends by itself.
        auto readUntil = [&](auto done, double limit) {
            const auto from = std::chrono::steady_clock::now();
            while (!done() && SecondsSince(from) < limit) {
                const double left = limit - SecondsSince(from);
                if (const std::optional<std::string> line = child.readLine(std::min(left, 1.0)))
                    take(*line);
                else if (child.wait(0))
                    return;
            }
        };
        if (kill == Kill::WhileStarting) {
            readUntil([] { return false; }, seconds);
        } else {
            readUntil([&] { return round.start.has_value(); }, kStartTimeout);
            if (kill == Kill::AfterStartLine) readUntil([] { return false; }, seconds);
        }
        if (kill != Kill::Never) {
            child.signal(SIGKILL);
            round.killed = true;
        }
        // What the process wrote before it died is still in the pipe; a line it was writing
        // when killed has no newline and is not taken.
        const std::string rest = child.readAll(kill == Kill::Never ? kStartTimeout : 10);
        size_t from = 0;
        for (size_t newline; (newline = rest.find('\n', from)) != std::string::npos;
             from = newline + 1)
            take(rest.substr(from, newline - from));
        round.exitCode = child.wait(30).value_or(-1);
        return round;
    }

    TempFolder folder_{"tovaro-kill"};
    std::string data_;
    std::string oftenScript_;
    std::string seldomScript_;
    std::string log_;
};

TEST_F(GameKillTest, EveryKilledSaveLeavesFilesThatLoadWithNothingOlderThanTheLastReportedSave) {
    if (SanitizerBuild())
        GTEST_SKIP() << "the kill tests run in the normal build: a process killed with SIGKILL "
                        "reports nothing to the sanitizers, and the sanitizer build's sessions "
                        "test runs the same start, play and save";
    const int rounds = RoundCount("TOVARO_KILL_ROUNDS", kShortRounds, kLongRounds);
    std::mt19937 random(22);
    std::optional<Json::Value> lastReported;
    double startup = 0;
    int killedMidWrite = 0, killedBeforeStart = 0, reportedSaves = 0;
    for (int index = 0; index <= rounds; ++index) {
        // The first round dies at once after its start line, to measure the start-up; every
        // eighth dies while the game still starts; a last start only reads what the last kill
        // left.
        Kill kill = Kill::AfterStartLine;
        double seconds = 0;
        if (index == rounds) {
            kill = Kill::Never;
        } else if (index % 8 == 7) {
            kill = Kill::WhileStarting;
            seconds = std::uniform_real_distribution<double>(0, startup)(random);
        } else if (index > 0) {
            const double most =
                std::max(kMinLife, kLifeInStartups * startup) * (index % 2 == 0 ? 1 : 2);
            seconds = std::uniform_real_distribution<double>(0, most)(random);
        }
        const bool last = kill == Kill::Never;
        Round round = RunRound(index, kill, seconds);
        ASSERT_TRUE(round.start || round.killed)
            << "round " << index << " ended (exit " << round.exitCode << ") without starting";
        if (index == 0) startup = round.startupSeconds;
        EXPECT_EQ(round.exitCode, last ? 0 : 128 + SIGKILL) << "round " << index;
        if (round.start) {
            // The files the previous kill left were read whole...
            const std::vector<std::string> bad = BadLoadLines(log_);
            EXPECT_TRUE(bad.empty()) << "round " << index << " read damaged files:\n"
                                     << ::testing::PrintToString(bad);
            // ... and hold at least what the last reported save wrote.
            if (lastReported) {
                std::vector<std::string> older;
                for (const std::string& key : lastReported->getMemberNames())
                    ExpectNotOlder(key, (*lastReported)[key], (*round.start)[key], &older);
                EXPECT_TRUE(older.empty()) << "round " << index << " read older records:\n"
                                           << ::testing::PrintToString(older);
            }
        } else {
            ++killedBeforeStart;
        }
        if (round.saved) {
            lastReported = round.saved;
            ++reportedSaves;
        }
        for (const auto& entry : std::filesystem::directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("corrupt"), std::string::npos) << "round " << index << ": " << name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) ++killedMidWrite;
        }
        if (HasFailure()) break;
    }
    ASSERT_TRUE(lastReported);
    std::printf(
        "%d kills: %d before the game had read its files, %d left a file half written "
        "(a temporary file beside it), %d reported a save; the last reported save held %d "
        "games and %lld coins\n",
        rounds, killedBeforeStart, killedMidWrite, reportedSaves,
        (*lastReported)["stats"]["AllPlayGame"].asInt(),
        static_cast<long long>((*lastReported)["gameData"]["coin"].asInt64()));
}

}  // namespace
}  // namespace kill_test
