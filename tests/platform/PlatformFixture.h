#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Framework/GameManager.h"
#include "Platform/GamePlatform.h"
#include "Platform/Leaderboard.h"
#include "Platform/MessageBox.h"
#include "Platform/Score.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/ServerSyncData.h"
#include "Platform/User.h"
#include "Platform/WebService.h"
#include "data/RecordFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Layer.h"
#include "platform/PlatformServer.h"

namespace platform_test {

// Wall-clock seconds a test waits for the server before it gives up: only a hang reaches it.
constexpr double kHangGuardSeconds = 60;

/// A screen that sends requests and answers them the way the game's screens do: the common
/// steps (WebService::ReadAnswer), then a branch on the tag that loads the answer into the
/// platform's records.
class Screen : public engine::Layer {
public:
    static Screen* create(bool* destroyed = nullptr) {
        auto* screen = new Screen;
        screen->destroyed_ = destroyed;
        screen->init();
        screen->autorelease();
        return screen;
    }
    ~Screen() override {
        if (destroyed_) *destroyed_ = true;
    }

    void WebServiceCallback(engine::HttpClient*, engine::HttpResponse* response) {
        ++calls;
        WebService::Answer answer;
        if (!WebService::ReadAnswer(response, &answer)) {
            ++failures;
            return;
        }
        answers.push_back(answer);
        GamePlatform* platform = GameManager::Instance()->GetGamePlatform();
        if (answer.tag == "getGamePlatformUserWithUuid") {
            WebService::LoadJsonObject(answer.body, platform->GetUser());
        } else if (answer.tag == "getScore") {
            WebService::LoadJsonObject(answer.body, platform->GetScore());
        } else if (answer.tag == "getScores") {
            platform->GetLeaderboard()->ReadScores(answer.body);
        } else if (answer.tag == "getMessages") {
            platform->GetMessageBox()->ReadMessages(answer.body);
        } else if (answer.tag == "getKaokaoLink") {
            WebService::LoadJsonObject(answer.body, platform->GetServerSyncData());
        }
    }
    static WebService::Callback Callback() {
        return WebService::Handler(&Screen::WebServiceCallback);
    }

    int calls = 0;
    int failures = 0;
    std::vector<WebService::Answer> answers;

private:
    Screen() = default;
    bool* destroyed_ = nullptr;
};

/// A fresh data directory and settings store (RecordTest), a game server of the test's own on
/// 127.0.0.1 whose base URL the host answers, and the HTTP client gone after each test.
class PlatformTest : public records_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        server_ = std::make_unique<PlatformServer>();
        ASSERT_TRUE(server_->ok()) << "the test's game server did not start";
        UseServer(server_->BaseUrl());
        engine::HostBridge::setBackend(&host_);
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        ReleaseGame();
        engine::HostBridge::setBackend(nullptr);
        server_.reset();
        RecordTest::TearDown();
    }

    /// The base URL the host answers from now on (records made later take it).
    void UseServer(const std::string& baseUrl) {
        host_.setString(ServerBaseUrl::kHostMethod, [baseUrl] { return baseUrl; });
    }

    GamePlatform* Platform() { return GameManager::Instance()->GetGamePlatform(); }

    /// Runs frames until `done` holds (or the hang guard fires).
    void RunUntil(const std::function<bool()>& done) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            ASSERT_LT(waited.count(), kHangGuardSeconds) << "the answers did not arrive";
        }
    }
    /// Runs frames until every request sent has been answered.
    void RunUntilIdle() {
        RunUntil([] { return engine::HttpClient::getInstance()->getPendingCount() == 0; });
        frames(1);  // the autorelease pool drains what the last answer left
    }

    engine::NativeHostTable host_;
    std::unique_ptr<PlatformServer> server_;
};

}  // namespace platform_test
