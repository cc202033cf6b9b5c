// tovaro-server killed with kill -9 while clients write to it, restarted on the same database,
// again and again. Score reports and account creations commit without waiting for the disk, but
// a process kill never loses a commit: every score and account the server answered 200 for is
// there after the restart, the leaderboard's counts agree with its scores, no gift that was not
// deleted is gone, and of all the deletes of one gift, across restarts, at most one is answered
// 200 (the game credits a gift on that answer).
#include <gtest/gtest.h>
#include <json/value.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/DatabaseUrl.h"
#include "server/Storage.h"
#include "tests/kill/KillSupport.h"
#include "tests/server/ServerFixture.h"

namespace kill_test {
namespace {

using server_test::Backend;
using server_test::Reply;
using server_test::ServerProcess;
using server_test::TestDatabase;
using server_test::UserBody;

constexpr const char* kBoard = "kill";
constexpr int kPlayers = 24;
// Gifts put into the mailboxes before each start of the server (about as many as the clients
// delete in a round), a few per player.
constexpr int kGiftsPerRound = 24;
constexpr int kClients = 4;
// Kills in the short mode (SQLite, PostgreSQL) and the long one.
constexpr int kShortKillsSqlite = 20;
constexpr int kShortKillsPostgres = 8;
constexpr int kLongKills = 200;
// How long the clients write before a kill, at most (milliseconds).
constexpr int kMostWriteMs = 250;

std::string PlayerUuid(int index) {
    return "player-" + std::to_string(index);
}

// What the clients were told, shared between them.
struct Answers {
    std::mutex mutex;
    std::map<std::string, int64_t> answeredBest;  // per player: the highest score answered 200
    std::map<std::string, int64_t> sentBest;      // per player: the highest score ever sent
    std::set<std::string> created;                // accounts answered 200
    std::set<std::string> createdLately;          // the same, since the last check
    std::set<std::string> giftsLeft;              // gifts no delete was answered 200 for
    std::map<int, std::vector<std::string>> giftsOfClient;  // the gifts each client deletes
    std::map<int, std::vector<std::string>> goneOfClient;   // and those it saw go
    std::set<std::string> unanswered;  // gifts with a delete that got no answer
    std::set<std::string> credited;    // gifts whose delete was answered 200
    std::vector<std::string> faults;
};

class ServerKillTest : public ::testing::Test {
protected:
    void Run(Backend backend, int shortKills);

    // The players, written before any server runs.
    void Seed() {
        std::unique_ptr<tovaro_server::Storage> storage = OpenStorage();
        ASSERT_TRUE(storage);
        for (int p = 0; p < kPlayers; ++p) {
            tovaro_server::UserRecord user;
            user.uuid = PlayerUuid(p);
            storage->createOrUpdateUser(user, "");
        }
    }

    std::unique_ptr<tovaro_server::Storage> OpenStorage() {
        std::string error;
        const auto url = tovaro_server::DatabaseUrl::parse(database_->url(), &error);
        EXPECT_TRUE(url) << error;
        return url ? std::make_unique<tovaro_server::Storage>(*url, 1) : nullptr;
    }

    // New gifts, as the admin command puts them while the server is down.
    void AddGifts(int round) {
        std::unique_ptr<tovaro_server::Storage> storage = OpenStorage();
        ASSERT_TRUE(storage);
        for (int g = 0; g < kGiftsPerRound; ++g) {
            tovaro_server::MessageRecord gift;
            const int player = (round + g) % kPlayers;
            gift.userUuid = PlayerUuid(player);
            gift.sku = "item.coin";
            gift.itemCount = 100 + g;
            const std::optional<std::string> id = storage->addMessage(gift);
            ASSERT_TRUE(id);
            answers_.giftsLeft.insert(*id);
            // One client per player's gifts, so that no two delete one gift at once.
            answers_.giftsOfClient[player % kClients].push_back(*id);
        }
    }

    // One client: random writes until `stop`, each outcome noted.
    void Client(const ServerProcess& server, int client, int seed, const std::atomic<bool>& stop) {
        std::mt19937 random(static_cast<unsigned>(seed));
        int created = 0;
        while (!stop) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            if (kind < 5) {
                Score(server,
                      PlayerUuid(std::uniform_int_distribution<int>(0, kPlayers - 1)(random)),
                      std::uniform_int_distribution<int>(1, 1000)(random));
            } else if (kind < 7) {
                Create(server, "new-" + std::to_string(seed) + "-" + std::to_string(created++));
            } else {
                Delete(server, client, random);
            }
        }
    }

