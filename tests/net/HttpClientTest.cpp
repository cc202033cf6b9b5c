// The HTTP client against a real server on 127.0.0.1: order of delivery, byte-exact headers and
// bodies, failures, the life of response targets, shutdown with requests in flight, and TLS.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "net/LoopbackServer.h"
#include "support/EngineFixture.h"
#include "support/RefusingPort.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// Wall-clock seconds a test waits for answers before it gives up: only a hang reaches it.
constexpr double kHangGuardSeconds = 60;

// Holds copies only, so a test can check an answer after the response and its request are gone.
struct Answer {
    std::string tag;
    bool succeeded;
    long code;
    std::string body;
    std::string error;
};

/// A response target that records every answer into a list it does not own.
class Receiver : public engine::Ref {
public:
    // The new receiver is autoreleased, so the caller owns no reference. A test that uses it after
    // its answer has come must retain it or hold it in a RefPtr. `answers` and `destroyed` are
    // borrowed and must outlive the receiver, whose destructor still writes through `destroyed`.
    static Receiver* create(std::vector<Answer>* answers, bool* destroyed = nullptr) {
        auto* r = new Receiver;
        r->answers_ = answers;
        r->destroyed_ = destroyed;
        r->autorelease();
        return r;
    }
    ~Receiver() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onResponse(HttpClient*, HttpResponse* response) {
        const auto& data = response->getResponseData();
        // Built from iterators rather than a C string, so zero bytes inside a body are kept.
        answers_->push_back({response->getHttpRequest()->getTag(), response->isSucceed(),
                             response->getResponseCode(), std::string(data.begin(), data.end()),
                             response->getErrorBuffer()});
        // Runs after the answer is stored, so a hook that looks at the list already finds this
        // answer in it: the first call sees a size of 1.
        if (onAnswer) onAnswer();
    }
    std::function<void()> onAnswer;

private:
    Receiver() = default;
    std::vector<Answer>* answers_ = nullptr;
    bool* destroyed_ = nullptr;
};

class HttpClientTest : public testing_support::EngineTest {
protected:
    // One server process serves the whole suite. `true` adds the HTTPS listeners that the
    // certificate test needs.
    static void SetUpTestSuite() { server_ = new net_test::LoopbackServer(true); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against
        // port 0.
        ASSERT_TRUE(server_->ok()) << "the loopback test server did not start";
    }
    void TearDown() override {
        // Gives the next test a new client, so that time-outs, the size limit and the CA file set
        // in one test do not carry over.
        HttpClient::destroyInstance();
        EngineTest::TearDown();
    }

    /// Sends one request answered into `answers_` by `receiver`.
    void send(const std::string& url, const std::string& tag, Receiver* receiver,
              HttpRequest::Type type = HttpRequest::Type::Get,
              const std::vector<std::string>& headers = {}, const std::string& body = "") {
        HttpRequest* request = HttpRequest::create();
        request->setRequestType(type);
        request->setUrl(url);
        request->setTag(tag);
        request->setHeaders(headers);
        // The length is passed along with the pointer, so a body may contain zero bytes.
        request->setRequestData(body.data(), body.size());
        request->setResponseCallback(receiver, &Receiver::onResponse);
        HttpClient::getInstance()->send(request);
    }

    /// Runs frames until `count` answers arrived (or the hang guard fires).
    void runUntilAnswers(size_t count) {
        // A steady clock is not moved by changes of the system time, so the guard measures real
        // waiting.
        auto start = std::chrono::steady_clock::now();
        while (answers_.size() < count) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            // ASSERT leaves only this helper, not the test that called it; that test goes on with
            // the answers it has.
            ASSERT_LT(waited.count(), kHangGuardSeconds) << "answers did not arrive";
        }
    }

    /// Runs frames until every request has been delivered.
    void runUntilIdle() {
        // Watches the client's own count instead of `answers_`, which would never grow for a
        // request that has no target.
        auto start = std::chrono::steady_clock::now();
        while (HttpClient::getInstance()->getPendingCount() > 0) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            ASSERT_LT(waited.count(), kHangGuardSeconds) << "requests did not finish";
        }
    }

    static net_test::LoopbackServer* server_;
    std::vector<Answer> answers_;
};

