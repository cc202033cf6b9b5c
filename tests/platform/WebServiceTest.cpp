// How a request is formed, byte for byte as the server receives it, and the steps every
// answer goes through.
#include <string>
#include <vector>

#include "Platform/WebService.h"
#include "engine/base/Log.h"
#include "platform/PlatformFixture.h"

namespace platform_test {
namespace {

using WebServiceTest = PlatformTest;

// The header lines of a request without those the transport adds itself.
std::vector<std::string> OwnHeaderLines(const SeenRequest& request) {
    std::vector<std::string> own;
    for (const std::string& line : request.headerLines) {
        // rfind with position 0 looks only at the start of the line, which makes it a prefix test.
        // It is case-sensitive, and the colon keeps longer header names from matching.
        if (line.rfind("Host:", 0) == 0 || line.rfind("Accept:", 0) == 0 ||
            line.rfind("Content-Length:", 0) == 0)
            continue;
        own.push_back(line);
    }
    return own;
}

// The body names the method that arrived, so a test can tell from the answer alone whether a GET
// or a POST was sent. Call it before the first request goes out.
void AnswerEverything(PlatformServer& server) {
    auto answer = [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("answer to " + req.method, "text/plain");
    };
    server.Routes().Get(".*", answer);
    server.Routes().Post(".*", answer);
}

TEST_F(WebServiceTest, RequestsArriveAsFormedByteForByte) {
    AnswerEverything(*server_);
    // Compared as whole lines and in this order, so each letter and semicolon counts. None of them
    // begins with a prefix that OwnHeaderLines() drops. A POST sends the same two lines and then
    // its content type.
    const std::vector<std::string> get = {"Accpet: application/json;", "charsets: utf-8"};
    const std::vector<std::string> post = {"Accpet: application/json;", "charsets: utf-8",
                                           "Content-Type: application/json"};
    // The path is the base, the api and the method, each followed by one slash. With an empty
    // method the path ends after "settings/api/" and gets no second slash. An empty postData
    // stands for a GET here.
    struct Case {
        std::string api, method, postData, requestLine;
        std::vector<std::string> headers;
    } cases[] = {
        {"users/api", "create", "{\n   \"uuid\" : \"u-1\"\n}\n",
         "POST /GamePlatform/users/api/create/ HTTP/1.1", post},
        {"settings/api", "", "", "GET /GamePlatform/settings/api/ HTTP/1.1", get},
        {"scores/api", "getScore/com.qorun.tovaro.alltime/u-1", "",
         "GET /GamePlatform/scores/api/getScore/com.qorun.tovaro.alltime/u-1/ HTTP/1.1", get},
        {"users/api", "x", "名字 \x01\x7f bytes", "POST /GamePlatform/users/api/x/ HTTP/1.1", post},
    };
    WebService service;
    engine::RefPtr<Screen> screen(Screen::create());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The two overloads differ only in the body argument, and it is the overload that decides
        // between GET and POST.
        if (c.postData.empty())
            service.InvokeMethod(server_->BaseUrl(), c.api, c.method, "tag" + std::to_string(i),
                                 screen, Screen::Callback());
        else
            service.InvokeMethod(server_->BaseUrl(), c.api, c.method, "tag" + std::to_string(i),
                                 c.postData, screen, Screen::Callback());
    }
    // All requests are handed over without waiting for an answer in between, so the checks of
    // order below cover requests that wait behind one another.
    RunUntilIdle();
    std::vector<SeenRequest> seen = server_->Requests();
    // Asserted, not expected, because the loop below indexes both lists by the number of cases.
    ASSERT_EQ(seen.size(), std::size(cases));
    ASSERT_EQ(screen->answers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].requestLine);
        EXPECT_EQ(seen[i].requestLine, cases[i].requestLine);
        EXPECT_EQ(OwnHeaderLines(seen[i]), cases[i].headers);
        // The last case carries UTF-8 text and two control bytes, which must reach the server
        // unescaped and unconverted.
        EXPECT_EQ(seen[i].body, cases[i].postData);
        // Answers come back in the order sent, matched by their tags.
        EXPECT_EQ(screen->answers[i].tag, "tag" + std::to_string(i));
        EXPECT_EQ(screen->answers[i].body,
                  cases[i].postData.empty() ? "answer to GET" : "answer to POST");
    }
}

// Covers a request with neither target nor callback, one with only a target, and one with only a
// callback. The server must see all three, since nobody waiting for the answer is no reason not to
// send.
TEST_F(WebServiceTest, WithoutATargetOrACallbackTheRequestGoesAndItsAnswerIsDropped) {
    AnswerEverything(*server_);
    WebService service;
    engine::RefPtr<Screen> screen(Screen::create());
    service.InvokeMethod(server_->BaseUrl(), "scores/api", "a", "dropped", nullptr, nullptr);
    service.InvokeMethod(server_->BaseUrl(), "scores/api", "b", "dropped", screen, nullptr);
    service.InvokeMethod(server_->BaseUrl(), "scores/api", "c", "dropped", "{}", nullptr,
                         Screen::Callback());
    RunUntilIdle();
    EXPECT_EQ(server_->RequestCount(), 3u);
    EXPECT_EQ(screen->calls, 0);
    // A request that kept its target after finishing would leave the count above 1 and the screen
    // alive for good.
    EXPECT_EQ(screen->getReferenceCount(), 1u);  // only this test holds it
}

