// messages/api and settings/api, with the admin commands that fill them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

// Each TEST_P below runs once per backend listed in SERVER_TEST_BACKENDS, with a new database and
// a new server process each time. Names such as u-1 can therefore be reused from test to test
// without meeting older data.
class MessagesTest : public ServerTest {};

// Takes the system clock because dateCreated is compared with it across processes. A steady clock
// has an epoch of its own and could not be compared.
int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TEST_P(MessagesTest, GiftsArriveNewestFirstInPages) {
    addPlayer("u-1");
    addPlayer("u-2");
    const int64_t before = NowMillis();
    std::vector<std::string> ids;
    // The counts run from 100 to 500 and the titles end in 1 to 5, so a listed message can be
    // traced to its place in the sending order.
    for (int i = 1; i <= 5; ++i) {
        ids.push_back(gift("u-1", "item.coin", 100 * i, "礼物 " + std::to_string(i), "送给你"));
        // regex_match has to cover the whole string, so a shorter id or a leftover newline fails
        // here.
        EXPECT_TRUE(std::regex_match(ids.back(), std::regex("[0-9a-f]{32}"))) << ids.back();
    }
    // A gift for another player in the same table. Six messages would also make three pages of
    // two, so a leak would show in the userUuid and id checks, not in maxPages.
    gift("u-2", "item.life", 3);
    const int64_t after = NowMillis();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());

    std::vector<std::string> listed;
    // Five messages in pages of two give three pages, holding 2, 2 and 1. Collecting the ids over
    // the pages also checks that none is repeated or lost at a page boundary.
    for (int number = 1; number <= 3; ++number) {
        const Reply reply =
            server_->get("/messages/api/getMessages/u-1/2/" + std::to_string(number) + "/");
        ASSERT_EQ(reply.status, 200);
        const Json::Value page = reply.json();
        EXPECT_EQ(page["maxPages"].asInt(), 3);
        for (const Json::Value& message : page["messages"]) {
            listed.push_back(message["id"].asString());
            EXPECT_EQ(message["userUuid"].asString(), "u-1");
            EXPECT_EQ(message["sku"].asString(), "item.coin");
            EXPECT_EQ(message["type"].asInt(), 0);
            EXPECT_EQ(message["messageContent"].asString(), "送给你");
            EXPECT_GE(message["dateCreated"].asInt64(), before);
            EXPECT_LE(message["dateCreated"].asInt64(), after);
        }
    }
    // The reverse iterators turn the sending order into newest first.
    EXPECT_EQ(listed, std::vector<std::string>(ids.rbegin(), ids.rend()));
    // A page size of 50 holds all five, so index 0 is the gift sent last: title 5, count 5 * 100 =
    // 500.
    const Json::Value newest =
        server_->get("/messages/api/getMessages/u-1/50/1/").json()["messages"][0];
    EXPECT_EQ(newest["message"].asString(), "礼物 5");
    EXPECT_EQ(newest["itemCount"].asInt(), 500);

    // An unknown player gets an empty list, not an error. The isArray check is needed because a
    // null Json::Value also has size 0.
    const Json::Value none = server_->get("/messages/api/getMessages/nobody/50/1/").json();
    EXPECT_EQ(none["maxPages"].asInt(), 0);
    EXPECT_TRUE(none["messages"].isArray());
    EXPECT_EQ(none["messages"].size(), 0u);
    EXPECT_EQ(server_->get("/messages/api/getMessages/u-1/0/1/").status, 400);
    EXPECT_EQ(server_->get("/messages/api/getMessages/u-1/50/x/").status, 400);
}

