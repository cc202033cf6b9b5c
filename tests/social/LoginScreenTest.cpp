/*
 * Types names into the nickname screen, presses its create button and follows what happens to the
 * request, the gems and the screen. The server route sends an accepted name back as its answer,
 * calls one fixed name a duplicate, and can be told to fail or to wait. The setup adds a button
 * beneath, sets the gems and then opens the screen, so there is something to lock and enough to
 * pay for one name. Results are read from the request log, the open boxes, the balance and the
 * stored nickname.
 */
#include <string>

#include "Data/GameDataFile.h"
#include "Scenes/Login/LoginLayer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "social/SocialFixture.h"

namespace social_test {
namespace {

class LoginScreenTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        Routes().Get(".*/updateUserWithNickname/.*",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         if (hold_) server_->Hold();
                         if (fail_) res.status = 500;
                         // The name, after the uuid, as the server decodes it (req.path is
                         // decoded already; the test checks the raw segment separately).
                         const std::string after = std::string(kUuid) + "/";
                         // Takes everything after the uuid up to the end, so a name that itself
                         // contains a slash stays in one piece: "<uuid>/小/明/" yields "小/明/", and
                         // the next line drops the closing slash.
                         std::string name = req.path.substr(req.path.find(after) + after.size());
                         name.pop_back();  // the final "/"
                         res.set_content(name == "小明" ? "DuplicateNickname" : name, "text/plain");
                     });
        // Added before the screen opens, so that it is among the buttons the screen locks.
        below_ = engine::MenuItem::create();
        screen_->addChild(engine::Menu::create(below_));
        Data()->SetTopaz(140);
        login_ = Open(LoginLayer::create());
    }
    // Types `name` into the box and presses the keyboard's done key, then the create button.
    void Create(const std::string& name) {
        Type(name);
        TapNode(login_->GetCreateButton());
        RunUntilIdle();
    }
    void Type(const std::string& name) {
        engine::EditBox* box = login_->GetEditBox();
        box->beginEditing();
        box->replaceText(name);
        // The button's state follows this step: after it, an empty box leaves the button off and a
        // filled one turns it on.
        box->submitText();
        frames(1);
    }
    std::vector<std::string> Updates() const {
        std::vector<std::string> updates;
        for (const std::string& target : Targets())
            if (target.find("/updateUserWithNickname/") != std::string::npos)
                updates.push_back(target);
        return updates;
    }

    LoginLayer* login_ = nullptr;
    engine::MenuItem* below_ = nullptr;
    bool hold_ = false;
    bool fail_ = false;
};

TEST_F(LoginScreenTest, TheCreateButtonWaitsForTextAndTheDoneKey) {
    EXPECT_FALSE(login_->GetCreateButton()->isEnabled());
    EXPECT_FALSE(below_->isEnabled());  // the screens below are locked
    Json::Value entry = UiEntry("LoginLayer");
    EXPECT_FALSE(entry["buttons"]["btnCreate"]["enabled"].asBool());
    EXPECT_TRUE(entry["buttons"]["loginClose"]["enabled"].asBool());
    Type("");
    EXPECT_FALSE(login_->GetCreateButton()->isEnabled());
    Type("熊猫");
    EXPECT_TRUE(login_->GetCreateButton()->isEnabled());
    EXPECT_EQ(login_->GetEditBox()->getPlaceHolder(), "昵称:");
    EXPECT_EQ(login_->GetEditBox()->getMaxLength(), 12);
}

TEST_F(LoginScreenTest, NamesRefusedHereSendNothing) {
    Type("x");  // the button is on now; an emptied box is still checked
    login_->GetEditBox()->setText("");
    // setText changes the box without the done key, so the button is still on and the press itself
    // has to find the name empty.
    TapNode(login_->GetCreateButton());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"你必须输入至少1个字符。"});
    EXPECT_EQ(MsgBox::GetOpenBoxes().back()->GetTag(), LoginLayer::kRefusedBoxTag);
    AnswerBox(MSGBOX_BUTTON_OK);
    Create("a b");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"不能使用空格"});
    AnswerBox(MSGBOX_BUTTON_OK);
    EXPECT_TRUE(Updates().empty());
    // The screen stays for another try, still over the locked screens below.
    EXPECT_FALSE(UiEntry("LoginLayer").isNull());
    EXPECT_FALSE(below_->isEnabled());
}

