#include "engine/scene/Sprite.h"
#include "hub/HubFixture.h"

namespace hub_test {
namespace {

using LifeBarTest = HubTest;

int VisibleIcons(LifeSystemLayer* bar) {
    int shown = 0;
    for (int i = 0; i < LifeSystemLayer::kIconCount; ++i)
        shown += bar->GetLifeIcon(i)->isVisible() ? 1 : 0;
    return shown;
}

// What the bar shows for a life count: the countdown while lives regenerate, "max" at five,
// "+N" above; the per-frame step runs only while four or fewer are left.
TEST_F(LifeBarTest, TheLabelTheIconsAndTheStepFollowTheCount) {
    const struct {
        int lives;
        const char* label;
        int icons;
        bool ticking;
    } cases[] = {
        {3, "04:50", 3, true},
        {5, "max", 5, false},
        {7, "+2", 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        LifeSystem::Instance()->Init();
        if (c.lives < LifeSystem::kFullLifeCnt) {
            while (Lives() > c.lives)
                LifeSystem::Instance()->SubLifeCnt();
        } else {
            LifeSystem::Instance()->AddLifeCnt(c.lives - Lives());
        }
        StartMenu();
        // The frame after this one shows the bar ten seconds after the lives were taken.
        engine::Clock::advance(10 - 2.0 / 60);
        frames(1);
        ASSERT_NE(LifeBar(), nullptr);
        EXPECT_EQ(Label("life_label"), c.label);
        EXPECT_EQ(VisibleIcons(LifeBar()), c.icons);
        EXPECT_EQ(LifeBar()->IsTicking(), c.ticking);
        EXPECT_EQ(Lives(), c.lives);
    }
}

TEST_F(LifeBarTest, ReachingFiveStopsTheStepAndShowsMax) {
    LifeSystem::Instance()->SubLifeCnt();  // four left: one regenerates in 300 s
    StartMenu();
    ASSERT_TRUE(LifeBar()->IsTicking());
    EXPECT_EQ(Label("life_label"), "04:59");  // a frame has gone
    engine::Clock::advance(300);
    frames(1);
    EXPECT_EQ(Lives(), 5);
    EXPECT_FALSE(LifeBar()->IsTicking());
    EXPECT_EQ(Label("life_label"), "max");
    EXPECT_EQ(VisibleIcons(LifeBar()), 5);
}

TEST_F(LifeBarTest, TheLivesShopButtonOpensTheShopOverTheMainMenu) {
    StartMenu();
    Press("lifeMoneyShop");
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(Shop()->getParent(), menu_);
    EXPECT_EQ(Shop()->getLocalZOrder(), LifeSystemLayer::kShopZOrder);
    EXPECT_EQ(Shop()->getTag(), LifeSystemLayer::kShopTag);
    EXPECT_EQ(Shop()->GetTab(), 2);
}

}  // namespace
}  // namespace hub_test
