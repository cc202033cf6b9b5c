// What every endpoint shares: routing, refusals of bad input, the service's life.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <string>

#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

// Talks over HTTP to the process behind server_, which keeps its data in database_. The two are
// separate, so a test can replace the server and keep the data.
class ApiRulesTest : public ServerTest {};

TEST_P(ApiRulesTest, RoutesAnswerTheRightStatusAndNeverAServerError) {
    // The player has to exist, so that the 404s for paths with u-1 come from their shape and not
    // from a missing user.
    addPlayer("u-1");
    struct Case {
        const char* path;
        int status;
    };
    // A path that fits no route, or has the wrong number of segments, gives 404. A path that fits
    // but carries a bad value gives 400: a broken escape, invalid UTF-8, a NUL or a malformed
    // number. 99999999999999999999 does not fit in 64 bits and is refused, while 999999999999 fits
    // and is merely a page past the end.
    const Case cases[] = {
        {"/settings/api/getSetting/", 200},
        {"/settings/api/getSetting", 200},  // without the game's final slash too
        {"/settings/api/nothing/", 404},
        {"/nothing/api/getSetting/", 404},
        {"/settings/getSetting/", 404},
        {"/", 404},
        {"", 404},
        {"/users/api/getUserWithUuid/", 404},            // the uuid segment missing
        {"/users/api/getUserWithUuid/u-1/extra/", 404},  // one too many
        {"/scores/api/getScore/board/u-1/x/", 404},
        {"/users/api/getUserWithUuid/%zz/", 400},
        {"/users/api/getUserWithUuid/%C0%AF/", 400},  // an overlong "/"
        {"/users/api/getUserWithUuid/a%00b/", 400},
        {"/leaderboards/api/getScores/board/10/%31/", 200},  // "1", escaped
        {"/leaderboards/api/getScores/board/+10/1/", 400},
        {"/leaderboards/api/getScores/board/10/99999999999999999999/", 400},
        {"/leaderboards/api/getScores/board/10/999999999999/", 200},  // far past the end: empty
        {"/users/api/getUserWithUuid/u-1/?x=%zz", 200},               // the query is not ours
    };
    for (const Case& c : cases) {
        const Reply reply = server_->get(c.path);
        EXPECT_EQ(reply.status, c.status) << c.path << ": " << reply.body;
    }
    // server_->get() puts /GamePlatform in front of the path, so reaching outside it takes a plain
    // client.
    httplib::Client client("127.0.0.1", server_->port());
    EXPECT_EQ(client.Get("/users/api/getUserWithUuid/u-1/")->status, 404);  // outside /GamePlatform
    // The path is known and only the method is wrong, hence 405 and not 404.
    const auto wrongMethod =
        client.Post("/GamePlatform/users/api/getUserWithUuid/u-1/", "{}", "application/json");
    EXPECT_EQ(wrongMethod->status, 405);
    EXPECT_EQ(wrongMethod->get_header_value("Allow"), "GET");
    EXPECT_EQ(client.Get("/GamePlatform/users/api/create/")->status, 405);
}

TEST_P(ApiRulesTest, CreateRefusesBodiesThatAreNoUserRecord) {
    struct Case {
        std::string body;
        int status;
    };
    // The 300-character uuid is refused for its length with 400, while the 70 KiB model makes the
    // body too large and gives 413. The last case is the accepted one: a null model and an unknown
    // key do no harm.
    const Case cases[] = {
        {"", 400},
        {"not json", 400},
        {"[1, 2]", 400},
        {"{\"uuid\": \"\"}", 400},
        {"{\"brand\": \"x\"}", 400},  // no uuid
        {"{\"uuid\": 12}", 400},
        {"{\"uuid\": \"u\", \"model\": {\"a\": 1}}", 400},
        {"{\"uuid\": \"u\", \"model\": \"a\\u0000b\"}", 400},
        {"{\"uuid\": \"u\", \"model\": \"\xff\"}", 400},
        {"{\"uuid\": \"" + std::string(300, 'u') + "\"}", 400},
        // Nested deeper than the parser goes: it throws rather than fails (found by fuzzing).
        {"{\"uuid\": " + std::string(100, '[') + "\"u\"}", 400},
        {"{\"uuid\": \"u\", \"model\": \"" + std::string(70 * 1024, 'm') + "\"}", 413},
        {"{\"uuid\": \"u\", \"model\": null, \"unknownKey\": 5}", 200},
    };
    for (const Case& c : cases) {
        const Reply reply = server_->post("/users/api/create/", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body.substr(0, 60) << ": " << reply.body;
    }
    // Only the last case created u, so this reads back its null model as empty text.
    EXPECT_EQ(server_->get("/users/api/getUserWithUuid/u/").json()["model"].asString(), "");
}

TEST_P(ApiRulesTest, ARestartedServerFindsEverythingAgain) {
    addPlayer("u-1", "Mia");
    ASSERT_EQ(server_->get("/scores/api/sendScore/board/u-1/1234/").status, 200);
    // The id is kept across the restart: deleting the message by it later proves that the message
    // was stored.
    const std::string id = gift("u-1", "item.coin", 5);
    EXPECT_EQ(server_->stop(), 0);
    EXPECT_NE(server_->log().find("stopped"), std::string::npos) << server_->log();

    // Only the process is new. Whatever it answers must come from the database, since nothing in
    // the old server's memory is left.
    server_ = std::make_unique<ServerProcess>(database_->url());
    EXPECT_EQ(server_->get("/users/api/getNicknameWithUuid/u-1/").body, "Mia");
    EXPECT_EQ(server_->get("/scores/api/getScore/board/u-1/").json()["score"].asInt64(), 1234);
    EXPECT_EQ(server_->get("/messages/api/deleteMessage/" + id + "/").status, 200);
    EXPECT_EQ(server_->stop(2), 0);  // SIGINT stops it as cleanly as SIGTERM
}

TEST_P(ApiRulesTest, TheListeningLineNamesTheBoundAddress) {
    // The pattern admits no port that begins with 0, so the line has to name the port really
    // bound.
    EXPECT_TRUE(std::regex_match(server_->url(),
                                 std::regex("http://127\\.0\\.0\\.1:[1-9][0-9]*/GamePlatform")))
        << server_->url();
    // The port is in use now: a second server on it fails and says why.
    const CommandResult busy =
        RunServer({"serve", "--listen", "127.0.0.1:" + std::to_string(server_->port()), "--db",
                   database_->url()});
    // Exit code 1 stands for a failure while running, as against 2 for a wrong command line.
    // Standard output stays empty, so a starter waiting for the listening line is not misled.
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_NE(busy.err.find("cannot listen"), std::string::npos) << busy.err;
    EXPECT_EQ(busy.out, "");
}

SERVER_TEST_BACKENDS(ApiRulesTest);

}  // namespace
}  // namespace server_test
