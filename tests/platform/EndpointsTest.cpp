// Every endpoint of the game server as the game sends it, and the request rules of the records.
#include <functional>
#include <locale>
#include <string>
#include <vector>

#include "Data/JsonSerializer.h"
#include "Platform/ServerApi.h"
#include "engine/base/Log.h"
#include "platform/PlatformFixture.h"

namespace platform_test {
namespace {

// The server answers every GET and POST with "ok", so these tests judge what was sent and who
// received the answer, not what the answer says.
class EndpointsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        server_->Routes().Get(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        server_->Routes().Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        // ReportScore sends nothing unless both a uuid and a nickname are set, so each test starts
        // with both and clears the one it is about.
        User()->SetUuid("u-1");
        User()->SetNickname("小明");
        User()->SetPassword("device-secret");
    }

    GamePlatforms::User* User() { return Platform()->GetUser(); }

    /// A screen's own request to `endpoint`.
    void Send(const ServerEndpoint& endpoint) {
        // Passes the endpoint's own api, method and tag straight to a web service, for endpoints
        // tested without going through the Platform object.
        service_.InvokeMethod(server_->BaseUrl(), endpoint.api, endpoint.method, endpoint.tag,
                              screen_, Screen::Callback());
    }

    WebService service_;
    engine::RefPtr<Screen> screen_{Screen::create()};
};

TEST_F(EndpointsTest, EveryEndpointsRequestLineTagAndBody) {
    const std::string board = "com.qorun.tovaro.alltime";
    // Each row sends one request and names what the server should see. Rows are matched to
    // requests by position, so the requests must arrive in the order they were sent.
    struct Case {
        std::function<void()> send;
        std::string requestLine;
        std::string tag;  // "" when nobody receives the answer
    } cases[] = {
        {[&] { Platform()->CreateUser(screen_, Screen::Callback()); },
         "POST /GamePlatform/users/api/create/", "createGamePlatformUser"},
        {[&] { Send(ServerApi::GetUserWithUuid("u-1")); },
         "GET /GamePlatform/users/api/getUserWithUuid/u-1/", "getGamePlatformUserWithUuid"},
        {[&] { User()->RegistDeviceRegistrationId("push:1", screen_, Screen::Callback()); },
         "GET /GamePlatform/users/api/registDeviceRegistrationId/u-1/push%3A1/",
         "registDeviceRegistrationId"},
        {[&] { Send(ServerApi::GetNicknameWithUuid("u-1")); },
         "GET /GamePlatform/users/api/getNicknameWithUuid/u-1/", "getGamePlatformNicknameWithUuid"},
        {[&] { Send(ServerApi::UpdateUserWithNickname("u-1", "Kim")); },
         "GET /GamePlatform/users/api/updateUserWithNickname/u-1/Kim/", "Kim"},
        {[&] { Send(ServerApi::GetScore(board, "u-1")); },
         "GET /GamePlatform/scores/api/getScore/com.qorun.tovaro.alltime/u-1/", "getScore"},
        {[&] { Platform()->ReportScore(1234567, ""); },
         "GET /GamePlatform/scores/api/sendScore/com.qorun.tovaro.alltime/u-1/1234567/", ""},
        {[&] { Platform()->GetLeaderboard()->LoadScores(screen_, Screen::Callback()); },
         "GET /GamePlatform/leaderboards/api/getScores/com.qorun.tovaro.alltime/100/1/",
         "getScores"},
        {[&] { Platform()->GetMessageBox()->LoadMessages(screen_, Screen::Callback()); },
         "GET /GamePlatform/messages/api/getMessages/u-1/50/1/", "getMessages"},
        {[&] {
             Platform()->GetMessageBox()->DeleteMessage("9f86d081884c7d65", screen_,
                                                        Screen::Callback());
         },
         "GET /GamePlatform/messages/api/deleteMessage/9f86d081884c7d65/", "deleteMessage"},
        {[&] { Send(ServerApi::GetSetting()); }, "GET /GamePlatform/settings/api/getSetting/",
         "getKaokaoLink"},
    };
    std::vector<std::string> tags;
    for (const Case& c : cases) {
        c.send();
        // Only rows with a tag expect an answer on the screen; the score report has none and is
        // left out of the list.
        if (!c.tag.empty()) tags.push_back(c.tag);
    }
    RunUntilIdle();
    std::vector<SeenRequest> seen = server_->Requests();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i].requestLine, cases[i].requestLine + " HTTP/1.1");
    std::vector<std::string> answered;
    for (const WebService::Answer& answer : screen_->answers)
        answered.push_back(answer.tag);
    EXPECT_EQ(answered, tags);  // in the order sent; the score report's answer is dropped

    // The create request's body is the whole user record as styled JSON, password included.
    std::string styled;
    // The user is serialized again here, after all the calls, so the comparison also relies on
    // none of them changing the record.
    JsonSerializer::Serialize(User(), styled);
    EXPECT_EQ(seen[0].body, styled);
    Json::Value sent;
    ASSERT_EQ(styled.back(), '\n');  // the styled writer ends its text with a line break
    ASSERT_TRUE(WebService::ParseJsonObject(styled.substr(0, styled.size() - 1), &sent));
    // Counts the serialized fields, so a field added to or removed from the user record shows up
    // here.
    EXPECT_EQ(sent.size(), 15u);
    EXPECT_EQ(sent["password"].asString(), "device-secret");
    EXPECT_EQ(sent["nickname"].asString(), "小明");
    EXPECT_FALSE(sent.isMember("dateCreated"));
    // Starts at 1 because the create request in row 0 is the only POST.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].body, "");
}

