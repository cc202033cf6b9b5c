// The end of a game posts a new best score to the leaderboard, for a player with a nickname.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Data/MyInformation.h"
#include "Platform/GamePlatform.h"
#include "Platform/Score.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"
#include "engine/net/HttpClient.h"
#include "platform/PlatformServer.h"
#include "play/PlayLayerFixture.h"

namespace platform_test {
namespace {

class GameEndTest : public play_test::PlayTest {
protected:
    void SetUp() override {
        server_ = std::make_unique<PlatformServer>();
        ASSERT_TRUE(server_->ok());
        server_->Routes().Get(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        std::string base = server_->BaseUrl();
        host_.setString(ServerBaseUrl::kHostMethod, [base] { return base; });
        engine::HostBridge::setBackend(&host_);
        PlayTest::SetUp();  // the game manager makes the platform with the server's URL
        GamePlatforms::User* user = GameManager::Instance()->GetGamePlatform()->GetUser();
        user->SetUuid("u-9");
        user->SetNickname("Kim");
    }
    void TearDown() override {
        PlayTest::TearDown();
        engine::HttpClient::destroyInstance();
        engine::HostBridge::setBackend(nullptr);
        server_.reset();
    }

    /// Plays until "go" and ends the game with `score` points.
    void EndGameWith(long long score) {
        StartPlaying();
        PlayLayerTestAccess::GameScore(play_) = score;
        play_->EndPlay();  // the result is computed once the end picture has faded
        EXPECT_TRUE(RunUntil([&] { return play_->GetResultLayer() != nullptr; }, 600));
    }

    engine::NativeHostTable host_;
    std::unique_ptr<PlatformServer> server_;
};

TEST_F(GameEndTest, ANewBestScoreIsPostedAndALowerOneIsNot) {
    MyInformation::Instance()->SetBestScore(1000);
    EndGameWith(5000);
    ASSERT_TRUE(play_->IsBestScore());
    // 5000 with the bonus of level 1 (0.5 %).
    EXPECT_EQ(GameManager::Instance()->GetGamePlatform()->GetScore()->GetScore(), 5025);
    auto start = std::chrono::steady_clock::now();
    while (engine::HttpClient::getInstance()->getPendingCount() > 0) {  // wall clock, not frames
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    }
    ASSERT_EQ(server_->RequestCount(), 1u);
    EXPECT_EQ(server_->Requests()[0].target,
              "/GamePlatform/scores/api/sendScore/com.qorun.tovaro.alltime/u-9/5025/");
}

TEST_F(GameEndTest, AScoreBelowTheBestIsNotPosted) {
    MyInformation::Instance()->SetBestScore(1000000);
    EndGameWith(5000);
    EXPECT_FALSE(play_->IsBestScore());
    EXPECT_EQ(engine::HttpClient::getInstance()->getSentCount(), 0u);
}

}  // namespace
}  // namespace platform_test
