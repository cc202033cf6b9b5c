/*
 * Follows a gift from the mailbox list to the player's balance: a press on a row asks the server
 * to delete the message, and the gift is credited once that delete succeeds. The mailbox text must
 * be set before the screen opens, as opening fetches it, and two flags make the deletes wait or
 * fail. The tests look at balances, boxes, button states and the files on disk to see when a
 * credit happens and when it is stored. The limits on gift counts and the date text are tested by
 * direct calls, without opening the mailbox.
 */
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "Data/LifeSystem.h"
#include "Data/QuestManager.h"
#include "Platform/MessageBox.h"
#include "Scenes/MessageBox/GiftCredit.h"
#include "Scenes/MessageBox/MessageBoxLayer.h"
#include "Scenes/MessageBox/MessageBoxTableViewCell.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "social/SocialFixture.h"

namespace social_test {
namespace {

constexpr const char* kMessagesPath = "/GamePlatform/messages/api/getMessages/me-0001/50/1/";

std::string Gift(const std::string& id, const std::string& sku, long long count,
                 const std::string& title = "礼物") {
    Json::Value message;
    message["id"] = id;
    message["userUuid"] = kUuid;
    message["sku"] = sku;
    message["itemCount"] = static_cast<Json::Int64>(count);
    message["message"] = title;
    message["messageContent"] = "送给你";
    message["dateCreated"] = static_cast<Json::Int64>(1767225600000LL);  // 2026-01-01 00:00 UTC
    return message.toStyledString();
}

// The line break that toStyledString leaves after each gift is harmless here, as JSON allows white
// space between elements.
std::string Mail(const std::vector<std::string>& gifts) {
    std::string list;
    for (size_t i = 0; i < gifts.size(); ++i)
        list += (i ? "," : "") + gifts[i];
    return "{\"maxPages\": 1, \"messages\": [" + list + "]}";
}

class MessageBoxScreenTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        Routes().Get(".*/getMessages/.*", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(mail_, "application/json");
        });
        Routes().Get(".*/deleteMessage/.*",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         if (holdDeletes_) server_->Hold();
                         // Read after the hold, so the flag counts as it stands when the server is
                         // released. The body is the same for a failed delete, which leaves the
                         // 404 as the sign of failure.
                         if (failDeletes_) res.status = 404;
                         res.set_content(req.path, "text/plain");
                     });
    }
    MessageBoxLayer* OpenMailbox(const std::string& mail) {
        mail_ = mail;
        MessageBoxLayer* mailbox = Open(MessageBoxLayer::create());
        RunUntilIdle();
        return mailbox;
    }
    // Returns void because ASSERT_NE needs that. A failed assertion leaves this helper but not the
    // calling test, which goes on with its next line.
    void Receive(unsigned row) {
        auto* button = Find<engine::MenuItem>(MessageBoxTableViewCell::ReceiveButtonName(row));
        ASSERT_NE(button, nullptr);
        TapNode(button);
    }
    std::vector<std::string> Deletes() const {
        std::vector<std::string> deletes;
        for (const std::string& target : Targets())
            if (target.find("/deleteMessage/") != std::string::npos) deletes.push_back(target);
        return deletes;
    }
    // Reads the file itself, so a setting that is changed in memory but not yet written does not
    // show up.
    std::string StoredSettings() { return ReadFile(DataPath("settings.json")); }

    std::string mail_;
    bool holdDeletes_ = false;
    bool failDeletes_ = false;
};