net_test::LoopbackServer* HttpClientTest::server_ = nullptr;

/// Names the libcurl file that clients made while it lives open, instead of the usual one.
class CurlLibraryFile {
public:
    // The variable must be set before the client that should read it is made. Tests therefore
    // construct this object first and then destroy the current client.
    explicit CurlLibraryFile(const char* file) { ::setenv("TOVARO_LIBCURL", file, 1); }
    // Runs also when a failed ASSERT leaves the scope early, so later clients find the usual
    // library again.
    ~CurlLibraryFile() { ::unsetenv("TOVARO_LIBCURL"); }
    CurlLibraryFile(const CurlLibraryFile&) = delete;
    CurlLibraryFile& operator=(const CurlLibraryFile&) = delete;
};

// Counts lines, not occurrences: a line that holds the text twice counts once. Tests use it to
// show that a message was logged exactly once, which `contains` cannot tell.
size_t linesContaining(const engine::LogCapture& logs, const std::string& text) {
    size_t count = 0;
    for (const std::string& line : logs.lines())
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

TEST_F(HttpClientTest, DeliversInTheOrderSentWhateverTheDelays) {
    // Run side by side, these would finish in a very different order.
    const int delays[] = {120, 10, 90, 0, 60, 30, 100, 20, 70, 40};
    // Run in parallel, r3 (0 ms) would come back first, then r1 (10 ms) and r7 (20 ms), and r0
    // (120 ms) last. Delivery must still be r0, r1, r2 and so on.
    Receiver* receiver = Receiver::create(&answers_);
    for (int i = 0; i < 10; ++i) {
        send(server_->url("/delay/" + std::to_string(delays[i])), "r" + std::to_string(i),
             receiver);
    }
    // No frame has run since the sends, so all ten still count as pending, even if a transfer has
    // already finished.
    EXPECT_EQ(10u, HttpClient::getInstance()->getPendingCount());
    runUntilAnswers(10);
    // Checked again because a time-out inside runUntilAnswers does not end this test, and the loop
    // below indexes ten entries.
    ASSERT_EQ(10u, answers_.size());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ("r" + std::to_string(i), answers_[i].tag);
        EXPECT_TRUE(answers_[i].succeeded) << answers_[i].error;
        EXPECT_EQ(200, answers_[i].code);
        EXPECT_EQ("delay " + std::to_string(delays[i]), answers_[i].body);
        EXPECT_EQ("", answers_[i].error);
    }
    EXPECT_EQ(0u, HttpClient::getInstance()->getPendingCount());
}

TEST_F(HttpClientTest, HeaderLinesAndBodyArriveByteExact) {
    // The misspelt name and the trailing semicolon are part of the check: the client has to pass
    // each line on as given, not tidy it.
    const std::vector<std::string> headers = {"Accpet: application/json;", "charsets: utf-8",
                                              "Content-Type: application/json",
                                              "X-Tovaro-Note: \xE4\xB8\xAD\xE6\x96\x87 text"};
    std::string body = "{\"nickname\":\"\xE7\x86\x8A\xE7\x8C\xAB\"}";
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        body += static_cast<char>(b);  // a zero byte included
    Receiver* receiver = Receiver::create(&answers_);
    send(server_->url("/echo"), "post", receiver, HttpRequest::Type::Post, headers, body);
    send(server_->url("/echo"), "get", receiver, HttpRequest::Type::Get, headers, body);
    runUntilAnswers(2);

    // Takes the echo apart: the request line and header lines, one per line, then an empty line,
    // then the raw body. It returns through pointers because ASSERT can only be used in a function
    // returning void.
    auto split = [](const std::string& echo, std::vector<std::string>* lines, std::string* rest) {
        // The first empty line ends the headers, so line breaks inside the body do no harm.
        size_t end = echo.find("\n\n");
        ASSERT_NE(std::string::npos, end);
        size_t start = 0;
        while (start < end) {
            size_t nl = echo.find('\n', start);
            // The last header line ends at `end` itself, which sets `start` to `end` + 1 and stops
            // the loop.
            if (nl == std::string::npos || nl > end) nl = end;
            lines->push_back(echo.substr(start, nl - start));
            start = nl + 1;
        }
        *rest = echo.substr(end + 2);
    };
    for (const Answer& answer : answers_) {
        ASSERT_TRUE(answer.succeeded) << answer.error;
        std::vector<std::string> lines;
        std::string echoedBody;
        split(answer.body, &lines, &echoedBody);
        // A failed ASSERT inside `split` only leaves the lambda, with `lines` still empty; this
        // stops the test before lines[0] is read.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(answer.tag == "post" ? "POST /echo" : "GET /echo", lines[0]);
        // Our lines arrive unchanged and in order among those the transport adds.
        size_t at = 1;
        // `at` begins behind the request line and never goes back, which is what checks the order.
        // It stays on a matched line, so the listed headers must differ: two equal ones would both
        // match the same echoed line.
        for (const std::string& header : headers) {
            // When a header is missing, `at` runs to the end, and the headers after it are
            // reported as well.
            while (at < lines.size() && lines[at] != header)
                ++at;
            EXPECT_LT(at, lines.size()) << "header line missing or out of order: " << header;
        }
        // A GET carries no body even when the request holds one.
        EXPECT_EQ(answer.tag == "post" ? body : std::string(), echoedBody);
    }
}

