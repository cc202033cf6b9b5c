/*
 * Checks the gauges that the object factory builds from a background and a bar picture: where each
 * direction starts its fill, how a timed fill runs and stops, and how the bar's picture is
 * changed. Percentages go in at the gauge and are checked at its progress timer, as the rectangle
 * that is filled. The fixture loads the sprite sheet first, because the pictures are looked up by
 * frame name. Time is counted in frames, 60 to the second.
 */
#include "Framework/UI/GameObjectFactory.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

class GaugeTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Images/Play/play.plist");
    }
    Gauge* Make(GaugeDirection direction) {
        GameObjectFactory factory;
        return factory.CreateGauge(0, engine::Sprite::createWithSpriteFrameName("lv_gauge_bg.png"),
                                   engine::Sprite::createWithSpriteFrameName("lv_gauge_bar02.png"),
                                   direction);
    }
};

// The filled part of a 1 x 1 bar at 50 percent: where each direction starts its fill.
struct HalfFill {
    GaugeDirection direction;
    float x, y, width, height;  // in fractions of the bar
};
const HalfFill kHalfFills[] = {
    {GAUGE_RIGHT_TO_LEFT, 0.5f, 0, 0.5f, 1},      {GAUGE_LEFT_TO_RIGHT, 0, 0, 0.5f, 1},
    {GAUGE_BOTTOM_TO_TOP, 0, 0, 1, 0.5f},         {GAUGE_TOP_TO_BOTTOM, 0, 0.5f, 1, 0.5f},
    {GAUGE_CENTER_HORIZONTAL, 0.25f, 0, 0.5f, 1}, {GAUGE_CENTER_VERTICAL, 0, 0.25f, 1, 0.5f},
};

TEST_F(GaugeTest, EveryDirectionIsEmptyAtZeroFullAtAHundredAndStartsAtItsEdge) {
    for (const HalfFill& c : kHalfFills) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Gauge* gauge = Make(c.direction);
        ASSERT_NE(gauge, nullptr);
        // The background first, the bar above it.
        ASSERT_EQ(gauge->getChildrenCount(), 2u);
        EXPECT_EQ(gauge->getChildren()[0], gauge->GetBackgroundSprite());
        EXPECT_EQ(gauge->getChildren()[1], gauge->GetProgressTimer());
        engine::ProgressTimer* bar = gauge->GetProgressTimer();
        EXPECT_EQ(bar->getType(), engine::ProgressTimerType::Bar);
        const engine::Size size = bar->getContentSize();
        // A bar without a size would let the comparisons below pass with nothing drawn.
        ASSERT_GT(size.width, 0);

        gauge->SetPercentage(0);
        engine::Rect empty = bar->getFilledRect();
        // Compares the area, so it does not matter which side shrinks to zero in a given
        // direction.
        EXPECT_EQ(empty.size.width * empty.size.height, 0);
        gauge->SetPercentage(100);
        engine::Rect full = bar->getFilledRect();
        EXPECT_FLOAT_EQ(full.size.width, size.width);
        EXPECT_FLOAT_EQ(full.size.height, size.height);
        gauge->SetPercentage(50);
        engine::Rect half = bar->getFilledRect();
        EXPECT_NEAR(half.origin.x, c.x * size.width, 0.01);
        EXPECT_NEAR(half.origin.y, c.y * size.height, 0.01);
        EXPECT_NEAR(half.size.width, c.width * size.width, 0.01);
        EXPECT_NEAR(half.size.height, c.height * size.height, 0.01);
    }
}

TEST_F(GaugeTest, RestartFillsFromEmptyOverTheDurationAndStopHoldsIt) {
    Gauge* gauge = Make(GAUGE_TOP_TO_BOTTOM);
    RunScene(gauge);
    gauge->SetPercentage(80);
    gauge->Restart(17, 100);
    EXPECT_TRUE(gauge->IsFilling());
    frames(1);
    EXPECT_LT(gauge->GetPercentage(), 1);  // from empty, not from 80
    // 17 * 60 / 2 - 1 = 509 frames, and with the one above 510, which is half of the 1020 that 17
    // seconds take.
    frames(17 * 60 / 2 - 1);               // 8.5 s
    EXPECT_NEAR(gauge->GetPercentage(), 50, 0.5);
    frames(17 * 60 / 2);  // 17 s
    EXPECT_FLOAT_EQ(gauge->GetPercentage(), 100);
    EXPECT_FALSE(gauge->IsFilling());

    gauge->Restart(10, 100);
    frames(300);  // 5 s
    gauge->Stop();
    float held = gauge->GetPercentage();
    EXPECT_NEAR(held, 50, 0.5);
    // Two more seconds would add 20 percent to a 10 second fill that was still running.
    frames(120);
    EXPECT_FLOAT_EQ(gauge->GetPercentage(), held);
    EXPECT_FALSE(gauge->IsFilling());
}

TEST_F(GaugeTest, ChangedFrontSpriteShowsAnotherFrame) {
    Gauge* gauge = Make(GAUGE_BOTTOM_TO_TOP);
    // The background's frame serves as the other picture, since it is in the loaded sheet and is
    // not the one Make() gives the bar.
    engine::SpriteFrame* other =
        engine::SpriteFrameCache::getInstance()->findSpriteFrame("lv_gauge_bg.png");
    gauge->ChangedFrontSprite("lv_gauge_bg.png");
    EXPECT_EQ(gauge->GetProgressTimer()->getSprite()->getSpriteFrame(), other);
    gauge->ChangedFrontSprite("no_such_frame.png");  // logged; the picture stays
    EXPECT_EQ(gauge->GetProgressTimer()->getSprite()->getSpriteFrame(), other);
}

}  // namespace
}  // namespace framework_test