TEST_F(MessageBoxScreenTest, ThreeLivesFromALifeGiftAreCreditedOnceTheDeleteIsConfirmed) {
    LifeSystem::Instance()->SubLifeCnt();
    LifeSystem::Instance()->SubLifeCnt();  // 3 lives
    // Kept to be compared byte for byte after the gift has been credited.
    const std::string saveFile = ReadFile(DataPath("gameData.dat"));
    OpenMailbox(Mail({Gift("a1", "item.life", 3, "草莓"), Gift("b2", "item.coin", 500)}));
    EXPECT_EQ(Targets().front(), kMessagesPath);
    Json::Value mailbox = UiEntry("MessageBoxLayer");
    EXPECT_EQ(mailbox["rowCount"].asInt(), 2);
    EXPECT_EQ(mailbox["labels"]["autoDeleteLabel"].asString(), "自动删除。");
    EXPECT_EQ(mailbox["rows"][0]["labels"]["title"].asString(), "草莓");
    EXPECT_EQ(mailbox["rows"][0]["labels"]["text"].asString(), "送给你");

    holdDeletes_ = true;
    Receive(0);
    RunUntil([this] { return server_->HeldCount() == 1; });
    EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), 3);  // nothing before the server confirms
    server_->Release();
    RunUntilIdle();
    EXPECT_EQ(Deletes(), std::vector<std::string>{"/GamePlatform/messages/api/deleteMessage/a1/"});
    // 3 + 3 = 6, which is more than the player had before the two lives were taken, so the gift is
    // not cut back to that number.
    EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), 6);
    // The lives are stored as JSON text inside a string of the settings file, so their quotes
    // appear there with a backslash before them, and the search text has to include it.
    EXPECT_NE(StoredSettings().find("\\\"lifeCnt\\\" : 6"), std::string::npos);  // flushed
    EXPECT_EQ(ReadFile(DataPath("gameData.dat")), saveFile);  // lives are not in the save file
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"已收到礼物。"});
    EXPECT_FALSE(MsgBox::GetOpenBoxes().back()->IsDarkLayer());
    AnswerBox(MSGBOX_BUTTON_OK);
    // Just the received row loses its button; the other gift can still be claimed.
    EXPECT_FALSE(UiEntry("MessageBoxLayer")["rows"][0]["buttons"]["receive0"]["enabled"].asBool());
    EXPECT_TRUE(UiEntry("MessageBoxLayer")["rows"][1]["buttons"]["receive1"]["enabled"].asBool());
}

TEST_F(MessageBoxScreenTest, CoinsAndGemsAreWrittenToTheSaveFileAtOnce) {
    OpenMailbox(Mail({Gift("c1", "item.coin", 500), Gift("t1", "item.topaz", 7)}));
    const long long coins = Data()->GetCoin(), gems = Data()->GetTopaz();
    Receive(0);
    RunUntilIdle();
    AnswerBox(MSGBOX_BUTTON_OK);
    Receive(1);
    RunUntilIdle();
    // The box for the gems is still open at this point, so both amounts must have been written by
    // the receive itself and not by closing its box.
    Restart();
    EXPECT_EQ(Data()->GetCoin(), coins + 500);
    EXPECT_EQ(Data()->GetTopaz(), gems + 7);
}

TEST_F(MessageBoxScreenTest, AnUnknownSkuIsDeletedAndCreditsNothing) {
    OpenMailbox(Mail({Gift("x1", "item.unicorn", 9)}));
    const long long coins = Data()->GetCoin(), gems = Data()->GetTopaz();
    const int lives = LifeSystem::Instance()->GetLifeCnt();
    Receive(0);
    RunUntilIdle();
    // The message is removed and the usual box is shown even though nothing can be credited, so an
    // unknown gift does not stay in the mailbox.
    EXPECT_EQ(Deletes().size(), 1u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"已收到礼物。"});
    EXPECT_EQ(Data()->GetCoin(), coins);
    EXPECT_EQ(Data()->GetTopaz(), gems);
    EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), lives);
}

TEST_F(MessageBoxScreenTest, ASecondPressWhileTheFirstWaitsAndAFailedDeleteCreditNothing) {
    OpenMailbox(Mail({Gift("a1", "item.coin", 100), Gift("a2", "item.coin", 200)}));
    const long long coins = Data()->GetCoin();
    holdDeletes_ = true;
    failDeletes_ = true;
    Receive(0);
    RunUntil([this] { return server_->HeldCount() == 1; });
    Receive(1);  // ignored: one receive at a time
    Receive(0);
    server_->Release();
    RunUntilIdle();
    EXPECT_EQ(Deletes().size(), 1u);
    EXPECT_EQ(Data()->GetCoin(), coins);
    EXPECT_TRUE(BoxTexts().empty());
    // The failed one stays pending: nothing more is sent until the mailbox opens again.
    failDeletes_ = holdDeletes_ = false;
    // Row 1 has not been sent yet and the server would now accept it, but the failed row 0 still
    // blocks it: the lock belongs to the whole mailbox, not to a row.
    Receive(1);
    RunUntilIdle();
    EXPECT_EQ(Deletes().size(), 1u);
    EXPECT_EQ(Data()->GetCoin(), coins);
}

TEST_F(MessageBoxScreenTest, AnEmptyMailboxOrABodyThatIsNoObjectSaysNoGift) {
    // An empty list, an array and an empty body must all end in the same notice. The array is the
    // delicate one: jsoncpp does not allow a lookup by name on it, so the type has to be checked
    // before "messages" is read.
    for (const std::string& body :
         {std::string("{\"maxPages\": 0, \"messages\": []}"), std::string("[]"), std::string("")}) {
        MessageBoxLayer* mailbox = OpenMailbox(body);
        Json::Value entry = UiEntry("MessageBoxLayer");
        EXPECT_EQ(entry["labels"]["noGiftLabel"].asString(), "未收到礼物。") << body;
        EXPECT_FALSE(entry.isMember("rowCount")) << body;
        EXPECT_FALSE(entry["labels"].isMember("connectingLabel")) << body;
        mailbox->removeFromParent();
        frames(1);
    }
}