TEST_F(WebServiceTest, TheLogShowsEveryUrlAndNeverAPostBody) {
    AnswerEverything(*server_);
    engine::LogCapture log;
    WebService service;
    service.InvokeMethod(server_->BaseUrl(), "messages/api", "getMessages/u-1/50/1", "m", nullptr,
                         nullptr);
    // The marker text occurs only in this body, so finding it anywhere in the log means that a
    // body was written there.
    service.InvokeMethod(server_->BaseUrl(), "users/api", "create", "c",
                         "{\"password\": \"body-only-5521\"}", nullptr, nullptr);
    RunUntilIdle();
    const std::string get = server_->BaseUrl() + "/messages/api/getMessages/u-1/50/1/";
    const std::string post = server_->BaseUrl() + "/users/api/create/";
    EXPECT_TRUE(log.contains("zhuce url = " + get));
    EXPECT_TRUE(log.contains("------------ GET url : " + get));
    EXPECT_TRUE(log.contains("zhuce url = " + post));
    EXPECT_FALSE(log.contains("GET url : " + post));
    EXPECT_FALSE(log.contains("body-only-5521"));
}

// Three answers arrive: a good one, one with status 500 and one with a NUL byte in its body. The
// callback runs for each of them, and only the good one gets past the reading of the answer.
TEST_F(WebServiceTest, EveryAnswerIsLoggedAndAFailureStopsTheCallback) {
    server_->Routes().Get(".*/ok/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("fine", "text/plain");
    });
    server_->Routes().Get(".*/broken/", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        // The body would be a fine record by itself; the status alone makes this answer a failure.
        res.set_content("{\"score\": 1}", "application/json");
    });
    server_->Routes().Get(".*/nul/", [](const httplib::Request&, httplib::Response& res) {
        // The length is given because a std::string made from a plain literal ends at the first
        // NUL. The seven bytes are the brace, the quoted a, the colon, the NUL and the closing
        // brace.
        res.set_content(std::string("{\"a\":\0}", 7), "application/json");
    });
    engine::LogCapture log;
    WebService service;
    engine::RefPtr<Screen> screen(Screen::create());
    service.InvokeMethod(server_->BaseUrl(), "t", "ok", "okTag", screen, Screen::Callback());
    service.InvokeMethod(server_->BaseUrl(), "t", "broken", "brokenTag", screen,
                         Screen::Callback());
    service.InvokeMethod(server_->BaseUrl(), "t", "nul", "", screen, Screen::Callback());
    RunUntilIdle();
    // Calls count every run of the callback: one answer and two failures make three.
    EXPECT_EQ(screen->calls, 3);
    ASSERT_EQ(screen->answers.size(), 1u);
    EXPECT_EQ(screen->answers[0].tag, "okTag");
    EXPECT_EQ(screen->answers[0].body, "fine");
    EXPECT_EQ(screen->failures, 2);
    EXPECT_TRUE(log.contains("okTag completed"));
    EXPECT_TRUE(log.contains("brokenTag completed"));
    EXPECT_TRUE(log.contains("response code: 500"));
    EXPECT_TRUE(log.contains("response failed"));
    EXPECT_TRUE(log.contains("error buffer: HTTP status 500"));
    EXPECT_TRUE(log.contains("holds a NUL byte"));
    for (const std::string& line : log.lines())
        EXPECT_NE(line, " completed");  // no tag, no line

    // Without a response ReadAnswer() returns false and leaves the caller's answer alone, so its
    // fields mean nothing new unless the result is true.
    WebService::Answer untouched{"kept", "kept"};
    EXPECT_FALSE(WebService::ReadAnswer(nullptr, &untouched));
    EXPECT_EQ(untouched.tag, "kept");
}

// The body must begin with "{" and end with "}" to the byte, so even a leading space or a final
// line end is refused. That rule alone lets "{} {}" through, as its outer bytes are braces.
TEST(WebServiceJson, OnlyABodyInBracesThatParsesToAnObjectIsARecord) {
    struct Case {
        std::string body;
        bool object;
    } cases[] = {
        {"{\"a\": 1}", true},
        {"{\"a\": 1 /* comments allowed */}", true},
        {"{}", true},
        {"", false},
        {" {\"a\": 1}", false},
        {"{\"a\": 1}\n", false},
        {"[{\"a\": 1}]", false},
        {"{\"a\": }", false},
        {"{} {}", true},  // the reader stops after the first value, which is an object
        {"plain text", false},
        {"{" + std::string(5000, '[') + std::string(5000, ']') + "}", false},  // too deep
    };
    for (const Case& c : cases) {
        // Cut short for the trace, since the deepest case is 10002 bytes long.
        SCOPED_TRACE(c.body.substr(0, 40));
        // Starts as a string, which no accepted body can produce. A refused body such as "{\"a\":
        // }" must leave it so, with no half-read object in its place.
        Json::Value root("untouched");
        EXPECT_EQ(WebService::ParseJsonObject(c.body, &root), c.object);
        if (!c.object) {
            EXPECT_EQ(root.asString(), "untouched");
        }
    }
}

}  // namespace
}  // namespace platform_test
