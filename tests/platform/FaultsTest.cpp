// A bad or absent server: every failure leaves the records as they were and the game going on,
// and an answer that outlives its screen is delivered to it safely.
#include <string>
#include <vector>

#include "Platform/ServerApi.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "platform/PlatformFixture.h"
#include "support/RefusingPort.h"

namespace platform_test {
namespace {

// One byte more than the HTTP client accepts.
constexpr size_t kHugeBody = engine::HttpClient::kDefaultMaxResponseBytes + 1;

// Each test starts from records holding known values, so a bad answer loaded by mistake shows up
// as a difference. Records() takes the snapshot to compare, and SendLoadingRequests() puts five
// requests in flight at once, with the given screen receiving their answers.
class FaultsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        GamePlatform* platform = Platform();
        platform->GetUser()->SetUuid("u-1");
        platform->GetUser()->SetNickname("Kim");
        platform->GetScore()->SetScore(10);
        platform->GetScore()->SetRank(2);
        // The late-answer test builds on this one entry: its answer is added behind it, giving two
        // scores with the new one at index 1, and maxPages goes from 4 to 7.
        platform->GetLeaderboard()->ReadScores("{\"maxPages\": 4, \"scores\": [{\"score\": 1}]}");
        platform->GetMessageBox()->ReadMessages(
            "{\"maxPages\": 2, \"messages\": [{\"id\": \"m\"}]}");
        platform->GetServerSyncData()->SetKaKaoUrl("https://share.example/k");
    }

    /// The records as the dump shows them, without the HTTP counters.
    Json::Value Records() {
        // The counters move with the requests themselves, so two dumps that kept them would differ
        // even when no record had changed.
        Json::Value section = Platform()->DumpSection();
        section.removeMember("http");
        return section;
    }

    /// The requests whose answers the game loads into records, to `baseUrl`.
    void SendLoadingRequests(const std::string& baseUrl, Screen* screen) {
        WebService service;
        for (const ServerEndpoint& e : {ServerApi::GetUserWithUuid("u-1"),
                                        ServerApi::GetScore(ServerApi::kLeaderboardName, "u-1"),
                                        ServerApi::GetScores(ServerApi::kLeaderboardName),
                                        ServerApi::GetMessages("u-1"), ServerApi::GetSetting()})
            service.InvokeMethod(baseUrl, e.api, e.method, e.tag, screen, Screen::Callback());
    }
};

