// The title screen's sync with the game server: the requests a first and a later start send, in
// order, what the answers change, and the answers that must change nothing.
#include <json/json.h>

#include <string>
#include <vector>

#include "Data/MyInformation.h"
#include "Platform/GamePlatform.h"
#include "Platform/NativeEntryPoints.h"
#include "Platform/Score.h"
#include "Platform/ServerSyncData.h"
#include "Platform/User.h"
#include "Scenes/Title/TitleLayer.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "startup/StartupFixture.h"

namespace startup_test {
namespace {

// The u-1 in these targets is the uuid that SetUp puts into deviceUser, so a test that changes the
// device's uuid cannot expect them.
constexpr const char* kUser = "/GamePlatform/users/api/getUserWithUuid/u-1/";
constexpr const char* kScore = "/GamePlatform/scores/api/getScore/com.qorun.tovaro.alltime/u-1/";
constexpr const char* kSetting = "/GamePlatform/settings/api/getSetting/";
constexpr const char* kCreate = "/GamePlatform/users/api/create/";

// Runs the title against a local server whose account and score answers are read from user_ and
// score_ when a request arrives. A test therefore fills them in before StartTitle and may change
// them between starts. The other routes answer the same way throughout, and the list of seen
// requests grows over the whole test.
class TitleSyncTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The create request is expected to carry this password, and a server copy without a
        // password or brand must leave these values standing.
        deviceUser =
            "{\"uuid\": \"u-1\", \"password\": \"dev-secret\", \"brand\": \"desk\", "
            "\"pushNotificationId\": \"\"}";
        server_->Routes().Get(
            R"(/GamePlatform/users/api/getUserWithUuid/.*)",
            [this](const httplib::Request&, httplib::Response& res) { Answer(res, user_); });
        server_->Routes().Get(
            R"(/GamePlatform/scores/api/getScore/.*)",
            [this](const httplib::Request&, httplib::Response& res) { Answer(res, score_); });
        server_->Routes().Get(R"(/GamePlatform/settings/api/getSetting/)",
                              [](const httplib::Request&, httplib::Response& res) {
                                  res.set_content(
                                      "{\"kakaoLinkUrl\": \"https://k.example/t\", "
                                      "\"kakaoLinkContent\": \"来玩\"}",
                                      "application/json");
                              });
        // The echo makes the created account equal to the record the device sent, so its uuid
        // stays u-1.
        server_->Routes().Post(R"(/GamePlatform/users/api/create/)",
                               [](const httplib::Request& req, httplib::Response& res) {
                                   res.set_content(req.body, "application/json");
                               });
        // The second group is the push id. httplib matches against the decoded path, so a request
        // for push%3A1 is answered with push:1.
        server_->Routes().Get(
            R"(/GamePlatform/users/api/registDeviceRegistrationId/([^/]*)/([^/]*)/)",
            [](const httplib::Request& req, httplib::Response& res) {
                res.set_content(std::string(req.matches[2]), "text/plain");
            });
        server_->Routes().Get(R"(/GamePlatform/scores/api/sendScore/.*)",
                              [](const httplib::Request&, httplib::Response& res) {
                                  res.set_content("{}", "application/json");
                              });
        // Init comes after the routes, so that no request made from here on can find one of them
        // unset.
        GameManager::Instance()->Init();
    }

    // Left at its defaults, a reply is a success without a record, not a failure. The title takes
    // that as "no such account" and goes on to create one.
    struct Reply {
        int status = 200;
        std::string body;
    };
    static void Answer(httplib::Response& res, const Reply& reply) {
        res.status = reply.status;
        // Integer division picks out the whole 3xx class, 302 / 100 being 3. The header gives the
        // redirect a target, as a real one would have.
        if (reply.status / 100 == 3) res.set_header("Location", "http://portal.example/login");
        res.set_content(reply.body, "application/json");
    }

    /// A title screen enters the stage (in place of the one before, as a new start's would) and
    /// every answer to its requests has come.
    TitleLayer* StartTitle() {
        // A test's first start finds no running scene; its later starts take the replacing branch.
        if (Director()->getRunningScene() == nullptr)
            RunScene(TitleLayer::create());
        else
            Director()->replaceScene(TitleLayer::scene());
        // The frame comes before the wait: with the title not yet entered, the wait could end
        // before its requests were sent.
        frames(1);
        RunUntilIdle();
        return GameManager::Instance()->GetTitleLayer();
    }
    /// The host answers the push registration the title asked for.
    void DeliverPush(const std::string& id) {
        // The game gets the id first, then is told to register it with the server. Together the
        // two calls cause a single request, whose answer has come when this returns.
        NativeEntryPoints::SetUserPushNotificationId(id);
        NativeEntryPoints::RegistDeviceRegistrationIdOnServer(id);
        frames(1);
        RunUntilIdle();
    }
    /// "METHOD target" of every request the server saw, in order.
    std::vector<std::string> Requests() const {
        // The target is kept as it was sent, escapes included, so expected paths must be written
        // in their encoded form.
        std::vector<std::string> seen;
        for (const platform_test::SeenRequest& request : server_->Requests())
            seen.push_back(request.method + " " + request.target);
        return seen;
    }
    GamePlatform* Platform() { return GameManager::Instance()->GetGamePlatform(); }
    // The fallback tells a key that was never stored from one stored as an empty string.
    static std::string Stored(const char* key) {
        return engine::UserDefault::getInstance()->getStringForKey(key, "(none)");
    }