TEST_F(MessageBoxScreenTest, OfflineShowsTheOfflineNoticeOnly) {
    online_ = false;
    OpenMailbox(Mail({Gift("a1", "item.coin", 100)}));
    Json::Value entry = UiEntry("MessageBoxLayer");
    EXPECT_EQ(entry["labels"]["offlineLabel"].asString(),
              "无法连接到网络\n\n\n请检查你的网络连接\n是否正常");
    // A gift was ready on the server, so zero requests shows that the screen did not even ask.
    EXPECT_EQ(server_->RequestCount(), 0u);
}

TEST_F(MessageBoxScreenTest, ClosingGivesTheScreensBelowTheirButtonsBackAndEmptiesTheList) {
    // Has to be in the scene before the mailbox opens, or it would not be locked and unlocking it
    // would prove nothing.
    auto* below = engine::MenuItem::create();
    screen_->addChild(engine::Menu::create(below));
    OpenMailbox(Mail({Gift("a1", "item.coin", 100)}));
    EXPECT_FALSE(below->isEnabled());
    EXPECT_EQ(Platform()->GetMessageBox()->GetMessages().size(), 1u);
    TapNode(Find("messageBoxClose"));
    frames(1);
    EXPECT_TRUE(below->isEnabled());
    EXPECT_TRUE(Platform()->GetMessageBox()->GetMessages().empty());
}

TEST_F(MessageBoxScreenTest, ServerCountsAreCheckedAgainstTheLimits) {
    GameData* data = Data();
    struct Case {
        const char* sku;
        long long balance, count, credited;
    };
    const long long maxGems = GameData::kMaxBalance;  // the most a balance holds
    // A negative count credits nothing. A count that goes past the limit is cut to the room left:
    // 10 of 500 coins, 4 of 10 lives (1000 to 1004), 3 of 7 gems. A balance already 5 above the
    // coin limit gets nothing and is not lowered to it.
    for (const Case& c :
         {Case{"item.coin", 1000, -500, 0}, Case{"item.coin", QuestManager::kMaxCoin - 10, 500, 10},
          Case{"item.coin", QuestManager::kMaxCoin + 5, 500, 0}, Case{"item.life", 1000, 10, 4},
          Case{"item.life", 3, -2, 0}, Case{"item.topaz", maxGems - 3, 7, 3},
          Case{"item.topaz", 5, 7, 7}}) {
        const std::string sku = c.sku;
        if (sku == "item.coin") data->SetCoin(c.balance);
        if (sku == "item.topaz") data->SetTopaz(c.balance);
        if (sku == "item.life") LifeSystem::Instance()->SetLifeCnt(static_cast<int>(c.balance));
        EXPECT_EQ(GiftCredit::Credit(sku, c.count), c.credited) << sku << " " << c.count;
        const long long after = sku == "item.coin"    ? data->GetCoin()
                                : sku == "item.topaz" ? data->GetTopaz()
                                                      : LifeSystem::Instance()->GetLifeCnt();
        // Checks the returned amount against the real change, so Credit cannot report more or less
        // than it added.
        EXPECT_EQ(after, c.balance + c.credited) << sku << " " << c.count;
    }
}

TEST_F(MessageBoxScreenTest, TheDateIsTheLocalDayOfItsMilliseconds) {
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ before the next conversion.
    tzset();
    std::string text;
    ASSERT_TRUE(MessageBoxTableViewCell::DateText(1767225600000LL, &text));
    EXPECT_EQ(text, "2026/01/01");
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // One millisecond before midnight UTC is still 2025/12/31 there, while Shanghai, eight hours
    // ahead, is already in the new year. A date made in UTC would fail here.
    ASSERT_TRUE(MessageBoxTableViewCell::DateText(1767225600000LL - 1, &text));
    EXPECT_EQ(text, "2026/01/01");  // 07:59:59 there
    // The farthest date a server can send still converts (to a year of nine digits).
    EXPECT_TRUE(MessageBoxTableViewCell::DateText(std::numeric_limits<long long>::max(), &text));
    // The time zone belongs to the whole process and would carry over into later tests, so TZ is
    // removed and read again.
    unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace social_test