TEST_F(FaultsTest, ABadServerChangesNoRecordAndNothingCrashes) {
    // Makes a route handler with a fixed status and body. Both are captured by value because the
    // handler stays in the server's routes long after this call's arguments are gone.
    auto answer = [](int status, std::string body) {
        return [status, body](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        };
    };
    // Well-formed JSON whose values differ from those SetUp() stored, such as score 999 against
    // 10, so loading it from a failed answer would make the final comparison fail.
    const std::string record =
        "{\"uuid\": \"evil\", \"score\": 999, \"maxPages\": 9, "
        "\"scores\": [{}], \"messages\": [{}], \"kakaoLinkUrl\": \"x\"}";
    httplib::Server& routes = server_->Routes();
    // The first path segment picks the fault: a base URL of "/500/GamePlatform" sends all five
    // requests of a case to this route, whatever their API path.
    routes.Get("/500/.*", answer(500, record));
    routes.Get("/404/.*", answer(404, record));
    routes.Get("/302/.*", answer(302, record));  // a captive portal's redirect
    routes.Get("/garbage/.*", answer(200, "<html><body>Service Unavailable</body></html>"));
    routes.Get("/empty/.*", answer(200, ""));
    // The JSON is complete and would parse; only the newline after the last brace sets it apart,
    // and it must still leave the records alone.
    routes.Get("/unclosed/.*", answer(200, record + "\n"));  // not ending in "}"
    // The first 20 characters end inside a key, after "sc", so the NUL sits within a string while
    // the body still ends in a brace. The NUL is built as a std::string of length 1 because a "\0"
    // literal would be appended as empty text.
    routes.Get("/nul/.*", answer(200, record.substr(0, 20) + std::string(1, '\0') + "\"}"));
    // 5000 arrays are opened and none is closed, which strains a parser that recurses per level,
    // yet the text begins and ends with braces like an object.
    routes.Get("/deep/.*", answer(200, "{\"a\": " + std::string(5000, '[') + "}"));
    routes.Get("/truncated/.*", [&record](const httplib::Request&, httplib::Response& res) {
        // The announced length is four times what is sent. The first call writes one copy of the
        // record at offset 0; the next call has a positive offset and returns false, which ends
        // the connection with three quarters missing.
        res.set_content_provider(record.size() * 4, "application/json",
                                 [&record](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0) return false;  // the connection drops
                                     sink.write(record.data(), record.size());
                                     return true;
                                 });
    });
    routes.Get("/huge/.*", [](const httplib::Request&, httplib::Response& res) {
        // The body is produced in pieces of at most 65536 bytes as it goes out, so the server
        // never holds all 16777217 bytes. Only the first piece starts with a brace; the rest is
        // spaces. Returning the result of the write ends the stream once the client has hung up.
        res.set_content_provider(kHugeBody, "application/json",
                                 [](size_t offset, size_t length, httplib::DataSink& sink) {
                                     std::string chunk(std::min<size_t>(length, 1 << 16), ' ');
                                     if (offset == 0) chunk[0] = '{';
                                     return sink.write(chunk.data(), chunk.size());
                                 });
    });
    routes.Get("/silent/.*", [this](const httplib::Request&, httplib::Response& res) {
        server_->Hold();  // accepts and never answers while the client waits
        res.set_content("{}", "application/json");
    });
    testing_support::RefusingPort refusing;
    std::string gone;
    {
        // The URL is copied while the server runs; the end of the block then closes its listener,
        // leaving an address where a server used to be.
        PlatformServer stopped;
        gone = stopped.BaseUrl();
    }
    // BaseUrl() already ends in "/GamePlatform", and the fault's segment has to come before that,
    // so the address is put together from the port.
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->port());
    // One faulty server per row. Rows that fail are refused, cut off, timed out or given a bad
    // status, and their error text is checked. The others get status 200 with an unusable body;
    // for them the failure count is left unchecked and only the calls and the records matter.
    struct Case {
        std::string baseUrl;
        bool fails;       // the client reports a failure
        std::string why;  // in its error text
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/GamePlatform", true,
         "Couldn't connect"},
        {gone, true, "Couldn't connect"},
        {base + "/silent/GamePlatform", true, "timed out"},
        {base + "/500/GamePlatform", true, "HTTP status 500"},
        {base + "/404/GamePlatform", true, "HTTP status 404"},
        {base + "/302/GamePlatform", true, "HTTP status 302"},
        {base + "/truncated/GamePlatform", true, "transfer closed"},
        {base + "/huge/GamePlatform", true, "response larger than 16777216 bytes"},
        {base + "/garbage/GamePlatform", false, ""},
        {base + "/empty/GamePlatform", false, ""},
        {base + "/unclosed/GamePlatform", false, ""},
        {base + "/nul/GamePlatform", false, ""},
        {base + "/deep/GamePlatform", false, ""},
    };
    // Taken once, before the loop, so every case is compared with the starting state and not with
    // what the case before it left.
    const Json::Value before = Records();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseUrl);
        engine::LogCapture log;
        engine::RefPtr<Screen> screen(Screen::create());
        // Only the server that never answers waits for the time-out, kept short here.
        const bool silent = c.why == "timed out";
        // The client is shared by all cases, so the default is set again on each pass; otherwise
        // the half second would carry over to the rows after the silent one.
        engine::HttpClient::getInstance()->setTotalTimeout(
            silent ? 0.5 : engine::HttpClient::kDefaultTotalTimeout);
        SendLoadingRequests(c.baseUrl, screen);
        uint64_t framesBefore = engine::Director::getInstance()->getTotalFrames();
        RunUntilIdle();
        EXPECT_GT(engine::Director::getInstance()->getTotalFrames(), framesBefore);
        // A failed request must call back just as an answered one does, once for each of the five
        // sent; a screen waiting for its answer would otherwise hang.
        EXPECT_EQ(screen->calls, 5);
        if (c.fails) {
            EXPECT_EQ(screen->failures, 5);
            EXPECT_TRUE(log.contains(c.why)) << log.lines().back();
        }
        EXPECT_EQ(Records(), before);
    }
    // Handlers of the silent case may still be waiting in Hold(). Each blocks only its own
    // connection's thread, which is why the later cases could be served meanwhile.
    server_->Release();
}

