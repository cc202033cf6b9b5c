// The terms-of-use pop-up, opened directly over a screen (the options screen opens it in the
// game): each answer of the player and of the host's view.
#include <string>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/UI/MsgBox.h"
#include "Scenes/Intro/ProducerLogoLayer.h"
#include "Scenes/LicenseAgreement/LicenseAgreementLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "startup/StartupFixture.h"

namespace startup_test {
namespace {

// Runs the terms-of-use pop-up against a scripted host. A test sets the stored acceptance and the
// host's answers, puts the pop-up on a plain screen with Open, taps its buttons through Press and
// answers message boxes through AnswerBox. The outcome is then read from the recorded host calls,
// the game data, the saved files, the game state and the scene tree. The host's answers come from
// fields of StartupTest, so they have to be set before the step that makes the host use them.
class LicenseAgreementTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        GameManager::Instance()->Init();
        // A known starting state lets the tests tell a restart, which ends in ProducerLogoState,
        // from a plain close, which leaves MainMenuState.
        GameManager::Instance()->SetState(MainMenuState::Instance());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "Images/Equip/equip.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "Images/Leaderboard/leaderboard.plist");
        screen_ = framework_test::TestScreen::create();
        RunScene(screen_);
        frames(1);
    }
    /// A new screen to open the pop-up over, once whatever replaced the last one has gone.
    void FreshScreen() {
        screen_ = framework_test::TestScreen::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen_);
        Director()->replaceScene(scene);
        // Waits at most 120 frames for the new scene to take over; Open can then add to the new
        // screen_.
        RunFor(2, [&] { return Director()->getRunningScene() == scene; });
        frames(1);
    }
    GameData* Data() { return GameManager::Instance()->GetGameDataFile()->GetGameData(); }

    /// Opens the pop-up over the screen, as the options screen does.
    LicenseAgreementLayer* Open(bool acceptedBefore) {
        // Written before the pop-up exists, because this flag decides what it passes to ShowAgree
        // and which buttons it shows.
        Data()->SetReadLicense(acceptedBefore);
        agreement_ = LicenseAgreementLayer::create();
        screen_->addChild(agreement_.get());
        frames(1);
        return agreement_.get();
    }
    engine::MenuItem* Button(int tag) {
        engine::Menu* menu = agreement_->GetMenu();
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    void Press(int tag) {
        engine::MenuItem* button = Button(tag);
        // A failed ASSERT leaves only Press; the calling test carries on with its next line.
        ASSERT_NE(button, nullptr) << tag;
        ASSERT_TRUE(button->isVisible()) << tag;
        TapNode(button);
    }
    /// The open box's tag, or -1.
    static int BoxTag() {
        const std::vector<MsgBox*>& boxes = MsgBox::GetOpenBoxes();
        return boxes.empty() ? -1 : boxes.back()->GetTag();
    }
    static void AnswerBox() {
        // Needs an open box. It hands OK straight to the box's owner, without tapping the box.
        MsgBox* box = MsgBox::GetOpenBoxes().back();
        box->GetOwner()->OnMsgBoxCallback(box, MSGBOX_BUTTON_OK);
    }
    // Looked for in the running scene: a closed pop-up has been released (and a game that quit
    // has no scene left), so the pointer is only compared, never followed.
    bool IsOpen() { return InTree(Director()->getRunningScene()); }
    bool InTree(const engine::Node* node) const {
        if (node == nullptr) return false;
        if (node == agreement_) return true;
        for (const engine::Node* child : node->getChildren())
            if (InTree(child)) return true;
        return false;
    }
    // Read from disk, so a balance changed only in memory does not count as saved.
    std::string SaveFile() { return ReadFile(DataPath("gameData.dat")); }

    // Not owning: the screen lives with its scene, so a test that replaces the scene needs
    // FreshScreen before the next Open.
    framework_test::TestScreen* screen_ = nullptr;
    engine::RefPtr<LicenseAgreementLayer> agreement_;  // kept to look at after it closed
};

