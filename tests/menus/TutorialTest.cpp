// The tutorial: the intro with only its close button, the seven steps and the way between them,
// and what its close button does on the equip screen and elsewhere.
#include "Framework/LayoutAnimationObject.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "menus/MenusFixture.h"

namespace menus_test {
namespace {

class TutorialTest : public MenusTest {
protected:
    /// The equip screen's tutorial button (not a first start), then the tutorial.
    TutorialLayer* OpenTutorial() {
        StartMenu(false);
        Press("tutorial");
        return Live<TutorialLayer>();
    }
    bool Shown(const char* name) { return Find(name) != nullptr; }
    /// Runs frames until the intro or the running transition has ended (at most 3 s).
    void Settle(TutorialLayer* tutorial) {
        for (int i = 0; i < 180 && !StepShown(tutorial); ++i)
            frames(1);
    }
    bool StepShown(TutorialLayer* tutorial) {
        LayoutAnimationObject* step = tutorial->GetStepObject(tutorial->GetStep());
        return step != nullptr && step->isVisible();
    }
    std::string Running(LayoutAnimationObject* object) {
        return object->GetAnimationManager()->getRunningTimelineName();
    }
};

TEST_F(TutorialTest, TheIntroShowsOnlyTheCloseButtonThenTheFirstStepPlays) {
    TutorialLayer* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(busy_);  // the equip screen showed the busy indicator; the tutorial hides it
    EXPECT_TRUE(Shown("menuItemClose"));
    EXPECT_FALSE(Shown("menuItemPrev"));
    EXPECT_FALSE(Shown("menuItemNext"));
    EXPECT_EQ(Label("tutorialCnt"), "");
    ASSERT_NE(tutorial->GetIntroObject(), nullptr);
    EXPECT_TRUE(tutorial->GetIntroObject()->isVisible());
    EXPECT_EQ(Running(tutorial->GetIntroObject()), TutorialLayer::kIntroTimeline);
    EXPECT_FALSE(Pressable("menu_play"));  // the equip screen is held below

    Settle(tutorial);
    EXPECT_FALSE(tutorial->GetIntroObject()->isVisible());
    EXPECT_EQ(Label("tutorialCnt"), "01/07");
    EXPECT_TRUE(Shown("menuItemNext"));
    EXPECT_FALSE(Shown("menuItemPrev"));
    EXPECT_EQ(Running(tutorial->GetStepObject(0)), "tutorial01");
    frames(300);  // a step loops its timeline
    EXPECT_EQ(Running(tutorial->GetStepObject(0)), "tutorial01");
}

TEST_F(TutorialTest, NextAndPreviousWalkTheStepsThroughTheirTransitions) {
    TutorialLayer* tutorial = OpenTutorial();
    ASSERT_NE(tutorial, nullptr);
    Settle(tutorial);
    for (int step = 1; step < TutorialLayer::kStepCount; ++step) {
        Press("menuItemNext");
        EXPECT_FALSE(tutorial->IsFirstRun());
        EXPECT_EQ(tutorial->GetStep(), step);
        EXPECT_FALSE(StepShown(tutorial));  // its transition plays first
        Settle(tutorial);
        EXPECT_EQ(Label("tutorialCnt"), (step < 9 ? "0" : "") + std::to_string(step + 1) + "/07");
        EXPECT_EQ(Running(tutorial->GetStepObject(step)), TutorialLayer::StepTimeline(step));
        EXPECT_FALSE(tutorial->GetStepObject(step - 1)->isVisible());
        EXPECT_TRUE(Shown("menuItemPrev"));
        EXPECT_EQ(Shown("menuItemNext"), step < TutorialLayer::kStepCount - 1);
    }
    EXPECT_EQ(Label("tutorialCnt"), "07/07");
    tutorial->NextAni(TutorialLayer::kForward);  // past the last step: nothing
    EXPECT_EQ(tutorial->GetStep(), 6);
    EXPECT_TRUE(StepShown(tutorial));

    Press("menuItemPrev");
    EXPECT_EQ(tutorial->GetStep(), 5);
    Settle(tutorial);
    EXPECT_EQ(Label("tutorialCnt"), "06/07");
    EXPECT_TRUE(Shown("menuItemNext"));
    while (tutorial->GetStep() > 0) {
        Press("menuItemPrev");
        Settle(tutorial);
    }
    EXPECT_EQ(Label("tutorialCnt"), "01/07");
    EXPECT_FALSE(Shown("menuItemPrev"));
    tutorial->NextAni(TutorialLayer::kBack);  // before the first step: nothing
    EXPECT_EQ(tutorial->GetStep(), 0);
}

TEST_F(TutorialTest, ClosedFromItsButtonItGoesAndTheEquipScreenIsBack) {
    TutorialTest::OpenTutorial();
    Settle(Live<TutorialLayer>());
    Press("menuItemClose");
    frames(1);
    EXPECT_EQ(Live<TutorialLayer>(), nullptr);
    EXPECT_TRUE(Pressable("menu_play"));
    EXPECT_TRUE(Pressable("tutorial"));
    EXPECT_EQ(GameManager::Instance()->GetGameState(), MainMenuState::Instance());
    EXPECT_EQ(Lives(), 5);
}

// Anywhere but on the equip screen the close button only removes the tutorial.
TEST_F(TutorialTest, OverAnotherScreenItOnlyCloses) {
    StartMenu(true);  // a first start: the flag stays, no game starts
    TutorialLayer* tutorial = TutorialLayer::create();
    menu_->addChild(tutorial);
    frames(1);
    Press("menuItemClose");
    frames(1);
    EXPECT_EQ(Live<TutorialLayer>(), nullptr);
    EXPECT_TRUE(Data()->IsFirstInstall());
    EXPECT_EQ(GameManager::Instance()->GetGameState(), MainMenuState::Instance());
    EXPECT_TRUE(menu_->IsMenuEnabled());
}

}  // namespace
}  // namespace menus_test