    Reply user_;   // getUserWithUuid's answer: none yet (an empty body)
    Reply score_;  // getScore's answer: none yet
};

// The arguments go into the JSON unescaped, so they must hold no quotes or backslashes. The uuid
// is fixed to the device's, which is what makes the title accept the copy.
std::string UserCopy(const std::string& pushId, const std::string& nickname = "Kim") {
    return "{\"uuid\": \"u-1\", \"nickname\": \"" + nickname + "\", \"pushNotificationId\": \"" +
           pushId + "\"}";
}

// user_ still has its empty body here, so the account lookup succeeds without finding anyone and
// the create request follows the three GETs. The push registration is sent only once DeliverPush
// plays the host's answer.
TEST_F(TitleSyncTest, AFirstStartCreatesTheAccountThenRegistersAndKeepsThePushId) {
    StartTitle();
    EXPECT_EQ(Count("RegistOnGCM"), 1);
    EXPECT_EQ(Stored(TitleLayer::kUserUuidKey), "u-1");
    DeliverPush("push:1");

    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "GET " + std::string(kUser), "GET " + std::string(kScore),
                              "GET " + std::string(kSetting), "POST " + std::string(kCreate),
                              "GET /GamePlatform/users/api/registDeviceRegistrationId/"
                              "u-1/push%3A1/"}));
    // The create request carries the device's record, whose password goes to the server only.
    const std::string createBody = server_->Requests()[3].body;
    // Index 3 is the POST, after three GETs. The searched text includes the spaces around the
    // colon, so it depends on the JSON writer's layout as well as on the value.
    EXPECT_NE(createBody.find("\"password\" : \"dev-secret\""), std::string::npos) << createBody;
    EXPECT_EQ(Stored(TitleLayer::kPushIdKey), "push:1");
    EXPECT_EQ(Platform()->GetUser()->GetPushNotificationId(), "push:1");
    EXPECT_EQ(Platform()->GetServerSyncData()->GetKaKaoUrl(), "https://k.example/t");
    // The settings store was written through to its file.
    EXPECT_NE(ReadFile(DataPath("settings.json")).find("\"user_pushNotificationId\""),
              std::string::npos);
}

TEST_F(TitleSyncTest, ALaterStartRegistersAgainOnlyWhenThePushIdsDifferOrOneIsMissing) {
    struct Case {
        const char* server;
        const char* device;
        bool registers;
    };
    for (const Case& c : {Case{"p-1", "p-1", false}, Case{"", "p-1", true}, Case{"p-1", "", true},
                          Case{"p-1", "p-2", true}}) {
        // Without this, Count would add up the registrations of the earlier cases.
        calls.clear();
        user_.body = UserCopy(c.server);
        // The device's id lives in GameManager, apart from the one in the User record. The latter
        // is emptied because the previous case's server copy left its id there, which could hide a
        // copy that was not taken this time.
        GameManager::Instance()->SetUserPushNotificationId(c.device);
        Platform()->GetUser()->SetPushNotificationId("");
        StartTitle();
        EXPECT_EQ(Count("RegistOnGCM"), c.registers ? 1 : 0)
            << "server " << c.server << ", device " << c.device;
        // Shows that the server's copy arrived, so a count of 0 comes from equal ids and not from
        // a lost answer.
        EXPECT_EQ(Platform()->GetUser()->GetNickname(), "Kim");
    }
    for (const std::string& request : Requests())
        EXPECT_NE(request, "POST " + std::string(kCreate));
}

TEST_F(TitleSyncTest, ABestScoreMadeOfflineIsReportedWhenItBeatsTheServersAndHasANickname) {
    struct Case {
        long long local;
        const char* nickname;
        const char* report;  // the request, or "" for none
    };
    // The server's best is 1000: a local 1000 only ties and is not sent, 1001 beats it and is, and
    // 1001 without a nickname stays unsent.
    score_.body = "{\"userUuid\": \"u-1\", \"score\": 1000, \"rank\": 7}";
    for (const Case& c :
         {Case{1000, "Kim", ""},
          Case{1001, "Kim",
               "GET /GamePlatform/scores/api/sendScore/com.qorun.tovaro.alltime/u-1/1001/"},
          Case{1001, "", ""}}) {
        Json::Value info;
        info["BestScore"] = Json::Int64(c.local);
        MyInformation::Instance()->Deserialize(info);
        user_.body = UserCopy("p-1", c.nickname);
        const size_t before = server_->RequestCount();
        StartTitle();
        std::vector<std::string> sent = Requests();
        // Drops the requests of earlier starts. The first case sends 3 and the second 4, so the
        // third start drops 7.
        sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
        std::vector<std::string> expected = {"GET " + std::string(kUser),
                                             "GET " + std::string(kScore),
                                             "GET " + std::string(kSetting)};
        // The report comes last, since it depends on both the nickname and the score from the
        // earlier answers.
        if (*c.report != '\0') expected.push_back(c.report);
        EXPECT_EQ(sent, expected) << "local " << c.local << ", nickname '" << c.nickname << "'";
        EXPECT_EQ(Platform()->GetScore()->GetRank(), 7);
    }
}

