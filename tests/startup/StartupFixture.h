#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Platform/ServerBaseUrl.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "framework/FrameworkFixture.h"
#include "platform/PlatformServer.h"

namespace startup_test {

// Wall-clock seconds a test waits for the server before it gives up: only a hang reaches it.
constexpr double kHangGuardSeconds = 60;

/// The game as the host starts it, for the start-up screens: a fresh data directory and settings
/// store, silent audio, the screens registered (FrameworkTest), a host that answers what these
/// screens ask and writes every call down, and a game server of the test's own on 127.0.0.1.
class StartupTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        server_ = std::make_unique<platform_test::PlatformServer>();
        ASSERT_TRUE(server_->ok()) << "the test's game server did not start";
        std::string data = dir_ + "/data";
        host_.setString("GetInternalPrivateGameDataDirectory", [data] { return data; });
        host_.setString("GetVersionInfo", [] { return std::string("9.8.7"); });
        std::string url = server_->BaseUrl();
        host_.setString(ServerBaseUrl::kHostMethod, [url] { return url; });
        host_.setString("GetGamePlatformUser", [this] {
            calls.push_back("GetGamePlatformUser");
            return deviceUser;
        });
        host_.setVoid("RegistOnGCM", [this] { calls.push_back("RegistOnGCM"); });
        host_.setVoidBool("ShowProgressBar", [this](bool shown) {
            calls.push_back(shown ? "ShowProgressBar(true)" : "ShowProgressBar(false)");
        });
        host_.setBoolBool("ShowWebViewAgreeHadler", [this](bool accepted) {
            calls.push_back(accepted ? "ShowAgree(true)" : "ShowAgree(false)");
            return agreementViewShows;
        });
        host_.setBool("IsAgreeChecked", [this] { return agreeChecked; });
        host_.setVoid("HideWebViewAgreeHadler", [this] { calls.push_back("HideAgree"); });
        engine::HostBridge::setBackend(&host_);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::HostBridge::setBackend(nullptr);
        FrameworkTest::TearDown();
        server_.reset();
    }

    /// How many times the host was called so.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    /// The screen of class `T` the player sees (the incoming scene's during a fade), or null.
    template <class T>
    T* Shown() {
        engine::Scene* scene = Director()->getRunningScene();
        if (auto* fade = dynamic_cast<engine::TransitionScene*>(scene)) scene = fade->getInScene();
        if (scene == nullptr) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* screen = dynamic_cast<T*>(child)) return screen;
        return nullptr;
    }
    /// The current state's class name ("TitleState"), or "" without one.
    std::string StateName() {
        const char* name = GameStates::NameOf(GameManager::Instance()->GetGameState());
        return name != nullptr ? name : "";
    }
    /// Runs frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunFor(double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    /// Runs frames until every request sent has been answered (or the hang guard fires), giving
    /// the HTTP client's worker wall-clock time to perform them.
    void RunUntilIdle() {
        auto start = std::chrono::steady_clock::now();
        while (engine::HttpClient::getInstance()->getPendingCount() > 0) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            ASSERT_LT(waited.count(), kHangGuardSeconds) << "the answers did not arrive";
        }
        frames(1);
    }

    /// The device's user record as the host answers "GetGamePlatformUser".
    std::string deviceUser;
    /// What the terms-of-use view answers: shown, and its box ticked.
    bool agreementViewShows = true;
    bool agreeChecked = false;
    /// The host calls, oldest first.
    std::vector<std::string> calls;

    engine::NativeHostTable host_;
    std::unique_ptr<platform_test::PlatformServer> server_;
};

}  // namespace startup_test
