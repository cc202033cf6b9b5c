#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Data/GameData.h"
#include "Framework/GameManager.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/UiDump.h"
#include "Platform/GamePlatform.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "framework/FrameworkFixture.h"
#include "platform/PlatformServer.h"

namespace social_test {

// Wall-clock seconds a test waits for the server before it gives up: only a hang reaches it.
constexpr double kHangGuardSeconds = 60;
// The player's account on the device.
constexpr const char* kUuid = "me-0001";

/// The screens' world: a fresh data directory and settings store, the shipped assets and the
/// sheets the screens draw from, a plain game screen on a running scene to open them on (as the
/// equip screen or the main menu would), and a game server of the test's own on 127.0.0.1 whose
/// base URL the host answers, with the network switch and the device's account.
class SocialTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        server_ = std::make_unique<platform_test::PlatformServer>();
        ASSERT_TRUE(server_->ok()) << "the test's game server did not start";
        const std::string url = server_->BaseUrl();
        host_.setString(ServerBaseUrl::kHostMethod, [url] { return url; });
        host_.setBool("IsNetworkConnection", [this] { return online_; });
        engine::HostBridge::setBackend(&host_);
        for (const char* sheet :
             {"Images/Equip/equip.plist", "Images/Play/play.plist", "Images/Quest/quest.plist",
              "Images/Leaderboard/leaderboard.plist", "Images/MyInformation/myinformation.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        GameManager::Instance()->Init();
        Platform()->GetUser()->SetUuid(kUuid);
        screen_ = framework_test::TestScreen::create();
        RunScene(screen_);
        frames(1);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::HttpClient::destroyInstance();
        drain();
        engine::HostBridge::setBackend(nullptr);
        server_.reset();
        FrameworkTest::TearDown();
    }

    GamePlatform* Platform() { return GameManager::Instance()->GetGamePlatform(); }
    GameData* Data() { return GameManager::Instance()->GetSaveData(); }
    httplib::Server& Routes() { return server_->Routes(); }

    /// Opens `screen` on the plain game screen and runs a frame.
    template <class Screen>
    Screen* Open(Screen* screen) {
        screen_->addChild(screen);
        frames(1);
        return screen;
    }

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
        frames(1);
    }

    /// The request paths the server saw, decoded segment by segment is up to the test.
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const platform_test::SeenRequest& request : server_->Requests())
            targets.push_back(request.target);
        return targets;
    }

    /// The `ui` entry of the topmost screen or pop-up of class `name` (null when none).
    static Json::Value UiEntry(const std::string& name) {
        Json::Value section = UiDump::Section();
        Json::Value found;
        for (const Json::Value& entry : section["screens"])
            if (entry["class"].asString() == name) found = entry;
        return found;
    }
    /// The texts of the boxes on stage, in the order they opened.
    static std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (MsgBox* box : MsgBox::GetOpenBoxes())
            texts.push_back(box->GetText());
        return texts;
    }
    /// Answers the topmost box with `button` (a tap on it, as a player would).
    void AnswerBox(int button) {
        ASSERT_FALSE(MsgBox::GetOpenBoxes().empty());
        MsgBox* box = MsgBox::GetOpenBoxes().back();
        engine::MenuItem* item = button == MSGBOX_BUTTON_OK    ? box->GetOkButton()
                                 : button == MSGBOX_BUTTON_YES ? box->GetYesButton()
                                                               : box->GetNoButton();
        ASSERT_NE(item, nullptr);
        TapNode(item);
    }
    /// The first node named `name` under the running scene, of type T.
    template <class T = engine::Node>
    T* Find(const std::string& name) {
        return dynamic_cast<T*>(FindIn(Director()->getRunningScene(), name));
    }
    static engine::Node* FindIn(engine::Node* node, const std::string& name) {
        if (node == nullptr) return nullptr;
        if (node->getName() == name) return node;
        for (engine::Node* child : node->getChildren())
            if (engine::Node* found = FindIn(child, name)) return found;
        return nullptr;
    }
    /// Scrolls `table` so that row `row` is at the top of its view.
    void ScrollToRow(engine::TableView* table, unsigned row) {
        const engine::Rect rect = table->rectForCellAtIndex(row);
        const float view = table->getViewSize().height;
        table->setContentOffset(engine::Vec2(0, view - (rect.origin.y + rect.size.height)));
        frames(1);
    }

    engine::NativeHostTable host_;
    std::unique_ptr<platform_test::PlatformServer> server_;
    framework_test::TestScreen* screen_ = nullptr;
    bool online_ = true;
};

}  // namespace social_test