TEST_F(EndpointsTest, WithoutAUuidNothingIsSentForPushMailOrScore) {
    User()->SetUuid("");
    User()->RegistDeviceRegistrationId("push-1", screen_, Screen::Callback());
    Platform()->GetMessageBox()->LoadMessages(screen_, Screen::Callback());
    Platform()->ReportScore(500, "");
    // Read straight after the calls, without running a frame: the requests were not even handed to
    // the client.
    EXPECT_EQ(engine::HttpClient::getInstance()->getSentCount(), 0u);
    // The score is stored before the uuid is looked at, so it is kept although nothing was sent.
    EXPECT_EQ(Platform()->GetScore()->GetScore(), 500);  // the entry still holds the score

    // The title screen asks for the user all the same: an empty segment.
    Send(ServerApi::GetUserWithUuid(""));
    RunUntilIdle();
    ASSERT_EQ(server_->RequestCount(), 1u);
    // The empty uuid leaves two slashes in a row, since the segment is kept and not dropped.
    EXPECT_EQ(server_->Requests()[0].target, "/GamePlatform/users/api/getUserWithUuid//");
    EXPECT_EQ(screen_->calls, 1);
}

TEST_F(EndpointsTest, APlayerWithoutANicknameNeverReportsAScore) {
    engine::LogCapture log;
    User()->SetNickname("");
    Platform()->ReportScore(900, "");
    EXPECT_EQ(engine::HttpClient::getInstance()->getSentCount(), 0u);
    // This line is written before the nickname is checked and the "methodName" line only when a
    // request goes out, so together they show where the report stopped.
    EXPECT_TRUE(log.contains("-------- sendScore : u-1"));
    EXPECT_FALSE(log.contains("sendScore methodName"));

    User()->SetNickname("Kim");
    // A named board takes the place of the all-time board that an empty name stands for.
    Platform()->ReportScore(901, "weekly");
    EXPECT_TRUE(log.contains("-------- sendScore methodName : sendScore/weekly/u-1/901"));
    EXPECT_EQ(Platform()->GetScore()->GetLeaderboardName(), "weekly");
    RunUntilIdle();
    // One request in total: the score of 900 was dropped and not saved up for later.
    ASSERT_EQ(server_->RequestCount(), 1u);
    EXPECT_EQ(server_->Requests()[0].target, "/GamePlatform/scores/api/sendScore/weekly/u-1/901/");
}

TEST_F(EndpointsTest, ANicknameTravelsAsOneSegmentAndTagsItsAnswer) {
    // Each of these characters would break a path if sent as it is: "/" splits it, "?" starts a
    // query, "#" a fragment and "%" an escape.
    const std::string nickname = "a/b? 名#%";
    Send(ServerApi::UpdateUserWithNickname("u-1", nickname));
    RunUntilIdle();
    ASSERT_EQ(server_->RequestCount(), 1u);
    const std::string target = server_->Requests()[0].target;
    const std::string prefix = "/GamePlatform/users/api/updateUserWithNickname/u-1/";
    // rfind with position 0 tests whether the target starts with the prefix.
    ASSERT_EQ(target.rfind(prefix, 0), 0u) << target;
    std::string segment = target.substr(prefix.size());
    ASSERT_EQ(segment.back(), '/');
    segment.pop_back();
    // The Chinese character becomes three escapes, one for each of its UTF-8 bytes.
    EXPECT_EQ(segment, "a%2Fb%3F%20%E5%90%8D%23%25");
    EXPECT_EQ(PercentDecode(segment), nickname);
    ASSERT_EQ(screen_->answers.size(), 1u);
    // The tag never travels in the URL, so it comes back as the raw nickname, without escapes.
    EXPECT_EQ(screen_->answers[0].tag, nickname);
}

TEST(ServerApiText, PathSegmentsAndNumbers) {
    // Letters, digits and "-._~" are the unreserved characters of a URL and stay as they are.
    EXPECT_EQ(ServerApi::PathSegment("Az09-._~"), "Az09-._~");
    EXPECT_EQ(ServerApi::PathSegment(""), "");
    // Dots are escaped only when they make up the whole segment, "." or ".."; inside other text,
    // as in "a.b", they stay.
    EXPECT_EQ(ServerApi::PathSegment(".."), "%2E%2E");  // never a step up the path
    EXPECT_EQ(ServerApi::PathSegment("."), "%2E");
    EXPECT_EQ(ServerApi::PathSegment("a.b"), "a.b");
    EXPECT_EQ(ServerApi::PathSegment("+&=;:@"), "%2B%26%3D%3B%3A%40");
    EXPECT_EQ(ServerApi::PathSegment("\xff\xfe"), "%FF%FE");  // any bytes, even not UTF-8

    // Digits only, whatever the program's locale says about grouping.
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The global locale applies to the whole process and is picked up by streams made afterwards.
    // The locale owns the new facet and deletes it, so there is no delete here.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    EXPECT_EQ(ToString<long long>(1234567890123LL), "1234567890123");
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as one int literal.
    EXPECT_EQ(ToString<int>(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(ToString<int>(7), "7");
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line and
    // later tests get the old locale back.
    std::locale::global(previous);
}

}  // namespace
}  // namespace platform_test
