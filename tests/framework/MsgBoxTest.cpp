/*
 * Tests modal message boxes over a live screen: how they open, take input away from what lies
 * beneath, report the pressed button and give everything back. Open() builds a box owned by
 * screen_, while Back() goes through the back key, and both kinds end up in the list that Boxes()
 * returns. A tap on a box's button closes it, and for boxes made by Open() the answer lands in
 * screen_->answers as "tag:button". The director is paused while a box is open, so schedules stand
 * still until the last one closes.
 */
#include <json/json.h>

#include <functional>

#include "Data/QuestManager.h"
#include "engine/base/StateDump.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

constexpr const char* kExitText = "你确定要退出吗？";

// A screen on stage with the sheets the box's layout and title use.
class MsgBoxTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "Images/Equip/equip.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Images/Play/play.plist");
        screen_ = TestScreen::create();
        RunScene(screen_);
        // One frame puts the screen on stage before a test opens anything over it.
        frames(1);
    }

    // No addChild() is needed: once Init() returns, the box is open over screen_ and listed in
    // Boxes(). The tag leads the recorded answer, so a box opened with tag 5 and closed by OK
    // gives "5:0".
    MsgBox* Open(MsgBoxType type, int tag, bool dark = true) {
        MsgBox* box = MsgBox::create();
        box->SetTag(tag);
        box->Init(type, "文本", "title", screen_, dark, nullptr);
        return box;
    }
    // The list is empty when no box is open, and front() on an empty vector is undefined, so tests
    // assert the size before they take the first box.
    const std::vector<MsgBox*>& Boxes() { return MsgBox::GetOpenBoxes(); }

    // A plain pointer that holds no reference. The last test takes the screen off its scene and
    // must not use it afterwards.
    TestScreen* screen_ = nullptr;
};

// The second press must leave the first box alone: it neither stacks another one nor closes it.
TEST_F(MsgBoxTest, TwoBackPressesOpenOneExitBoxAndNoLetsTheNextPressOpenANewOne) {
    Back();
    Back();
    ASSERT_EQ(Boxes().size(), 1u);
    MsgBox* first = Boxes().front();
    EXPECT_TRUE(GameLayer::IsExitMsgBox(first));
    EXPECT_EQ(first->GetText(), kExitText);
    EXPECT_EQ(first->GetType(), MSGBOX_YESNO);
    EXPECT_EQ(first->GetOwner(), screen_);
    EXPECT_EQ(first->getParent(), screen_);
    EXPECT_EQ(first->getLocalZOrder(), MsgBox::kZOrder);
    // The flag is true while the exit box is open and false again after the No answer below.
    EXPECT_TRUE(GameManager::Instance()->GetIsKeyBackClicked());
    ASSERT_NE(first->GetMsgText(), nullptr);
    EXPECT_EQ(first->GetMsgText()->getString(), kExitText);
    // A box has all three buttons whatever its type; the type decides which are visible, so the
    // getters can be used on both kinds.
    EXPECT_FALSE(first->GetOkButton()->isVisible());
    EXPECT_TRUE(first->GetYesButton()->isVisible());

    TapNode(first->GetNoButton());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(GameManager::Instance()->GetIsKeyBackClicked());
    EXPECT_FALSE(Director()->isEnded());
    EXPECT_EQ(Silent()->lastCall("playEffect")->name, "Audio/SFX/Common/Icon_btn_select.mp3");

    // A box opened here proves that the No answer left nothing behind that blocks the back key.
    Back();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(GameLayer::IsExitMsgBox(Boxes().front()));
}

// Yes must write both stores before the game ends: the save file gameData.dat and settings.json,
// where the quest levels are kept.
TEST_F(MsgBoxTest, YesOnTheExitBoxSavesAndEndsTheGame) {
    QuestManager::Instance()->SetCurLevel(2);  // in memory only until saved
    Back();
    ASSERT_EQ(Boxes().size(), 1u);
    TapNode(Boxes().front()->GetYesButton());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(ReadFile(DataPath("gameData.dat")).find("\"hash\""), std::string::npos);
    Json::Value settings;
    ASSERT_TRUE(Json::Reader().parse(ReadFile(DataPath("settings.json")), settings));
    EXPECT_EQ(settings[QuestData::GetQuestLevelKey(0)].asInt(), 2);  // the quests were saved
    // The end of the director is checked after one more frame, not straight after the tap.
    frames(1);
    EXPECT_TRUE(Director()->isEnded());
}

