// Several serve processes on one PostgreSQL database give the same answers.
#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

// A plain TEST without the fixture, so it makes its own availability check. Writes and reads use
// different processes, so an answer kept in one server's memory would show up as a mismatch.
TEST(TwoInstancesTest, WritesThroughOneAreReadThroughTheOther) {
    if (!TestDatabase::PostgresAvailable()) {
        GTEST_SKIP() << "PostgreSQL is not installed (scripts/setup installs the package "
                        "postgresql): the two-instance test is skipped";
    }
    // Declared before the servers, so it is destroyed after both.
    TestDatabase database(Backend::Postgres);
    ServerProcess a(database.url());
    ServerProcess b(database.url());
    // Also catches two failed starts, since both ports would then be 0.
    ASSERT_NE(a.port(), b.port());

    ASSERT_EQ(a.post("/users/api/create/", UserBody("u-1", "pw", "brand-a")).status, 200);
    EXPECT_EQ(b.get("/users/api/getUserWithUuid/u-1/").json()["brand"].asString(), "brand-a");
    ASSERT_EQ(b.post("/users/api/create/", UserBody("u-2")).status, 200);

    EXPECT_EQ(a.get("/users/api/updateUserWithNickname/u-1/Mia/").body, "Mia");
    // The nickname was claimed through a, so b can refuse it only by consulting the shared
    // database.
    EXPECT_EQ(b.get("/users/api/updateUserWithNickname/u-2/Mia/").body, "DuplicateNickname");
    EXPECT_EQ(b.get("/users/api/getNicknameWithUuid/u-1/").body, "Mia");

    EXPECT_EQ(b.get("/scores/api/sendScore/board/u-1/700/").status, 200);
    EXPECT_EQ(a.get("/scores/api/sendScore/board/u-2/900/").status, 200);
    // The 900 of u-2 is above the 700 of u-1, which makes u-1 second.
    EXPECT_EQ(a.get("/scores/api/getScore/board/u-1/").json()["rank"].asInt(), 2);
    EXPECT_EQ(b.get("/leaderboards/api/getScores/board/10/1/").json(),
              a.get("/leaderboards/api/getScores/board/10/1/").json());

    const CommandResult gift = RunServer(
        {"gift", "--db", database.url(), "--uuid", "u-1", "--sku", "item.coin", "--count", "9"});
    ASSERT_EQ(gift.exitCode, 0) << gift.err;
    // Keeps the 32 characters of the id and drops the newline after it.
    const std::string id = gift.out.substr(0, 32);
    EXPECT_EQ(b.get("/messages/api/getMessages/u-1/50/1/").json()["messages"][0]["id"].asString(),
              id);
    EXPECT_EQ(a.get("/messages/api/deleteMessage/" + id + "/").status, 200);
    EXPECT_EQ(b.get("/messages/api/deleteMessage/" + id + "/").status, 404);

    EXPECT_EQ(a.stop(), 0);
    EXPECT_EQ(b.get("/users/api/getNicknameWithUuid/u-1/").body, "Mia");  // b goes on alone
    EXPECT_EQ(b.stop(), 0);
}

}  // namespace
}  // namespace server_test