TEST_F(HttpClientTest, FailuresComeBackAsFailuresWithErrorText) {
    // Lives until the end of the test, so it outlasts the request sent to its port.
    testing_support::RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    // Both limits are set so that one case each breaks them: a delay of 5000 ms against 0.5 s, and
    // 5000 bytes against 1000.
    HttpClient::getInstance()->setTotalTimeout(0.5);
    HttpClient::getInstance()->setMaxResponseBytes(1000);
    struct Case {
        std::string tag;
        std::string url;
        std::vector<std::string> headers;
        long code;         // expected status code
        std::string body;  // expected body
    };
    // A code of 0 means that no HTTP status was received. An error status keeps its code and body,
    // and the oversized answer keeps its 200 although it counts as failed. The order matters,
    // since the checks at the end pick answers by index.
    const std::vector<Case> cases = {
        {"refused", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/echo", {}, 0, ""},
        {"timeout", server_->url("/delay/5000"), {}, 0, ""},
        {"status500", server_->url("/status/500"), {}, 500, "status 500"},
        {"status404", server_->url("/status/404"), {}, 404, "status 404"},
        {"file scheme", "file:///etc/hostname", {}, 0, ""},
        {"header injection", server_->url("/echo"), {"X-A: 1\r\nX-Injected: 2"}, 0, ""},
        {"too large", server_->url("/bytes/5000"), {}, 200, ""},
        {"not a url", "::not a url::", {}, 0, ""},
    };
    Receiver* receiver = Receiver::create(&answers_);
    engine::LogCapture logs;
    for (const Case& c : cases) {
        send(c.url, c.tag, receiver, HttpRequest::Type::Get, c.headers);
    }
    // Failures that need no network, such as the bad URL, must also wait their turn behind the
    // time-out.
    runUntilAnswers(cases.size());
    ASSERT_EQ(cases.size(), answers_.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].tag);
        EXPECT_EQ(cases[i].tag, answers_[i].tag);
        EXPECT_FALSE(answers_[i].succeeded);
        EXPECT_FALSE(answers_[i].error.empty());
        EXPECT_EQ(cases[i].code, answers_[i].code);
        // An empty expected body means "not checked", not "must be empty".
        if (!cases[i].body.empty()) {
            EXPECT_EQ(cases[i].body, answers_[i].body);
        }
    }
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(std::string::npos, answers_[1].error.find("imed out")) << answers_[1].error;
    EXPECT_EQ("HTTP status 500", answers_[2].error);
    EXPECT_TRUE(logs.contains("failed: HTTP status 500"));
}

