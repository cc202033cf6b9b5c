// scores/api and leaderboards/api: best scores, ranks and pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "server/DatabaseUrl.h"
#include "server/Storage.h"
#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

const std::string kBoard = "com.qorun.tovaro.alltime";

// The helpers send and read scores on kBoard. send returns the whole Reply because its callers
// check the status, while score and page return only parsed JSON: a body that is not JSON becomes
// null, whose fields read as 0 or empty text.
class ScoresTest : public ServerTest {
protected:
    // Takes the score as text and puts it into the path unchanged, so that tests can send values
    // no integer could carry.
    Reply send(const std::string& uuid, const std::string& score) const {
        return server_->get("/scores/api/sendScore/" + kBoard + "/" + uuid + "/" + score + "/");
    }
    Json::Value score(const std::string& uuid) const {
        return server_->get("/scores/api/getScore/" + kBoard + "/" + uuid + "/").json();
    }
    Json::Value page(int size, int number, const std::string& board = kBoard) const {
        return server_
            ->get("/leaderboards/api/getScores/" + board + "/" + std::to_string(size) + "/" +
                  std::to_string(number) + "/")
            .json();
    }
};

TEST_P(ScoresTest, SendScoreKeepsTheBestInRange) {
    addPlayer("u-1", "Mia");
    EXPECT_EQ(server_->get("/scores/api/getScore/" + kBoard + "/u-1/").body, "");  // none yet
    struct Case {
        const char* score;
        int status;
        int64_t best;  // the best kept afterwards
    };
    // The rows build on each other, because the best score carries over from row to row. After
    // 500, a report of 300 is accepted with 200 but leaves 500 in place. 999999999 is the highest
    // score taken; one more is refused, as is a number too long for 64 bits, and the best stays
    // unchanged.
    const Case cases[] = {
        {"500", 200, 500},
        {"300", 200, 500},
        {"800", 200, 800},
        {"999999999", 200, 999999999},
        {"1000000000", 400, 999999999},
        {"-1", 400, 999999999},
        {"12a", 400, 999999999},
        {"1e3", 400, 999999999},
        {"99999999999999999999999", 400, 999999999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(send("u-1", c.score).status, c.status) << c.score;
        EXPECT_EQ(score("u-1")["score"].asInt64(), c.best) << c.score;
    }
    const Json::Value entry = score("u-1");
    EXPECT_EQ(entry["userUuid"].asString(), "u-1");
    EXPECT_EQ(entry["userNickname"].asString(), "Mia");
    EXPECT_EQ(entry["leaderboardName"].asString(), kBoard);
    // This is the only player on the board, so nobody is higher and the rank is 1.
    EXPECT_EQ(entry["rank"].asInt64(), 1);
    EXPECT_GT(entry["dateCreated"].asInt64(), 1600000000000);  // milliseconds
    // A valid score for an unknown player is 404, whereas a malformed score is 400.
    EXPECT_EQ(send("nobody", "10").status, 404);
    EXPECT_EQ(send("u-1", "").status, 400);  // an empty score
}

TEST_P(ScoresTest, ARankIsOneAboveTheStrictlyHigherScores) {
    // The players b and c tie at 300 below 10000 and 9999, so both have two higher scores and rank
    // 3. For d at 200 four scores are higher, which gives rank 5, and rank 4 stays unused.
    const std::vector<std::pair<std::string, int64_t>> players = {
        {"a", 100}, {"b", 300}, {"c", 300}, {"d", 200}, {"e", 0}, {"f", 10000}, {"g", 9999}};
    for (const auto& [uuid, points] : players) {
        addPlayer(uuid, "n" + uuid);
        ASSERT_EQ(send(uuid, std::to_string(points)).status, 200);
    }
    // Ranks are read only after all scores are in, since each later report can push earlier
    // players down.
    const std::map<std::string, int64_t> expected = {{"f", 1}, {"g", 2}, {"b", 3}, {"c", 3},
                                                     {"d", 5}, {"a", 6}, {"e", 7}};
    for (const auto& [uuid, rank] : expected)
        EXPECT_EQ(score(uuid)["rank"].asInt64(), rank) << uuid;
}

TEST_P(ScoresTest, PagesRunHighestFirstWithTiesByTheEarlierScore) {
    // Sent in this order: "late" ties "early" at 300 and comes after it.
    const std::vector<std::pair<std::string, int64_t>> sent = {
        {"early", 300}, {"top", 900},    {"late", 300}, {"low", 5},
        {"mid", 400},   {"nonick", 350}, {"zero", 0}};
    for (const auto& [uuid, points] : sent) {
        // An empty nickname makes addPlayer skip the naming step, so this player appears on the
        // board with an empty userNickname.
        addPlayer(uuid, uuid == "nonick" ? "" : "N" + uuid);
        ASSERT_EQ(send(uuid, std::to_string(points)).status, 200);
        // Creation times are in milliseconds. The pause keeps two reports from sharing one, so the
        // tie at 300 has a definite earlier score.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Position and rank are different things: "late" is the fifth row but has rank 4, because only
    // three scores are higher than 300. "low" follows with rank 6.
    const std::vector<std::tuple<std::string, int64_t, int64_t>> order = {
        {"top", 900, 1},  {"mid", 400, 2}, {"nonick", 350, 3}, {"early", 300, 4},
        {"late", 300, 4}, {"low", 5, 6},   {"zero", 0, 7}};
    std::vector<std::tuple<std::string, int64_t, int64_t>> seen;
    for (int number = 1; number <= 3; ++number) {
        const Json::Value answer = page(3, number);
        EXPECT_EQ(answer["maxPages"].asInt(), 3);
        // Seven players in pages of three give 3, 3 and 1 rows.
        EXPECT_EQ(answer["scores"].size(), number < 3 ? 3u : 1u);
        for (const Json::Value& entry : answer["scores"]) {
            seen.emplace_back(entry["userUuid"].asString(), entry["score"].asInt64(),
                              entry["rank"].asInt64());
            const std::string uuid = entry["userUuid"].asString();
            EXPECT_EQ(entry["userNickname"].asString(), uuid == "nonick" ? "" : "N" + uuid);
            EXPECT_EQ(entry["leaderboardName"].asString(), kBoard);
        }
    }
    EXPECT_EQ(seen, order);
    EXPECT_EQ(page(100, 1)["scores"].size(), 7u);
    EXPECT_EQ(page(100, 1)["maxPages"].asInt(), 1);
    // A page past the end is a valid request: it has no rows but still reports the real maxPages.
    // A board without scores reports 0 pages instead.
    const Json::Value past = page(3, 4);
    EXPECT_EQ(past["maxPages"].asInt(), 3);
    EXPECT_EQ(past["scores"].size(), 0u);
    const Json::Value empty = page(100, 1, "another.board");
    EXPECT_EQ(empty["maxPages"].asInt(), 0);
    EXPECT_TRUE(empty["scores"].isArray());
    EXPECT_EQ(empty["scores"].size(), 0u);
    // Page sizes of 0 and 501 and page numbers below 1 are refused. The concurrent test below
    // relies on 500 being accepted.
    for (const char* bad : {"/0/1/", "/501/1/", "/10/0/", "/x/1/", "/10/-1/"}) {
        EXPECT_EQ(server_->get("/leaderboards/api/getScores/" + kBoard + bad).status, 400) << bad;
    }
}

TEST_P(ScoresTest, TheCountTableAgreesWithTheScoresUnderConcurrentReports) {
    // Players on both sides of every bucket edge, raised many times from several threads.
    constexpr int kPlayers = 60;
    constexpr int kThreads = 6;
    constexpr int kReportsPerThread = 60;
    for (int i = 0; i < kPlayers; ++i)
        addPlayer("p" + std::to_string(i));
    // The values sit on and beside 100, 10000, 1000000 and 100000000, and at both ends of the
    // allowed range. A count put into the wrong bucket would shift somebody's rank.
    const int64_t edges[] = {0,     1,      99,      100,      101,       9999,
                             10000, 999999, 1000000, 99999999, 100000000, 999999999};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Fixed seeds give each thread the same reports on every run; only the interleaving
            // differs. The 360 reports fall on 60 players, about six each, so threads often raise
            // the same player.
            std::mt19937 random(static_cast<unsigned>(t + 1));
            for (int i = 0; i < kReportsPerThread; ++i) {
                const std::string uuid = "p" + std::to_string(random() % kPlayers);
                // About half of the reports use an edge value and the rest are spread below
                // 2000000.
                const int64_t points = random() % 2 ? edges[random() % std::size(edges)]
                                                    : static_cast<int64_t>(random() % 2000000);
                EXPECT_EQ(send(uuid, std::to_string(points)).status, 200);
            }
        });
    }
    // The bests must have stopped changing before they are read, or the list and the single ranks
    // could come from different moments.
    for (std::thread& thread : threads)
        thread.join();

    std::vector<int64_t> best;
    // One page of 500 is enough for at most 60 players, so the list is the whole board. The
    // maxPages check below confirms it.
    const Json::Value all = page(500, 1);
    for (const Json::Value& entry : all["scores"])
        best.push_back(entry["score"].asInt64());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(best.empty());
    for (const Json::Value& entry : all["scores"]) {
        const int64_t points = entry["score"].asInt64();
        // Counts the expected rank directly from the listed scores. With 300, 300 and 200, the
        // entry at 200 has two higher scores and must have rank 3. The leaderboard page and
        // getScore both have to agree with this count.
        const int64_t higher =
            std::count_if(best.begin(), best.end(), [&](int64_t b) { return b > points; });
        EXPECT_EQ(entry["rank"].asInt64(), higher + 1);
        EXPECT_EQ(score(entry["userUuid"].asString())["rank"].asInt64(), higher + 1);
    }
    EXPECT_EQ(all["maxPages"].asInt(), 1);

    // Kept up to date report by report, the count table is what a count of the scores gives.
    std::string error;
    const tovaro_server::DatabaseUrl url =
        *tovaro_server::DatabaseUrl::parse(database_->url(), &error);
    // Opens a new connection for each call and reads the table in a fixed order, so two results
    // can be compared as plain lists. The query does not filter by board, but this database has
    // scores on kBoard only.
    const auto counts = [&] {
        std::vector<std::string> rows;
        for (const tovaro_server::SqlRow& row : tovaro_server::OpenConnection(url)->query(
                 "SELECT level, parent, players FROM score_counts ORDER BY level, parent")) {
            rows.push_back(row.text(0) + "/" + row.text(1) + "=" + row.text(2));
        }
        return rows;
    };
    // The snapshot has to be taken before the rebuild, which replaces the counts that the reports
    // left behind.
    const std::vector<std::string> kept = counts();
    tovaro_server::Storage(url, 1).rebuildScoreCounts(kBoard);
    EXPECT_EQ(counts(), kept);
    EXPECT_GE(kept.size(), 5u);  // a row a level at least
}

SERVER_TEST_BACKENDS(ScoresTest);

}  // namespace
}  // namespace server_test