TEST_F(TitleSyncTest, OnlyTheServersCopyOfTheAccountAskedForIsTheAccount) {
    // Anything but a copy of "u-1" means the server has no such account: it is created.
    for (const char* body :
         {"", "not json", "{\"error\": \"no such user\"}",
          "{\"uuid\": \"someone-else\", \"nickname\": \"Eve\"}", "{\"uuid\": 17}"}) {
        // Each body goes out with status 200, so its content alone decides: unparsable text, no
        // uuid, another uuid, or a uuid that is not a string.
        user_.body = body;
        const size_t before = server_->RequestCount();
        StartTitle();
        std::vector<std::string> sent = Requests();
        // Three GETs and the create.
        EXPECT_EQ(sent.size(), before + 4) << body;
        EXPECT_EQ(sent.back(), "POST " + std::string(kCreate)) << body;
        EXPECT_EQ(Platform()->GetUser()->GetUuid(), "u-1") << body;
        // An empty nickname shows that nothing of Eve's record was taken over before its uuid was
        // turned down.
        EXPECT_EQ(Platform()->GetUser()->GetNickname(), "") << body;
    }
    // A copy that leaves keys out (the server never sends the password) keeps the device's.
    user_.body = "{\"uuid\": \"u-1\", \"nickname\": \"Kim\"}";
    const size_t before = server_->RequestCount();
    StartTitle();
    EXPECT_EQ(server_->RequestCount(), before + 3);  // no create
    GamePlatforms::User* user = Platform()->GetUser();
    EXPECT_EQ(user->GetUuid(), "u-1");
    // Password and brand are absent from the copy, so these values can only come from deviceUser.
    EXPECT_EQ(user->GetPassword(), "dev-secret");
    EXPECT_EQ(user->GetBrand(), "desk");
    EXPECT_EQ(user->GetNickname(), "Kim");
}

TEST_F(TitleSyncTest, WithoutAUuidFromTheHostOnlyTheShareTextsAreAsked) {
    // Replacing the record after SetUp works because the title asks the host for it when it
    // starts.
    deviceUser = "{\"password\": \"dev-secret\"}";
    engine::LogCapture log;
    StartTitle();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"GET " + std::string(kSetting)}));
    EXPECT_TRUE(log.contains("the host gave no user uuid"));
    EXPECT_EQ(Count("RegistOnGCM"), 0);
    EXPECT_EQ(Stored(TitleLayer::kUserUuidKey), "(none)");
}

TEST_F(TitleSyncTest, TheAccountsPasswordIsNeverLogged) {
    // The server's password differs from the device's, so the loop below covers both sources.
    user_.body =
        "{\"uuid\": \"u-1\", \"nickname\": \"Kim\", \"password\": \"srv-secret\", "
        "\"pushNotificationId\": \"p-1\"}";
    engine::LogCapture log;
    StartTitle();
    // The answer has to be in the log for the loop to prove anything; an empty log would pass it.
    EXPECT_TRUE(log.contains("------------- responseData : {"));
    EXPECT_TRUE(log.contains("\"nickname\":\"Kim\""));
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("srv-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("dev-secret"), std::string::npos) << line;
    }
}

TEST_F(TitleSyncTest, AnAnswerOutside2xxIsNoAnswerOfTheServer) {
    // A captive portal's redirect or a proxy's page, whatever it carries, changes nothing: no
    // account is created and no record takes its body.
    for (int status : {301, 302, 303, 307, 308}) {
        // Both bodies would be accepted with a 200, so the status is the sole reason to ignore
        // them.
        user_ = Reply{status, UserCopy("p-9", "Portal")};
        score_ = Reply{status, "{\"userUuid\": \"u-1\", \"score\": 5, \"rank\": 3}"};
        const size_t before = server_->RequestCount();
        StartTitle();
        // Three GETs and no create, unlike a 200 with an empty body, which does lead to one.
        EXPECT_EQ(server_->RequestCount(), before + 3) << status;
        EXPECT_EQ(Platform()->GetUser()->GetNickname(), "") << status;
        EXPECT_EQ(Platform()->GetScore()->GetRank(), 0) << status;
        // The calls are not cleared between rounds, so this covers all starts so far.
        EXPECT_EQ(Count("RegistOnGCM"), 0) << status;
    }
}

}  // namespace
}  // namespace startup_test