// The same secret is put in the query and in the body, and status 403 makes the client log a
// failure, the moment when either could slip into a line.
TEST_F(HttpClientTest, ThePostBodyAndTheQueryNeverReachTheLog) {
    engine::LogCapture logs;
    Receiver* receiver = Receiver::create(&answers_);
    send(server_->url("/status/403?password=hunter2"), "login", receiver, HttpRequest::Type::Post,
         {}, "{\"password\":\"hunter2\"}");
    runUntilAnswers(1);
    EXPECT_FALSE(answers_[0].succeeded);
    // Shows that the failure was logged, with the URL cut before its "?". Without this, the search
    // below would also pass on an empty log.
    EXPECT_TRUE(logs.contains("POST " + server_->url("/status/403") + " failed"));
    for (const std::string& line : logs.lines())
        EXPECT_EQ(std::string::npos, line.find("hunter2"));
}

TEST_F(HttpClientTest, NothingIsDeliveredWhileTheDirectorIsPaused) {
    Receiver* receiver = Receiver::create(&answers_);
    engine::Director::getInstance()->pause();
    send(server_->url("/delay/0"), "paused", receiver);
    // Long enough for the answer to be back from the worker, which keeps it.
    auto start = std::chrono::steady_clock::now();
    // Frames go on running during the pause, so it is the pause and not a lack of frames that
    // holds the answer back.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(answers_.empty());
    // A request counts as pending until it is delivered, not merely until its transfer ends.
    EXPECT_EQ(1u, HttpClient::getInstance()->getPendingCount());
    engine::Director::getInstance()->resume();
    runUntilAnswers(1);
    EXPECT_EQ("paused", answers_[0].tag);
}

TEST_F(HttpClientTest, ATargetReleasedByItsOwnerLivesUntilItsAnswerArrived) {
    // Taken before the test creates anything, so an equal count at the end shows that nothing was
    // left behind.
    const size_t liveBefore = engine::Ref::liveCount();
    bool destroyed = false;
    bool aliveInCallback = false;
    Receiver* owned = Receiver::create(&answers_, &destroyed);
    owned->retain();  // the owner's reference, e.g. a screen's parent
    // Captures locals by reference, which works because the answer arrives while this test body is
    // still running.
    owned->onAnswer = [&] { aliveInCallback = !destroyed; };
    send(server_->url("/delay/50"), "pending", owned);
    // The owner lets go (a screen closed) while the request is still in flight.
    owned->release();
    // The owner's reference is already gone and the drain drops the one from create(), so now only
    // the pending request keeps the receiver alive.
    drain();
    EXPECT_FALSE(destroyed);
    runUntilAnswers(1);
    EXPECT_TRUE(aliveInCallback);
    // The receiver may still be held by the autorelease pool right after the callback, so the pool
    // is emptied before the check.
    drain();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(liveBefore, engine::Ref::liveCount());  // request and response went too
}

TEST_F(HttpClientTest, AnAnswerWithoutTargetIsDropped) {
    const size_t liveBefore = engine::Ref::liveCount();
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server_->url("/delay/0"));
    HttpClient::getInstance()->send(request);
    // No callback is set, so `answers_` stays empty and only the pending count tells when the
    // request is done.
    runUntilIdle();
    drain();
    EXPECT_EQ(liveBefore, engine::Ref::liveCount());
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    Receiver* receiver = Receiver::create(&answers_);
    receiver->onAnswer = [&] {
        // The size check stops the chain: the second answer makes the size 2, so no third request
        // is sent. The new request takes its own hold on the receiver before the first one lets
        // go.
        if (answers_.size() == 1) send(server_->url("/delay/0"), "second", receiver);
    };
    send(server_->url("/delay/0"), "first", receiver);
    runUntilAnswers(2);
    EXPECT_EQ("first", answers_[0].tag);
    EXPECT_EQ("second", answers_[1].tag);
}

