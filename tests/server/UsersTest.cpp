// users/api: accounts, push registration ids and nicknames.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "server/DatabaseUrl.h"
#include "server/Secrets.h"
#include "server/Storage.h"
#include "server/testing/ChildProcess.h"
#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

// The tests talk to users/api through HTTP; the password test also opens the database directly,
// because the API does not return the hash.
class UsersTest : public ServerTest {};

TEST_P(UsersTest, CreateAnswersTheAccountAndASecondCreateKeepsTheNickname) {
    ASSERT_EQ(
        server_->post("/users/api/create/", UserBody("u-1", "pw-1", "first", "push-1")).status,
        200);
    // The nickname is set through its own call, so the second create below has something it must
    // not overwrite.
    ASSERT_EQ(server_->get("/users/api/updateUserWithNickname/u-1/Mia/").body, "Mia");

    // The device changed (brand, push id); the game also sends a nickname it does not own.
    Json::Value again = ParseJson(UserBody("u-1", "pw-2", "second", "push-2"));
    // The nickname in a create body has to be ignored, while a changed model has to be stored.
    again["nickname"] = "Other";
    again["model"] = "X2";
    const Reply created = server_->post("/users/api/create/", again.toStyledString());
    ASSERT_EQ(created.status, 200);

    const Reply found = server_->get("/users/api/getUserWithUuid/u-1/");
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.contentType, "application/json; charset=utf-8");
    // These look at the raw text, so even a newline around the object would fail.
    EXPECT_EQ(found.body.front(), '{');
    EXPECT_EQ(found.body.back(), '}');
    const Json::Value user = found.json();
    EXPECT_EQ(user["uuid"].asString(), "u-1");
    EXPECT_EQ(user["nickname"].asString(), "Mia");
    EXPECT_EQ(user["brand"].asString(), "second");
    EXPECT_EQ(user["model"].asString(), "X2");
    EXPECT_EQ(user["pushNotificationId"].asString(), "push-2");
    EXPECT_FALSE(user.isMember("password"));
    // The body sends fifteen keys; the answer returns them without the password, which leaves 14.
    EXPECT_EQ(user.size(), 14u);
    // Create has to answer with the account as stored, Mia included, not with an echo of the
    // request.
    EXPECT_EQ(created.json(), user);
}

// The path with a double slash sends an empty uuid. It has to be treated as an unknown account,
// not as a missing route.
TEST_P(UsersTest, AnUnknownOrEmptyUuidIsAnEmptySuccess) {
    // The game creates the account exactly when this answer succeeds without a JSON object.
    for (const char* path : {"/users/api/getUserWithUuid/nobody/", "/users/api/getUserWithUuid//",
                             "/users/api/getNicknameWithUuid/nobody/"}) {
        const Reply reply = server_->get(path);
        EXPECT_EQ(reply.status, 200) << path;
        EXPECT_EQ(reply.body, "") << path;
    }
}

TEST_P(UsersTest, ThePasswordIsKeptOnlyAsASaltedSlowHash) {
    // A long, distinctive text, so that a match in a log or database file cannot be a coincidence.
    // Both accounts use it, which lets their hashes be compared below.
    const std::string password = "correct-horse-5e1f9a";
    ASSERT_EQ(server_->post("/users/api/create/", UserBody("uuid-3f0c77d2", password)).status, 200);
    ASSERT_EQ(server_->post("/users/api/create/", UserBody("uuid-9a41be03", password)).status, 200);
    EXPECT_EQ(server_->get("/users/api/getUserWithUuid/uuid-3f0c77d2/").body.find(password),
              std::string::npos);
    // Stopping first means the log is complete and the server no longer writes to the files that
    // are about to be scanned.
    ASSERT_EQ(server_->stop(), 0);
    EXPECT_EQ(server_->log().find(password), std::string::npos) << server_->log();

    // Nothing the database wrote holds the password; the uuid stored beside it is found.
    bool uuidFound = false;
    for (const std::string& file : database_->filesOnDisk()) {
        const std::string bytes = tovaro_server::testing::ReadFile(file);
        EXPECT_EQ(bytes.find(password), std::string::npos) << file;
        // The control for the scan: without a file that holds the uuid, a search of the wrong
        // folder would also find no password and pass.
        uuidFound = uuidFound || bytes.find("uuid-3f0c77d2") != std::string::npos;
    }
    EXPECT_TRUE(uuidFound);

    std::string error;
    tovaro_server::Storage storage(*tovaro_server::DatabaseUrl::parse(database_->url(), &error), 1);
    const std::string first = storage.passwordHash("uuid-3f0c77d2").value_or("");
    const std::string second = storage.passwordHash("uuid-9a41be03").value_or("");
    // The 1000 is the round count that the fixture passes to the server as --password-iterations.
    EXPECT_EQ(first.rfind("pbkdf2-sha256$1000$", 0), 0u) << first;
    EXPECT_NE(first, second);  // salted
    // Checking both the right and a wrong password shows that the stored text is a usable hash,
    // not merely something that differs from the password.
    EXPECT_TRUE(tovaro_server::VerifyPassword(password, first));
    EXPECT_FALSE(tovaro_server::VerifyPassword("wrong", first));
}