    void Score(const ServerProcess& server, const std::string& uuid, int raise) {
        int64_t score = 0;
        {
            std::lock_guard<std::mutex> lock(answers_.mutex);
            score = (answers_.sentBest[uuid] += raise);
        }
        const Reply reply = server.get("/scores/api/sendScore/" + std::string(kBoard) + "/" + uuid +
                                       "/" + std::to_string(score) + "/");
        std::lock_guard<std::mutex> lock(answers_.mutex);
        if (reply.status == 200) {
            int64_t& best = answers_.answeredBest[uuid];
            best = std::max(best, score);
        } else if (reply.status != 0) {
            answers_.faults.push_back("sendScore " + uuid + ": " + std::to_string(reply.status));
        }
    }

    void Create(const ServerProcess& server, const std::string& uuid) {
        const Reply reply = server.post("/users/api/create/", UserBody(uuid));
        std::lock_guard<std::mutex> lock(answers_.mutex);
        if (reply.status == 200) {
            answers_.created.insert(uuid);
            answers_.createdLately.insert(uuid);
        } else if (reply.status != 0)
            answers_.faults.push_back("create " + uuid + ": " + std::to_string(reply.status));
    }

    void Delete(const ServerProcess& server, int client, std::mt19937& random) {
        std::string id;
        {
            std::lock_guard<std::mutex> lock(answers_.mutex);
            // Now and then a delete replayed: a gift once gone must stay gone.
            const bool replay = std::uniform_int_distribution<int>(0, 3)(random) == 0;
            std::vector<std::string>& mine =
                replay ? answers_.goneOfClient[client] : answers_.giftsOfClient[client];
            if (mine.empty()) return;
            const size_t at = std::uniform_int_distribution<size_t>(0, mine.size() - 1)(random);
            id = mine[at];
        }
        const Reply reply = server.get("/messages/api/deleteMessage/" + id + "/");
        std::lock_guard<std::mutex> lock(answers_.mutex);
        if (reply.status == 200) {
            if (!answers_.giftsLeft.count(id))
                answers_.faults.push_back("gift " + id + " deleted with 200 after it was gone");
            answers_.credited.insert(id);
            Forget(client, id);
            answers_.unanswered.erase(id);
        } else if (reply.status == 404) {
            // Gone: only a delete whose answer the kill took may have taken it.
            if (!answers_.unanswered.count(id) && !answers_.credited.count(id))
                answers_.faults.push_back("gift " + id + " is gone though nobody deleted it");
            Forget(client, id);
        } else if (reply.status == 0) {
            answers_.unanswered.insert(id);
        } else {
            answers_.faults.push_back("deleteMessage " + id + ": " + std::to_string(reply.status));
        }
    }

    // The gift is gone: deletes of it are replays from now on. The caller holds the lock.
    void Forget(int client, const std::string& id) {
        if (!answers_.giftsLeft.erase(id)) return;
        std::vector<std::string>& mine = answers_.giftsOfClient[client];
        mine.erase(std::remove(mine.begin(), mine.end(), id), mine.end());
        answers_.goneOfClient[client].push_back(id);
    }