TEST_F(HttpClientTest, DestroyingTheClientAbandonsRequestsInFlight) {
    const size_t liveBefore = engine::Ref::liveCount();
    bool destroyed = false;
    Receiver* receiver = Receiver::create(&answers_, &destroyed);
    send(server_->url("/delay/3000"), "in flight", receiver);
    // Waits behind the slow request, so the test covers both a running transfer and one that has
    // not started.
    send(server_->url("/delay/0"), "queued", receiver);
    // Drops the reference from create(), so that from here on the two requests alone keep the
    // receiver alive.
    drain();
    EXPECT_FALSE(destroyed);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the first one is running
    auto start = std::chrono::steady_clock::now();
    // About 2900 ms of the 3000 ms delay are left here. A client that waited for the transfer
    // would miss the 2500 ms limit.
    HttpClient::destroyInstance();
    // The transfer is cut short, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    // Checked without a drain or a frame in between: destroyInstance itself must have let go of
    // the requests and their target before it returned.
    EXPECT_TRUE(destroyed);
    // Gives a late answer the chance to show up, which would add to `answers_`.
    frames(3);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(liveBefore, engine::Ref::liveCount());

    // A new client works as before.
    Receiver* again = Receiver::create(&answers_);
    send(server_->url("/delay/0"), "after", again);
    runUntilAnswers(1);
    EXPECT_EQ("after", answers_[0].tag);
}

TEST_F(HttpClientTest, DestroyingTheClientFromACallbackStopsDelivery) {
    Receiver* receiver = Receiver::create(&answers_);
    // Destroys the client while it is in the middle of delivering, with the second request still
    // outstanding.
    receiver->onAnswer = [] { HttpClient::destroyInstance(); };
    send(server_->url("/delay/0"), "first", receiver);
    send(server_->url("/delay/0"), "second", receiver);
    runUntilAnswers(1);
    // Time enough for the undelayed second request to come back if it were still running; the
    // frames after it would then deliver it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    frames(3);
    ASSERT_EQ(1u, answers_.size());
    EXPECT_EQ("first", answers_[0].tag);
}

TEST_F(HttpClientTest, ANewDirectorStillReceivesAnswers) {
    Receiver* receiver = Receiver::create(&answers_);
    // Both requests use this receiver, and the first lets go of it after its answer, so the test
    // needs a reference of its own until the release at the end.
    receiver->retain();
    send(server_->url("/delay/0"), "before", receiver);
    runUntilAnswers(1);
    // The director goes (its scheduler with it) and a new one comes, as between tests.
    engine::Director::destroyInstance();
    // Repeats the fixture's set-up in the middle of the test. HttpClient::destroyInstance is not
    // called, so a client that has already worked with the old director must deliver through the
    // new one.
    SetUp();
    send(server_->url("/delay/0"), "after", receiver);
    runUntilAnswers(2);
    EXPECT_EQ("after", answers_[1].tag);
    receiver->release();
}

TEST_F(HttpClientTest, HttpsVerifiesThePeerAndItsName) {
    // Kept across frames: each request holds the receiver only until its answer.
    engine::RefPtr<Receiver> receiver = Receiver::create(&answers_);
    // Sent with the default CA setting, which does not know the server's self-signed certificate.
    send(server_->httpsUrl("/echo"), "untrusted", receiver);
    runUntilAnswers(1);
    // Changed only after the earlier answer has arrived, so each request runs under one known CA
    // setting. It also shows that a client already in use takes up the new path.
    HttpClient::getInstance()->setCaBundlePath(server_->trustedCertificate());
    send(server_->httpsUrl("/echo"), "trusted", receiver);
    runUntilAnswers(2);
    // The certificate of this listener is now trusted, so the name it carries is the only thing
    // left to refuse.
    HttpClient::getInstance()->setCaBundlePath(server_->wrongHostCertificate());
    send(server_->wrongHostUrl("/echo"), "wrong host", receiver);
    runUntilAnswers(3);

    EXPECT_FALSE(answers_[0].succeeded);
    EXPECT_NE(std::string::npos, answers_[0].error.find("certificate")) << answers_[0].error;
    EXPECT_TRUE(answers_[1].succeeded) << answers_[1].error;
    // Position 0 means that the body starts with this text.
    EXPECT_EQ(0u, answers_[1].body.find("GET /echo"));
    EXPECT_FALSE(answers_[2].succeeded);
    EXPECT_FALSE(answers_[2].error.empty());
}