// The id contains a hyphen, an underscore and a colon, sent unescaped, and must come back
// unchanged both in the reply and in the account.
TEST_P(UsersTest, RegistDeviceRegistrationIdAnswersTheIdStored) {
    addPlayer("u-1");
    const Reply reply = server_->get("/users/api/registDeviceRegistrationId/u-1/APA91b-x_y:z/");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "APA91b-x_y:z");
    EXPECT_EQ(
        server_->get("/users/api/getUserWithUuid/u-1/").json()["pushNotificationId"].asString(),
        "APA91b-x_y:z");
    EXPECT_EQ(server_->get("/users/api/registDeviceRegistrationId/nobody/id/").status, 404);
}

TEST_P(UsersTest, NicknamesFollowTheGamesRule) {
    addPlayer("u-1");
    struct Case {
        const char* segment;  // as the game escapes it
        int status;
        const char* body;  // the decoded nickname on success
    };
    // The limit of 12 counts code points after decoding, not bytes: twelve Chinese characters pass
    // with 36 bytes, while thirteen ASCII letters fail. The refused rows all follow the last
    // accepted one, so the check after the loop can show that none of them changed the stored
    // nickname.
    const Case cases[] = {
        {"%E5%B0%8F%E6%98%8E", 200, "小明"},
        {"a%2Fb%3Fc", 200, "a/b?c"},  // "/" and "?" stay inside the segment
        {"%E4%B8%80%E4%BA%8C%E4%B8%89%E5%9B%9B%E4%BA%94%E5%85%AD%E4%B8%83%E5%85%AB%E4%B9%9D%E5%8D%"
         "81%E7%94%B2%E4%B9%99",
         200, "一二三四五六七八九十甲乙"},  // 12 code points, 36 bytes
        {"abcdefghijklm", 400, nullptr},    // 13
        {"", 400, nullptr},
        {"a%20b", 400, nullptr},
        {"a%0Ab", 400, nullptr},
        {"%FF%FE", 400, nullptr},  // not UTF-8
        {"%E5%B0", 400, nullptr},  // cut short
        {"a%2", 400, nullptr},     // a broken escape
    };
    for (const Case& c : cases) {
        const Reply reply =
            server_->get(std::string("/users/api/updateUserWithNickname/u-1/") + c.segment + "/");
        EXPECT_EQ(reply.status, c.status) << c.segment;
        // Refused rows have a null body, which must not be compared as text.
        if (c.body) {
            EXPECT_EQ(reply.body, c.body) << c.segment;
        }
    }
    EXPECT_EQ(server_->get("/users/api/getNicknameWithUuid/u-1/").body, "一二三四五六七八九十甲乙");
    EXPECT_EQ(server_->get("/users/api/updateUserWithNickname/nobody/Zed/").status, 404);
}

TEST_P(UsersTest, ANicknameHasOneHolder) {
    addPlayer("u-1", "Mia");
    addPlayer("u-2");
    // The refusal is a 200 with a fixed word as the body, so tests have to compare the body, not
    // the status.
    EXPECT_EQ(server_->get("/users/api/updateUserWithNickname/u-2/Mia/").body, "DuplicateNickname");
    EXPECT_EQ(server_->get("/users/api/getNicknameWithUuid/u-2/").body, "");
    EXPECT_EQ(server_->get("/users/api/updateUserWithNickname/u-1/Mia/").body, "Mia");  // its own
    // Renaming frees the old name.
    EXPECT_EQ(server_->get("/users/api/updateUserWithNickname/u-1/Noa/").body, "Noa");
    // The same request that was refused above succeeds now, because u-1 has moved to another name.
    EXPECT_EQ(server_->get("/users/api/updateUserWithNickname/u-2/Mia/").body, "Mia");
}

TEST_P(UsersTest, ConcurrentClaimsOfOneNicknameHaveOneWinner) {
    constexpr int kPlayers = 8;
    for (int i = 0; i < kPlayers; ++i)
        addPlayer("u-" + std::to_string(i));
    std::atomic<int> won{0}, refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i) {
        // i is captured by value because the loop changes it while the threads run; by reference,
        // several threads could act for the same player.
        threads.emplace_back([&, i] {
            const Reply reply = server_->get("/users/api/updateUserWithNickname/u-" +
                                             std::to_string(i) + "/Taken/");
            // Both outcomes have status 200 and differ only in the body. Any other reply raises
            // neither counter, so the totals of 1 and 7 also prove that all eight requests were
            // answered as expected.
            if (reply.status == 200 && reply.body == "Taken") ++won;
            if (reply.status == 200 && reply.body == "DuplicateNickname") ++refused;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(won, 1);
    EXPECT_EQ(refused, kPlayers - 1);
}

SERVER_TEST_BACKENDS(UsersTest);

}  // namespace
}  // namespace server_test