    // After a restart: everything answered 200 is there, and the counts agree with the scores.
    // The accounts of earlier rounds were checked after the restart that followed them, and are
    // checked all again at the end.
    void CheckEverythingAnsweredIsThere(const ServerProcess& server, int round, bool all) {
        std::lock_guard<std::mutex> lock(answers_.mutex);
        for (const auto& [uuid, best] : answers_.answeredBest) {
            const Json::Value score =
                server.get("/scores/api/getScore/" + std::string(kBoard) + "/" + uuid + "/").json();
            EXPECT_GE(score["score"].asInt64(), best) << "round " << round << ": " << uuid;
            EXPECT_LE(score["score"].asInt64(), answers_.sentBest[uuid]) << uuid;
        }
        for (const std::string& uuid : all ? answers_.created : answers_.createdLately) {
            EXPECT_EQ(
                server.get("/users/api/getUserWithUuid/" + uuid + "/").json()["uuid"].asString(),
                uuid)
                << "round " << round << ": the account " << uuid << " is lost";
        }
        const Json::Value page =
            server.get("/leaderboards/api/getScores/" + std::string(kBoard) + "/500/1/").json();
        const Json::Value& scores = page["scores"];
        EXPECT_EQ(page["maxPages"].asInt(), scores.empty() ? 0 : 1);
        for (Json::ArrayIndex i = 0; i < scores.size(); ++i) {
            Json::ArrayIndex above = 0;
            while (above < i && scores[above]["score"].asInt64() > scores[i]["score"].asInt64())
                ++above;
            EXPECT_EQ(scores[i]["rank"].asInt64(), static_cast<int64_t>(above) + 1)
                << "round " << round << ": the rank of " << scores[i]["userUuid"].asString();
        }
        EXPECT_GE(scores.size(), answers_.answeredBest.size());
        std::set<std::string> listed;
        for (int p = 0; p < kPlayers; ++p) {
            const Json::Value mailbox =
                server.get("/messages/api/getMessages/" + PlayerUuid(p) + "/500/1/").json();
            for (const Json::Value& message : mailbox["messages"])
                listed.insert(message["id"].asString());
        }
        for (const std::string& id : answers_.giftsLeft) {
            if (!answers_.unanswered.count(id)) {
                EXPECT_TRUE(listed.count(id)) << "round " << round << ": gift " << id << " lost";
            }
        }
        for (const std::string& id : answers_.credited)
            EXPECT_FALSE(listed.count(id)) << "round " << round << ": gift " << id << " is back";
    }

    std::unique_ptr<TestDatabase> database_;
    Answers answers_;
};

void ServerKillTest::Run(Backend backend, int shortKills) {
    if (SanitizerBuild())
        GTEST_SKIP() << "the kill tests run in the normal build: a process killed with kill -9 "
                        "reports nothing to the sanitizers";
    if (backend == Backend::Postgres && !TestDatabase::PostgresAvailable())
        GTEST_SKIP() << "PostgreSQL is not installed: PostgreSQL kill test skipped";
    database_ = std::make_unique<TestDatabase>(backend);
    Seed();
    const int kills = RoundCount("TOVARO_KILL_ROUNDS", shortKills, kLongKills);
    std::mt19937 random(17);
    for (int round = 0; round <= kills; ++round) {
        if (round < kills) AddGifts(round);
        ServerProcess server(database_->url());
        ASSERT_NE(server.port(), 0) << "round " << round;
        CheckEverythingAnsweredIsThere(server, round, round == kills);
        answers_.createdLately.clear();
        if (round == kills) {
            // Every gift deleted once more: one gone (credited, or taken by a delete whose
            // answer the kill took) answers 404, one still there 200.
            for (const auto& [client, gone] : answers_.goneOfClient) {
                for (const std::string& id : gone)
                    EXPECT_EQ(server.get("/messages/api/deleteMessage/" + id + "/").status, 404)
                        << "gift " << id << " credited twice";
            }
            for (const std::string& id : answers_.giftsLeft) {
                const int status = server.get("/messages/api/deleteMessage/" + id + "/").status;
                EXPECT_TRUE(status == 200 || (status == 404 && answers_.unanswered.count(id)))
                    << "gift " << id << ": " << status;
            }
            break;
        }
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] { Client(server, c, round * kClients + c, stop); });
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(1, kMostWriteMs)(random)));
        // No request starts after this, and those in flight meet the kill.
        stop = true;
        EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL);
        for (std::thread& client : clients)
            client.join();
        if (HasFailure()) break;
    }
    EXPECT_TRUE(answers_.faults.empty()) << ::testing::PrintToString(answers_.faults);
    EXPECT_FALSE(answers_.answeredBest.empty());
    EXPECT_FALSE(answers_.credited.empty());
    std::printf(
        "%d kills: %zu players with a score, %zu accounts created, %zu gifts credited, %zu "
        "deletes unanswered\n",
        kills, answers_.answeredBest.size(), answers_.created.size(), answers_.credited.size(),
        answers_.unanswered.size());
}

TEST_F(ServerKillTest, OnSqliteWritesAnsweredBeforeAKillAreKeptAndNoGiftIsCreditedTwice) {
    Run(Backend::Sqlite, kShortKillsSqlite);
}

TEST_F(ServerKillTest, OnPostgresWritesAnsweredBeforeAKillAreKeptAndNoGiftIsCreditedTwice) {
    Run(Backend::Postgres, kShortKillsPostgres);
}

}  // namespace
}  // namespace kill_test