TEST_F(FaultsTest, ANicknameThatIsNotUtf8IsKeptAndShownValid) {
    // 0xFF and 0xFE never occur in UTF-8, and 0xC3 announces a second byte that does not follow.
    // The character between them is valid and must survive.
    const std::string nickname = "\xff\xfe名\xc3";  // stray bytes and a cut-off character
    server_->Routes().Get(".*", [&nickname](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"uuid\": \"u-1\", \"nickname\": \"" + nickname + "\"}",
                        "application/json");
    });
    engine::RefPtr<Screen> screen(Screen::create());
    WebService service;
    ServerEndpoint get = ServerApi::GetUserWithUuid("u-1");
    service.InvokeMethod(server_->BaseUrl(), get.api, get.method, get.tag, screen,
                         Screen::Callback());
    RunUntilIdle();
    ASSERT_EQ(screen->answers.size(), 1u);
    EXPECT_EQ(Platform()->GetUser()->GetNickname(), nickname);  // kept as the server sent it
    EXPECT_EQ(Platform()->DumpSection()["user"]["nickname"].asString(),
              "\xef\xbf\xbd\xef\xbf\xbd名\xef\xbf\xbd");  // U+FFFD for each bad byte
    // The path is escaped from the stored bytes and not from the repaired text: six bytes, of
    // which E5 90 8D are the valid character, give six escapes.
    EXPECT_EQ(ServerApi::PathSegment(nickname), "%FF%FE%E5%90%8D%C3");

    // The report goes out with it all the same.
    Platform()->ReportScore(5, "");
    RunUntilIdle();
    ASSERT_EQ(server_->RequestCount(), 2u);
    EXPECT_EQ(server_->Requests()[1].target,
              "/GamePlatform/scores/api/sendScore/com.qorun.tovaro.alltime/u-1/5/");
}

TEST_F(FaultsTest, AnAnswerAfterItsScreenHasGoneReachesTheRetainedScreen) {
    server_->Routes().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
        server_->Hold();
        res.set_content("{\"maxPages\": 7, \"scores\": [{\"userUuid\": \"late\"}]}",
                        "application/json");
    });
    // Declared before the screen because the screen's destructor writes through this pointer, so
    // the flag has to outlive it.
    bool destroyed = false;
    engine::Scene* scene = engine::Scene::create();
    Screen* screen = Screen::create(&destroyed);
    scene->addChild(screen);
    engine::Director::getInstance()->runWithScene(scene);
    frames(1);
    Platform()->GetLeaderboard()->LoadScores(screen, Screen::Callback());
    // The request must have reached the server before the player leaves, or the test would not
    // cover an answer that is still on its way.
    RunUntil([this] { return server_->HeldCount() == 1; });

    // The player leaves: the screen is off the stage and nothing of the game holds it.
    screen->removeFromParent();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Frames let the scene change happen and the autorelease pool drain. Without them one of those
    // could be what keeps the screen alive, and the next check would prove nothing about the
    // request.
    frames(3);
    EXPECT_FALSE(destroyed);  // the request in flight keeps it

    server_->Release();
    RunUntilIdle();
    EXPECT_TRUE(destroyed);  // freed after its answer
    ASSERT_EQ(Platform()->GetLeaderboard()->GetScores().size(), 2u);
    EXPECT_EQ(Platform()->GetLeaderboard()->GetScores()[1]->GetUserUuid(), "late");
    EXPECT_EQ(Platform()->GetLeaderboard()->GetMaxPages(), 7);
}

TEST_F(FaultsTest, QuittingWithARequestInFlightAbandonsItSafely) {
    server_->Routes().Get(".*", [this](const httplib::Request&, httplib::Response& res) {
        server_->Hold();
        res.set_content("{}", "application/json");
    });
    bool destroyed = false;
    Screen* screen = Screen::create(&destroyed);
    Platform()->GetMessageBox()->LoadMessages(screen, Screen::Callback());
    RunUntil([this] { return server_->HeldCount() == 1; });
    ReleaseGame();  // the game manager goes, and with it the HTTP client
    drain();
    // Checked before Release(), while the server still withholds the answer, so the screen can
    // only have been let go by the client's shutdown.
    EXPECT_TRUE(destroyed);  // released without its callback
    server_->Release();
}

}  // namespace
}  // namespace platform_test