TEST_P(MessagesTest, AGiftIsDeletedOnceAndOnlyOnce) {
    addPlayer("u-1");
    // Only the first gift is deleted. The second has to survive, which shows that a delete touches
    // just the row with the given id.
    const std::string id = gift("u-1", "item.topaz", 10);
    const std::string other = gift("u-1", "item.coin", 20);
    constexpr int kTries = 8;
    std::atomic<int> deleted{0}, notFound{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kTries; ++i) {
        // Captures by reference are sound here because the threads are joined before id and the
        // counters go out of scope. Each get builds its own HTTP client, so the threads share no
        // connection.
        threads.emplace_back([&] {
            const Reply reply = server_->get("/messages/api/deleteMessage/" + id + "/");
            // A success counts only when the body repeats the id. A reply that is neither this nor
            // a 404 raises no counter, so with eight tries the totals of 1 and 7 would not be
            // reached.
            if (reply.status == 200 && reply.body == id) ++deleted;
            if (reply.status == 404) ++notFound;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(notFound, kTries - 1);
    // Text that does not have the shape of an id is answered like an unknown id: 404, not 400.
    for (const std::string& unknown :
         {std::string(32, 'a'), std::string("0"), std::string("xyz")}) {
        EXPECT_EQ(server_->get("/messages/api/deleteMessage/" + unknown + "/").status, 404)
            << unknown;
    }
    const Json::Value left = server_->get("/messages/api/getMessages/u-1/50/1/").json()["messages"];
    // Must be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["id"].asString(), other);
}

// Exit code 1 stands for a player who does not exist, and 2 for arguments that are refused.
TEST_P(MessagesTest, TheAdminCommandsCheckWhatTheyWrite) {
    addPlayer("u-1");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const std::string db = database_->url();
    // The refused values include a count of 0, a count one above the signed 32-bit maximum of
    // 2147483647, an empty and an absent sku, a title byte that is not valid UTF-8, a URL with
    // another scheme, and a share without text.
    const Case cases[] = {
        {{"gift", "--db", db, "--uuid", "nobody", "--sku", "item.coin", "--count", "1"}, 1},
        {{"gift", "--db", db, "--uuid", "u-1", "--sku", "item.coin", "--count", "0"}, 2},
        {{"gift", "--db", db, "--uuid", "u-1", "--sku", "item.coin", "--count", "2147483648"}, 2},
        {{"gift", "--db", db, "--uuid", "u-1", "--sku", "", "--count", "1"}, 2},
        {{"gift", "--db", db, "--uuid", "u-1", "--count", "1"}, 2},
        {{"gift", "--db", db, "--uuid", "u-1", "--sku", "item.coin", "--count", "1", "--title",
          "\xff"},
         2},
        {{"share", "--db", db, "--url", "javascript:alert(1)", "--text", "x"}, 2},
        {{"share", "--db", db, "--url", "https://example.com/x"}, 2},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunServer(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << " " << result.err;
        EXPECT_FALSE(result.err.empty());
    }
    // No refused gift may leave a row behind. This also guarantees that index 0 below is the typed
    // gift.
    EXPECT_EQ(server_->get("/messages/api/getMessages/u-1/50/1/").json()["messages"].size(), 0u);
    const CommandResult typed = RunServer(
        {"gift", "--db", db, "--uuid", "u-1", "--sku", "item.gem", "--count", "2", "--type", "7"});
    EXPECT_EQ(typed.exitCode, 0);
    // A type of 7 is accepted and stored as given, but the command says on stderr that it will
    // credit nothing. Success therefore does not mean that stderr is empty.
    EXPECT_NE(typed.err.find("credit nothing"), std::string::npos) << typed.err;
    EXPECT_EQ(
        server_->get("/messages/api/getMessages/u-1/50/1/").json()["messages"][0]["type"].asInt(),
        7);
}

TEST_P(MessagesTest, GetSettingAnswersTheShareSetting) {
    // With nothing set yet the answer is still a 200 with a JSON object, and both values read as
    // empty text.
    const Reply unset = server_->get("/settings/api/getSetting/");
    EXPECT_EQ(unset.status, 200);
    EXPECT_EQ(unset.json()["kakaoLinkUrl"].asString(), "");
    EXPECT_EQ(unset.json()["kakaoLinkContent"].asString(), "");
    EXPECT_TRUE(unset.json().isObject());
    // The second round has to replace the first setting. The server keeps running while a separate
    // process writes, so it must pick up the new value without a restart.
    for (const char* text : {"一起来玩吧", "第二次"}) {
        const CommandResult result = RunServer({"share", "--db", database_->url(), "--url",
                                                "https://example.com/t?a=1", "--text", text});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Asked without the trailing slash here and with it above; both forms must reach the same
        // answer.
        const Json::Value setting = server_->get("/settings/api/getSetting").json();
        EXPECT_EQ(setting["kakaoLinkUrl"].asString(), "https://example.com/t?a=1");
        EXPECT_EQ(setting["kakaoLinkContent"].asString(), text);
    }
}

SERVER_TEST_BACKENDS(MessagesTest);

}  // namespace
}  // namespace server_test