TEST_F(LicenseAgreementTest, AcceptingUntickedAsksAgainAndShowsTheTermsOnceMore) {
    Open(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowAgree(false)"}));
    EXPECT_TRUE(Button(LicenseAgreementLayer::kAgreeTag)->isVisible());
    EXPECT_FALSE(Button(LicenseAgreementLayer::kCloseTag)->isVisible());
    Back();  // its buttons are the way out
    EXPECT_EQ(BoxTag(), -1);
    // agreeChecked is still false here, so the tap must be refused and must leave this balance
    // alone.
    const long long coin = Data()->GetCoin();
    Press(LicenseAgreementLayer::kAgreeTag);
    EXPECT_EQ(BoxTag(), 15);
    EXPECT_EQ(std::string(MsgBox::GetOpenBoxes().back()->GetText()), "需要全部接受才行。");
    AnswerBox();
    // Compared only after the box is answered, so this fixes the order of hiding and showing
    // again, not the moment of the hiding.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"ShowAgree(false)", "HideAgree", "ShowAgree(false)"}));
    EXPECT_TRUE(IsOpen());
    EXPECT_FALSE(Data()->GetReadLicense());
    EXPECT_EQ(Data()->GetCoin(), coin);
}

TEST_F(LicenseAgreementTest, AcceptingTickedGivesTheWelcomeBalancesNeverLessSavesAndRestarts) {
    struct Case {
        long long topaz, coin;          // before
        long long wantTopaz, wantCoin;  // after
    };
    // Each balance is raised to its own minimum, 10 topaz and 10000 coin, and never lowered: 3
    // topaz with 12000 coin becomes 10 and 12000.
    for (const Case& c :
         {Case{0, 500, 10, 10000}, Case{37, 250000, 37, 250000}, Case{3, 12000, 10, 12000}}) {
        // The previous round ended in ProducerLogoState; without this reset the state check below
        // could pass with no restart.
        GameManager::Instance()->SetState(MainMenuState::Instance());
        Data()->SetTopaz(c.topaz);
        Data()->SetCoin(c.coin);
        agreeChecked = true;
        Open(false);
        Press(LicenseAgreementLayer::kAgreeTag);
        EXPECT_EQ(Data()->GetTopaz(), c.wantTopaz);
        EXPECT_EQ(Data()->GetCoin(), c.wantCoin);
        EXPECT_TRUE(Data()->GetReadLicense());
        // The search text has to match the save file's spacing around the colon.
        EXPECT_NE(SaveFile().find("\"coin\" : " + std::to_string(c.wantCoin)), std::string::npos)
            << SaveFile();
        EXPECT_EQ(StateName(), "ProducerLogoState");  // the game starts again from the logo
        EXPECT_NE(Shown<ProducerLogoLayer>(), nullptr);
        EXPECT_EQ(BoxTag(), -1);
        // The restart replaced the scene that held screen_, so the next round needs another.
        FreshScreen();
    }
}

TEST_F(LicenseAgreementTest, DecliningSavesEverythingAndQuits) {
    Data()->SetCoin(4321);
    Open(false);
    Press(LicenseAgreementLayer::kDeclineTag);
    frames(1);
    EXPECT_TRUE(Director()->isEnded());
    EXPECT_NE(SaveFile().find("\"coin\" : 4321"), std::string::npos);
    // Quitting writes the settings store as well as the game data; only the presence of the key is
    // checked.
    EXPECT_NE(ReadFile(DataPath("settings.json")).find("\"lifeData\""), std::string::npos);
}

TEST_F(LicenseAgreementTest, AcceptedBeforeItShowsOnlyItsCloseButtonAndJustCloses) {
    agreeChecked = true;
    // Below the 10000 minimum on purpose: with the box ticked too, a welcome balance given by
    // mistake would show.
    Data()->SetCoin(777);
    Open(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowAgree(true)"}));
    EXPECT_FALSE(Button(LicenseAgreementLayer::kAgreeTag)->isVisible());
    EXPECT_FALSE(Button(LicenseAgreementLayer::kDeclineTag)->isVisible());
    Press(LicenseAgreementLayer::kCloseTag);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowAgree(true)", "HideAgree"}));
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Data()->GetCoin(), 777);
    EXPECT_EQ(StateName(), "MainMenuState");
    EXPECT_FALSE(Director()->isEnded());
}

TEST_F(LicenseAgreementTest, AHostThatCannotShowTheTermsQuitsOnlyAPlayerWhoNeverAcceptedThem) {
    agreementViewShows = false;
    // The accepted round goes first because the other one ends the game.
    for (bool accepted : {true, false}) {
        // Different amounts per round, so finding 22 in the save file at the end points to the
        // quitting round.
        Data()->SetCoin(accepted ? 11 : 22);
        Open(accepted);
        EXPECT_EQ(BoxTag(), 18);
        EXPECT_EQ(std::string(MsgBox::GetOpenBoxes().back()->GetText()), "网络出错！\n 请检查");
        AnswerBox();
        frames(2);
        // Can fail only in the accepted round; for the other round the check on isEnded decides.
        EXPECT_FALSE(IsOpen() && accepted) << "accepted before: the pop-up closes";
        EXPECT_EQ(Director()->isEnded(), !accepted);
    }
    EXPECT_NE(SaveFile().find("\"coin\" : 22"), std::string::npos);
}

}  // namespace
}  // namespace startup_test