// Four nodes cover the cases: an enabled and a disabled menu item, a layer with touch on and one
// with touch off. The box may take, and later give back, only the two that were on. Switching
// everything on at closing would wrongly wake the disabled item and the quiet layer.
TEST_F(MsgBoxTest, ButtonsBehindABoxStayDeadAndExactlyTheEnabledOnesComeBack) {
    int presses = 0;
    // Both items raise the same counter, so a press that reaches either one is noticed. They have
    // no image, so their size is set by hand to give a tap an area to hit.
    auto* live = engine::MenuItem::create([&](engine::Ref*) { ++presses; });
    live->setContentSize(engine::Size(100, 80));
    live->setPosition(100, 950);
    auto* off = engine::MenuItem::create([&](engine::Ref*) { ++presses; });
    off->setContentSize(engine::Size(100, 80));
    off->setPosition(300, 950);
    off->setEnabled(false);
    screen_->addChild(engine::Menu::create(live, off));
    auto* touchLayer = engine::Layer::create();
    touchLayer->setTouchEnabled(true);
    screen_->addChild(touchLayer);
    auto* quietLayer = engine::Layer::create();
    screen_->addChild(quietLayer);

    MsgBox* box = Open(MSGBOX_OK, 5);
    EXPECT_FALSE(live->isEnabled());
    EXPECT_FALSE(touchLayer->isTouchEnabled());
    EXPECT_EQ(box->GetDisabledCount(), 2u);  // the disabled item and the quiet layer are not held
    TapNode(live);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(box->GetOkButton()->isEnabled());  // the box's own button is live
    EXPECT_FALSE(box->GetYesButton()->isVisible());

    TapNode(box->GetOkButton());
    // Tag 5, then 0 for the OK button.
    EXPECT_EQ(screen_->answers, std::vector<std::string>{"5:0"});
    EXPECT_TRUE(live->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(touchLayer->isTouchEnabled());
    EXPECT_FALSE(quietLayer->isTouchEnabled());
    TapNode(live);
    EXPECT_EQ(presses, 1);
}

// Boxes close in reverse order here, and each one returns just what it disabled itself.
TEST_F(MsgBoxTest, StackedBoxesEachRestoreWhatTheyTookAndTheDirectorWaitsForTheLast) {
    auto* item = engine::MenuItem::create();
    item->setContentSize(engine::Size(50, 50));
    screen_->addChild(engine::Menu::create(item));
    EXPECT_FALSE(Director()->isPaused());
    MsgBox* lower = Open(MSGBOX_OK, 1);
    EXPECT_TRUE(Director()->isPaused());
    MsgBox* upper = Open(MSGBOX_YESNO, 2);
    EXPECT_FALSE(lower->GetOkButton()->isEnabled());  // the upper box holds the lower one's
    ASSERT_EQ(Boxes().size(), 2u);

    // The item was already disabled by the lower box when the upper one opened, so the upper box
    // does not hold it. Closing the upper box therefore revives the lower OK button but leaves the
    // item dead.
    TapNode(upper->GetNoButton());
    EXPECT_TRUE(lower->GetOkButton()->isEnabled());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(Director()->isPaused());  // the lower box is still open
    TapNode(lower->GetOkButton());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(Director()->isPaused());
    // Answers come in closing order: box 2 with No, which reports 2, then box 1 with OK, which
    // reports 0.
    EXPECT_EQ(screen_->answers, (std::vector<std::string>{"2:2", "1:0"}));
}

// Closing a box may resume the director only if it was running when the box opened.
TEST_F(MsgBoxTest, ABoxOverAPausedGameLeavesItPaused) {
    Director()->pause();  // the pause pop-up did it
    MsgBox* box = Open(MSGBOX_OK, 3);
    TapNode(box->GetOkButton());
    EXPECT_TRUE(Director()->isPaused());
}

// The schedule ticks once a frame: two frames give 2, five paused frames add nothing, and two more
// after closing give 4. The paused frames are not made up for.
TEST_F(MsgBoxTest, TheDirectorIsPausedWhileABoxIsOpen) {
    int ticks = 0;
    screen_->schedule([&](float) { ++ticks; }, "tick");
    frames(2);
    EXPECT_EQ(ticks, 2);
    MsgBox* box = Open(MSGBOX_OK, 4);
    frames(5);
    EXPECT_EQ(ticks, 2);
    box->Destroy();
    box->Destroy();  // a second call does nothing
    frames(2);
    EXPECT_EQ(ticks, 4);
}

TEST_F(MsgBoxTest, TheDarkLayerIsOptional) {
    // Counts only colour layers with exactly the dark layer's opacity, so another colour layer in
    // the box would not be mistaken for it.
    auto darkLayers = [](MsgBox* box) {
        int n = 0;
        for (engine::Node* child : box->getChildren())
            if (auto* color = dynamic_cast<engine::LayerColor*>(child))
                n += color->getOpacity() == MsgBox::kDarkLayerOpacity;
        return n;
    };
    MsgBox* dark = Open(MSGBOX_OK, 1, true);
    EXPECT_EQ(darkLayers(dark), 1);
    EXPECT_TRUE(dark->IsDarkLayer());
    dark->Destroy();
    MsgBox* clear = Open(MSGBOX_OK, 2, false);
    EXPECT_EQ(darkLayers(clear), 0);
}

TEST_F(MsgBoxTest, TheSecondFormAddsTheSuccessTitle) {
    engine::LogCapture log;
    MsgBox* box = MsgBox::create();
    // The title constant in third place, instead of a string, picks the second overload; the log
    // line checked next tells which one ran.
    box->Init(MSGBOX_OK, "购买成功", MSGBOX_TITLE_SUCCESS, screen_, true, nullptr);
    EXPECT_TRUE(log.contains("------------------ msgbox:init 2"));
    engine::Sprite* title = nullptr;
    // Looks at direct children only and keeps the last sprite found, so the title must come after
    // any other sprite in the box.
    for (engine::Node* child : box->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) title = sprite;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->findSpriteFrame("popup_successtitle.png"));
    EXPECT_FLOAT_EQ(title->getPositionX(), 352);
    EXPECT_FLOAT_EQ(title->getPositionY(), 528 + 175);
    box->Destroy();
    EXPECT_TRUE(log.contains("------------------ msgbox:destroy"));
}

