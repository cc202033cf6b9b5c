#include <chrono>
#include <memory>
#include <thread>

#include "Framework/UI/Gauge.h"
#include "Platform/GamePlatform.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "Scenes/Help/HelpLayer.h"
#include "Scenes/Leaderboard/LeaderboardLayer.h"
#include "Scenes/Option/OptionLayer.h"
#include "engine/net/HttpClient.h"
#include "hub/HubFixture.h"
#include "platform/PlatformServer.h"

namespace hub_test {
namespace {

using MainMenuTest = HubTest;

TEST_F(MainMenuTest, ArrivalShowsTheBalancesAndTheLevelAndOpensTheEquipScreen) {
    StartMenu();
    EXPECT_EQ(Label("topazLabel"), "10");
    EXPECT_EQ(Label("coinLabel"), "1,000");
    EXPECT_EQ(Label("levelLabel"), "1");
    EXPECT_EQ(GameManager::Instance()->GetCurrentBGM(), "bgm_mainmenu.mp3");
    EXPECT_EQ(GameManager::Instance()->GetMainMenuLayer(), menu_);
    ASSERT_NE(Equip(), nullptr);
    EXPECT_EQ(menu_->GetCurrentMenu(), Equip());
    EXPECT_EQ(Dump("hub.mainMenu.currentMenu").asString(), "EquipLayer");

    // The balances follow the record while the main menu is the current state, not otherwise.
    Data()->AddCoin(234567);
    EXPECT_EQ(Label("coinLabel"), "235,567");
    GameManager::Instance()->SetState(PlayState::Instance());
    Data()->AddTopaz(5);
    EXPECT_EQ(Label("topazLabel"), "10");
}

// The record's ratio passes 100 % between this level's threshold and the next level's.
TEST_F(MainMenuTest, TheExperienceGaugeStopsAtFull) {
    StartMenu();
    PlayerDataManager* player = PlayerDataManager::Instance();
    player->SetPlayerExp(static_cast<int>(player->GetLevelMaxExp(1)) + 50);
    ASSERT_GT(player->GetPlayerGuageExp(), 100.0f);
    ASSERT_FALSE(player->IsLevelUp());
    menu_->UpdateLevelGauge();
    EXPECT_FLOAT_EQ(menu_->GetLevelGauge()->GetPercentage(), 100.0f);
    EXPECT_FLOAT_EQ(Dump("hub.mainMenu.gauge").asFloat(), 100.0f);
}

TEST_F(MainMenuTest, SetBottomMenuEnabledDisablesOnlyTheSelectedButton) {
    StartMenu();
    const struct {
        int selected;
        std::vector<bool> enabled;
    } cases[] = {
        {1, {true, false, true, true, true}},
        {0, {false, true, true, true, true}},
        {4, {true, true, true, true, false}},
        {5, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        menu_->SetBottomMenuEnabled(c.selected);
        for (int i = 0; i < MainMenuLayer::kBottomButtonCount; ++i)
            EXPECT_EQ(menu_->GetBottomButton(i)->isEnabled(), c.enabled[i])
                << "selected " << c.selected << ", button " << i;
    }
}

TEST_F(MainMenuTest, SetMenuEnabledLeavesTheHomeButtonAlone) {
    StartMenu();
    const bool home = menu_->GetBottomButton(MainMenuLayer::kHome)->isEnabled();
    menu_->SetMenuEnabled(false);
    EXPECT_EQ(menu_->GetBottomButton(MainMenuLayer::kHome)->isEnabled(), home);
    for (int i = MainMenuLayer::kLeaderboard; i < MainMenuLayer::kBottomButtonCount; ++i)
        EXPECT_FALSE(menu_->GetBottomButton(i)->isEnabled());
    EXPECT_FALSE(menu_->GetCoinButton()->isEnabled());
    EXPECT_FALSE(menu_->IsBottomMenuEnabled());
    menu_->SetMenuEnabled(true);
    EXPECT_TRUE(menu_->GetCoinButton()->isEnabled());
    EXPECT_TRUE(menu_->IsBottomMenuEnabled());
}

// A bottom button closes the open sub-screen and opens its own; its button shows as selected.
TEST_F(MainMenuTest, ABottomButtonClosesTheEquipScreenAndOpensItsSubScreen) {
    StartMenu();
    Press("item01");
    ASSERT_EQ(Data()->GetCoin(), 750);
    Press("menuItemOption");
    EXPECT_NE(dynamic_cast<OptionLayer*>(menu_->GetCurrentMenu()), nullptr);
    EXPECT_EQ(Equip(), nullptr);
    EXPECT_EQ(Data()->GetCoin(), 1000);  // the equip screen gave its item back
    EXPECT_FALSE(menu_->GetBottomButton(MainMenuLayer::kOption)->isEnabled());
    Press("menuItemHelp");
    EXPECT_NE(dynamic_cast<HelpLayer*>(menu_->GetCurrentMenu()), nullptr);
    EXPECT_TRUE(menu_->GetBottomButton(MainMenuLayer::kOption)->isEnabled());
    Press("menuItemHome");
    EXPECT_NE(Equip(), nullptr);
    EXPECT_FALSE(menu_->GetBottomButton(MainMenuLayer::kHome)->isEnabled());
}

TEST_F(MainMenuTest, TheLeaderboardOfflineShowsTheNetworkErrorAndNothingElse) {
    StartMenu();
    Press("menuItemLeaderboard");
    MsgBox* box = TopBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTag(), 18);
    EXPECT_EQ(box->GetType(), MSGBOX_OK);
    EXPECT_EQ(box->GetText(), "网络出错！\n 请检查");
    EXPECT_EQ(menu_->GetCurrentMenu(), Equip());
    EXPECT_EQ(engine::HttpClient::getInstance()->getSentCount(), 0u);
    Answer("okButton");
    EXPECT_EQ(TopBox(), nullptr);
    EXPECT_EQ(menu_->GetCurrentMenu(), Equip());
}

TEST_F(MainMenuTest, ANicknameOnTheDeviceOpensTheLeaderboardWithoutARequest) {
    online_ = true;
    StartMenu();
    GameManager::Instance()->GetGamePlatform()->GetUser()->SetNickname("小明");
    Press("menuItemLeaderboard");
    // The leaderboard's own two requests (the player's entry, the first page), no nickname one.
    EXPECT_EQ(engine::HttpClient::getInstance()->getSentCount(), 2u);
    EXPECT_NE(dynamic_cast<LeaderboardLayer*>(menu_->GetCurrentMenu()), nullptr);
    EXPECT_EQ(Equip(), nullptr);  // the open sub-screen closed for the leaderboard
    EXPECT_FALSE(menu_->GetBottomButton(MainMenuLayer::kLeaderboard)->isEnabled());
}

// During goRanking's second no bottom button and no coin button acts; then the leaderboard opens.
TEST_F(MainMenuTest, ButtonsPressedDuringGoRankingsSecondDoNothing) {
    StartMenu();
    menu_->goRanking();
    Press("menuItemOption");
    Press("menu_coin");
    EXPECT_FALSE(Logged("OptionLayer is not built yet"));
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_EQ(menu_->GetCurrentMenu(), Equip());
    EXPECT_EQ(TopBox(), nullptr);
    frames(60);
    ASSERT_NE(TopBox(), nullptr);  // offline: the leaderboard's network error
    EXPECT_EQ(TopBox()->GetTag(), 18);
    EXPECT_TRUE(menu_->IsBottomMenuEnabled());
}

// The result's leaderboard button asks before the main menu exists; the arriving one runs it.
TEST_F(MainMenuTest, TheRankingAskedForBeforeArrivalRunsOnArrival) {
    MainMenuLayer::GoRankingOnArrival();
    StartMenu();
    EXPECT_FALSE(menu_->IsBottomMenuEnabled());
    EXPECT_TRUE(Dump("hub.mainMenu.rankingScheduled").asBool());
    frames(60);
    ASSERT_NE(TopBox(), nullptr);
    EXPECT_EQ(TopBox()->GetTag(), 18);
}

TEST_F(MainMenuTest, TheCoinButtonOpensTheShopOnItsCoinTab) {
    StartMenu();
    Press("menu_coin");
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->getParent(), menu_);
    EXPECT_EQ(Shop()->getTag(), MainMenuLayer::kShopTag);
    EXPECT_EQ(Shop()->getLocalZOrder(), MainMenuLayer::kShopZOrder);
    EXPECT_EQ(Shop()->GetTab(), 1);
}

// Without a nickname the server is asked. The sub-screen stays open meanwhile; a nickname in the
// answer is kept for the next press, an empty one opens the nickname screen.
class NicknameTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        server_ = std::make_unique<platform_test::PlatformServer>();
        ASSERT_TRUE(server_->ok());
        const std::string base = server_->BaseUrl();
        host_.setString(ServerBaseUrl::kHostMethod, [base] { return base; });
        online_ = true;
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        HubTest::TearDown();
        server_.reset();
    }
    // Runs frames until every request has its answer (real time: the server is a thread).
    void RunUntilAnswered() {
        for (int i = 0; i < 5000 && engine::HttpClient::getInstance()->getPendingCount() > 0; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frames(1);
    }
    std::unique_ptr<platform_test::PlatformServer> server_;
    // The leaderboard pressed with no nickname on the device; the server answers `nickname`.
    void AskForTheLeaderboard(const std::string& nickname) {
        server_->Routes().Get(".*", [nickname](const httplib::Request&, httplib::Response& res) {
            res.set_content(nickname, "text/plain");
        });
        StartMenu();
        user_ = GameManager::Instance()->GetGamePlatform()->GetUser();
        user_->SetUuid("uuid-1");
        user_->SetNickname("");
        Press("menuItemLeaderboard");
        EXPECT_EQ(menu_->GetCurrentMenu(), Equip());  // open while the nickname is fetched
        RunUntilAnswered();
        ASSERT_EQ(server_->RequestCount(), 1u);
        EXPECT_NE(server_->Requests()[0].target.find("users/api/getNicknameWithUuid/uuid-1/"),
                  std::string::npos);
        EXPECT_TRUE(Logged("-----getGamePlatformNicknameWithUuid responseData : " + nickname));
        EXPECT_EQ(menu_->GetCurrentMenu(), Equip());
    }
    GamePlatforms::User* user_ = nullptr;
};

TEST_F(NicknameTest, ANicknameInTheAnswerIsKeptForTheNextPress) {
    AskForTheLeaderboard("小明");
    EXPECT_EQ(user_->GetNickname(), "小明");
    EXPECT_FALSE(Logged("LoginLayer is not built yet"));
    Press("menuItemLeaderboard");
    EXPECT_NE(dynamic_cast<LeaderboardLayer*>(menu_->GetCurrentMenu()), nullptr);
    RunUntilAnswered();
    int asked = 0;  // no second nickname request: the leaderboard asked for its scores only
    for (const platform_test::SeenRequest& request : server_->Requests())
        asked += request.target.find("getNicknameWithUuid") != std::string::npos;
    EXPECT_EQ(asked, 1);
}

TEST_F(NicknameTest, AnEmptyAnswerOpensTheNicknameScreen) {
    AskForTheLeaderboard("");
    EXPECT_EQ(user_->GetNickname(), "");
    EXPECT_NE(Find("nicknameBox"), nullptr);  // the nickname screen opened on the main menu
}

}  // namespace
}  // namespace hub_test
