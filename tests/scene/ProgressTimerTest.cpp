#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/RecordingRenderer.h"
#include "support/ResourceFixtures.h"

using namespace engine;
using testing_support::blankTexture;
using testing_support::RecordingRenderer;

namespace {

class ProgressTimerTest : public testing_support::ResourceTest {
protected:
    // A 40 x 20 bar whose content origin lies at the world origin.
    ProgressTimer* makeBar(const Vec2& midpoint, const Vec2& rate) {
        ProgressTimer* timer =
            ProgressTimer::create(Sprite::createWithTexture(blankTexture(40, 20)));
        timer->setType(ProgressTimerType::Bar);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
        timer->setPosition(20, 10);
        return timer;
    }
    RecordingRenderer renderer_;
};

struct Direction {
    const char* name;
    Vec2 midpoint, rate;
    Rect half;  // what 50 percent covers
};

// The gauge directions the game uses: right to left, left to right, bottom to top, top to bottom,
// from the centre sideways and from the centre up and down.
const Direction kDirections[] = {
    {"right to left", {1, 1}, {1, 0}, {20, 0, 20, 20}},
    {"left to right", {0, 0}, {1, 0}, {0, 0, 20, 20}},
    {"bottom to top", {0, 0}, {0, 1}, {0, 0, 40, 10}},
    {"top to bottom", {1, 1}, {0, 1}, {0, 10, 40, 10}},
    {"centre sideways", {0.5f, 0.5f}, {1, 0}, {10, 0, 20, 20}},
    {"centre up and down", {0.5f, 0.5f}, {0, 1}, {0, 5, 40, 10}},
};

Rect boundsOf(const std::vector<Vertex>& v) {
    Rect r(v[0].position, Size());
    for (const Vertex& x : v)
        r = r.unionWithRect(Rect(x.position, Size()));
    return r;
}

TEST_F(ProgressTimerTest, BarCoversNothingAtZeroAndTheWholeBarAtHundredInEveryDirection) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.name);
        ProgressTimer* timer = makeBar(d.midpoint, d.rate);
        timer->setPercentage(0);
        EXPECT_TRUE(renderer_.drawFrame(timer).empty());

        timer->setPercentage(100);
        std::vector<Vertex> v = (renderer_.drawFrame(timer), renderer_.allVertices());
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(boundsOf(v), Rect(0, 0, 40, 20));
        EXPECT_EQ(v[0].texCoord, Vec2(0, 1));
        EXPECT_EQ(v[3].texCoord, Vec2(1, 0));

        timer->setPercentage(50);
        v = (renderer_.drawFrame(timer), renderer_.allVertices());
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(boundsOf(v), d.half);
        // Texture coordinates follow the covered part (v runs down the texture).
        EXPECT_FLOAT_EQ(v[0].texCoord.x, d.half.getMinX() / 40);
        EXPECT_FLOAT_EQ(v[0].texCoord.y, 1 - d.half.getMinY() / 20);

        timer->setPercentage(250);  // clamped
        EXPECT_EQ(timer->getPercentage(), 100);
    }
}

TEST_F(ProgressTimerTest, BarOverARotatedFrameMapsTheCoveredPartIntoTheStoredPixels) {
    // The rotated 12 x 20 picture of a 64 x 32 sheet stored at (10, 4); left to right at 50
    // percent covers its left half, which is the stored area's top half.
    Texture2D* sheet = blankTexture(64, 32);
    SpriteFrame* frame =
        SpriteFrame::create(sheet, Rect(10, 4, 12, 20), true, Vec2(), Size(12, 20));
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    renderer_.drawFrame(timer);
    std::vector<Vertex> v = renderer_.allVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[1].texCoord.x, 10 / 64.0f);  // bottom-right: down the stored area's left
    EXPECT_FLOAT_EQ(v[1].texCoord.y, (4 + 6) / 32.0f);
    EXPECT_FLOAT_EQ(v[2].texCoord.x, 30 / 64.0f);  // top-left: the stored area's top-right
    EXPECT_FLOAT_EQ(v[2].texCoord.y, 4 / 32.0f);
}

TEST_F(ProgressTimerTest, BarFollowsANewFrameOnItsSprite) {
    ProgressTimer* timer = makeBar(Vec2(0, 0), Vec2(0, 1));
    timer->setPercentage(100);
    timer->getSprite()->setDisplayFrame(
        SpriteFrame::create(blankTexture(20, 60), Rect(0, 0, 20, 60)));
    renderer_.drawFrame(timer);
    // Anchored at its centre (20, 10): the 20 x 60 picture spans 10..30 by -20..40.
    EXPECT_EQ(boundsOf(renderer_.allVertices()), Rect(10, -20, 20, 60));
    EXPECT_EQ(timer->getContentSize(), Size(20, 60));
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentageOverTheirDuration) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    ProgressTimer* timer = makeBar(Vec2(0, 0), Vec2(1, 0));
    scene->addChild(timer);
    timer->runAction(ProgressTo::create(1, 100));
    frames(30);
    EXPECT_NEAR(timer->getPercentage(), 50, 2);
    frames(30);
    EXPECT_EQ(timer->getPercentage(), 100);

    timer->runAction(ProgressFromTo::create(0.5f, 100, 0)->reverse());  // 0 to 100
    frames(1);
    EXPECT_LT(timer->getPercentage(), 10);
    frames(29);
    EXPECT_EQ(timer->getPercentage(), 100);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    LogCapture logs;
    Sprite* notATimer = Sprite::create();
    scene->addChild(notATimer);
    notATimer->runAction(ProgressTo::create(0.1f, 50));
    frames(10);
    EXPECT_TRUE(logs.contains("not a progress timer"));
}

}  // namespace