TEST_F(LoginScreenTest, AnAcceptedNameOf12CharactersWithASlashCosts100GemsAndClosesTheScreen) {
    // The four Chinese characters take three bytes each, so the name is 20 bytes long; the limit
    // of 12 counts characters.
    const std::string name = "小/明a?b#c%d熊猫";  // 12 characters
    Create(name);
    ASSERT_EQ(Updates().size(), 1u);
    // The slash, "?", "#" and "%" have to be escaped. Sent raw, they would split the path, start a
    // query or a fragment, or read as the start of an escape.
    EXPECT_EQ(Updates()[0], std::string("/GamePlatform/users/api/updateUserWithNickname/") + kUuid +
                                "/%E5%B0%8F%2F%E6%98%8Ea%3Fb%23c%25d%E7%86%8A%E7%8C%AB/");
    EXPECT_EQ(Platform()->GetUser()->GetNickname(), name);
    EXPECT_EQ(Data()->GetTopaz(), 40);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"昵称已经成功创建。"});
    EXPECT_EQ(MsgBox::GetOpenBoxes().back()->GetTag(), LoginLayer::kAcceptedBoxTag);
    // No main menu (a rename over a paused game): the screen just closes after the box.
    AnswerBox(MSGBOX_BUTTON_OK);
    EXPECT_TRUE(UiEntry("LoginLayer").isNull());
    EXPECT_TRUE(below_->isEnabled());
    Restart();
    EXPECT_EQ(Data()->GetTopaz(), 40);  // the gems were written with the name
}

TEST_F(LoginScreenTest, WithFewerThan100GemsTheShortGemsBoxShowsAndNothingIsSent) {
    Data()->SetTopaz(40);
    Create("熊猫");
    // The box names the missing part of the price: 100 - 40 = 60.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"还需要60个钻石。\n 是否购买？"});
    EXPECT_EQ(MsgBox::GetOpenBoxes().back()->GetTag(), LoginLayer::kShortOfGemsBoxTag);
    AnswerBox(MSGBOX_BUTTON_YES);
    EXPECT_TRUE(Updates().empty());
    EXPECT_EQ(Data()->GetTopaz(), 40);
    EXPECT_TRUE(Platform()->GetUser()->GetNickname().empty());
}

TEST_F(LoginScreenTest, ATakenNameOrAFailedAnswerChangesNothing) {
    Create("小明");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"此昵称已经存在！"});
    AnswerBox(MSGBOX_BUTTON_OK);
    // The route sends the name back even with status 500, so the screen has to judge by the status
    // and not by the text.
    fail_ = true;
    Create("熊猫");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"网络出错！\n 请检查"});
    EXPECT_EQ(MsgBox::GetOpenBoxes().back()->GetTag(), LoginLayer::kNetworkErrorBoxTag);
    AnswerBox(MSGBOX_BUTTON_OK);
    // The price is taken before a name is sent, so 140 after two failed tries means that both
    // payments of 100 were given back.
    EXPECT_EQ(Data()->GetTopaz(), 140);
    EXPECT_TRUE(Platform()->GetUser()->GetNickname().empty());
    EXPECT_FALSE(UiEntry("LoginLayer").isNull());
}

TEST_F(LoginScreenTest, ASecondPressWhileTheNameIsOnItsWayIsIgnored) {
    hold_ = true;
    Type("熊猫");
    TapNode(login_->GetCreateButton());
    RunUntil([this] { return server_->HeldCount() == 1; });
    // Paid before the name went, and written: a process ended now has charged for it.
    EXPECT_EQ(Data()->GetTopaz(), 40);
    // Loaded into a separate object, so the balance comes from the file and not from the running
    // game's memory.
    GameDataFile onDisk("gameData.dat");
    ASSERT_TRUE(onDisk.Load());
    EXPECT_EQ(onDisk.GetGameData()->GetTopaz(), 40);
    TapNode(login_->GetCreateButton());
    // Cleared before the release, so a second request arriving from here on would be answered and
    // counted below instead of waiting.
    hold_ = false;
    server_->Release();
    RunUntilIdle();
    EXPECT_EQ(Updates().size(), 1u);
    EXPECT_EQ(Data()->GetTopaz(), 40);
}

TEST_F(LoginScreenTest, CloseRemovesTheBackdropAndUnlocksTheScreensBelow) {
    EXPECT_NE(Find("loginBackdrop"), nullptr);
    TapNode(Find("loginClose"));
    EXPECT_TRUE(UiEntry("LoginLayer").isNull());
    // The backdrop is looked up by its own name, because the missing LoginLayer entry does not
    // prove that it went too.
    EXPECT_EQ(Find("loginBackdrop"), nullptr);
    EXPECT_TRUE(below_->isEnabled());
}

}  // namespace
}  // namespace social_test