TEST_F(HttpClientTest, SettingsHaveSaneDefaultsAndRefuseNonsense) {
    HttpClient* client = HttpClient::getInstance();
    EXPECT_DOUBLE_EQ(10, client->getConnectTimeout());
    EXPECT_DOUBLE_EQ(30, client->getTotalTimeout());
    EXPECT_EQ("", client->getCaBundlePath());
    engine::LogCapture logs;
    // Zero and negative values are refused with a log line, and the earlier value stays: 10 and 30
    // seconds, as read above.
    client->setConnectTimeout(0);
    client->setTotalTimeout(-1);
    EXPECT_DOUBLE_EQ(10, client->getConnectTimeout());
    EXPECT_DOUBLE_EQ(30, client->getTotalTimeout());
    EXPECT_TRUE(logs.contains("time-out must be positive"));
}

TEST_F(HttpClientTest, WithoutLibcurlEveryRequestFailsAsWhenTheServerCannotBeReached) {
    engine::LogCapture logs;
    {
        CurlLibraryFile missing("libcurl-not-installed.so.4");
        HttpClient::destroyInstance();  // the next client looks for the file named above
        // Kept across frames: each request holds the receiver only until its answer.
        engine::RefPtr<Receiver> receiver = Receiver::create(&answers_);
        send(server_->url("/delay/0"), "get", receiver);
        send(server_->url("/echo"), "post", receiver, HttpRequest::Type::Post,
             {"Content-Type: application/json"}, "{}");
        send(server_->httpsUrl("/echo"), "https", receiver);
        runUntilAnswers(3);
        // All three requests were answered by one client, so its counter shows 3. The fourth
        // request goes to a new client.
        EXPECT_EQ(3u, HttpClient::getInstance()->getFailedCount());
        EXPECT_EQ(0u, HttpClient::getInstance()->getSucceededCount());
        // A client made again tries no more: the library is looked for once for the process.
        HttpClient::destroyInstance();
        send(server_->url("/delay/0"), "again", receiver);
        runUntilAnswers(4);
    }
    const std::vector<std::string> tags = {"get", "post", "https", "again"};
    ASSERT_EQ(tags.size(), answers_.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(tags[i]);
        EXPECT_EQ(tags[i], answers_[i].tag);
        EXPECT_FALSE(answers_[i].succeeded);
        EXPECT_EQ(0, answers_[i].code);
        EXPECT_EQ("", answers_[i].body);
        EXPECT_EQ("no network library (libcurl cannot be opened)", answers_[i].error);
    }
    // Two clients met the missing file, yet the message appears once: the second one used the
    // remembered result.
    EXPECT_EQ(1u, linesContaining(logs, "HttpClient: libcurl cannot be opened ("));
    EXPECT_TRUE(logs.contains("libcurl-not-installed.so.4")) << "the log names the missing file";
    // Besides that single message, each failed request is still logged under its own method and
    // URL.
    EXPECT_EQ(1u, linesContaining(logs, "HttpClient: POST " + server_->url("/echo") + " failed"));

    // The usual library still works in the same process for a client made without the setting.
    HttpClient::destroyInstance();
    Receiver* receiver = Receiver::create(&answers_);
    send(server_->url("/delay/0"), "usual", receiver);
    // `answers_` still holds the four failures, so the new answer is the fifth, at index 4.
    runUntilAnswers(5);
    EXPECT_TRUE(answers_[4].succeeded) << answers_[4].error;
    EXPECT_EQ(200, answers_[4].code);
}

TEST_F(HttpClientTest, ALibraryWithoutLibcurlsFunctionsIsNotUsed) {
    engine::LogCapture logs;
    {
        CurlLibraryFile notCurl("libz.so.1");  // loads, but has none of libcurl's functions
        HttpClient::destroyInstance();
        Receiver* receiver = Receiver::create(&answers_);
        send(server_->url("/delay/0"), "get", receiver);
        // Waits inside the scope, so the variable is still set whenever the client opens its
        // library.
        runUntilAnswers(1);
    }
    EXPECT_FALSE(answers_[0].succeeded);
    EXPECT_EQ(0, answers_[0].code);
    // The same text as for a missing file: callers see one kind of failure, and only the log tells
    // the two apart.
    EXPECT_EQ("no network library (libcurl cannot be opened)", answers_[0].error);
    EXPECT_EQ(1u, linesContaining(logs, "HttpClient: libcurl cannot be opened ("));
    EXPECT_TRUE(logs.contains("curl_global_init")) << "the log names the missing function";
}

}  // namespace