// The dump lists boxes in opening order, and the back key opens the exit box even over another
// box.
TEST_F(MsgBoxTest, TheDumpListsTheOpenBoxesAndTheMusic) {
    GameManager::Instance()->SetCurrentBGM("bgm_mainmenu.mp3");
    Open(MSGBOX_OK, 15);
    Back();  // the exit box over it
    Json::Value dump = engine::StateDump::collect();
    EXPECT_EQ(dump["bgm"].asString(), "bgm_mainmenu.mp3");
    ASSERT_EQ(dump["msgBoxes"].size(), 2u);
    EXPECT_EQ(dump["msgBoxes"][0]["tag"].asInt(), 15);
    EXPECT_EQ(dump["msgBoxes"][0]["text"].asString(), "文本");
    EXPECT_EQ(dump["msgBoxes"][1]["tag"].asInt(), GameLayer::kExitMsgBoxTag);
    EXPECT_EQ(dump["msgBoxes"][1]["text"].asString(), kExitText);
}

// The item hangs on the scene and not on screen_, so it outlives the screen and can still be
// checked. The box is never closed by a button or Destroy(): leaving with its screen must be
// enough to enable the item, empty the list and resume the director.
TEST_F(MsgBoxTest, ABoxWhoseScreenGoesGivesTheButtonsBack) {
    auto* item = engine::MenuItem::create();
    engine::Scene* scene = Director()->getRunningScene();
    scene->addChild(engine::Menu::create(item));
    Open(MSGBOX_OK, 1);
    EXPECT_FALSE(item->isEnabled());
    screen_->removeFromParent();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Director()->isPaused());
}

}  // namespace
}  // namespace framework_test
