/*
 * Checks how a nine-part sprite cuts its picture into a four by four grid of positions and texture
 * coordinates, and what reaches the renderer. The geometry tests read the grid through getGrid
 * without drawing a frame. The drawing test adds the sprite to the fixture's layer and swaps a
 * recording renderer into the Director for one frame.
 */
#include <gtest/gtest.h>

#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/RecordingRenderer.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

using Scale9SpriteTest = testing_support::UiTest;

// A 30 x 30 picture at (10, 20) of a 64 x 64 texture, insets of 10 on every side.
Scale9Sprite* makeSprite(bool rotated) {
    Texture2D* t =
        Texture2D::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), "s9");
    SpriteFrame* frame =
        SpriteFrame::create(t, Rect(10, 20, 30, 30), rotated, Vec2(), Size(30, 30));
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(frame);
    s->setInsets(10, 10, 10, 10);
    return s;
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAndTheMiddleStretches) {
    Scale9Sprite* s = makeSprite(false);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));  // the picture's own size at first
    s->setPreferredSize(Size(100, 50));
    Vec2 p[16], uv[16];
    ASSERT_TRUE(s->getGrid(p, uv));
    const float xs[4] = {0, 10, 90, 100}, ys[4] = {0, 10, 40, 50};
    // Texture coordinates: the cuts at 10, 20 of the frame; rows from the bottom (v down).
    const float us[4] = {10 / 64.f, 20 / 64.f, 30 / 64.f, 40 / 64.f};
    // The picture covers texture y 20 to 50, so the bottom row samples 50 / 64 and the top row 20
    // / 64.
    const float vs[4] = {50 / 64.f, 40 / 64.f, 30 / 64.f, 20 / 64.f};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(p[row * 4 + col], Vec2(xs[col], ys[row]));
            EXPECT_NEAR(uv[row * 4 + col].x, us[col], 1e-6);
            EXPECT_NEAR(uv[row * 4 + col].y, vs[row], 1e-6);
        }

    // Narrower than both insets: the corners share what there is.
    s->setPreferredSize(Size(10, 50));
    ASSERT_TRUE(s->getGrid(p, uv));
    // Insets of 10 + 10 do not fit in 10, so each side gets 5 and the middle column has no width.
    EXPECT_EQ(p[1].x, 5);
    EXPECT_EQ(p[2].x, 5);
}

TEST_F(Scale9SpriteTest, RotatedFrameMapsOntoItsTurnedPixels) {
    Scale9Sprite* s = makeSprite(true);
    Vec2 p[16], uv[16], corners[4];
    ASSERT_TRUE(s->getGrid(p, uv));
    s->getSpriteFrame()->getTexCoords(corners);
    // Grid points 0, 3, 12 and 15 are the outer corners: bottom left, bottom right, top left, top
    // right.
    EXPECT_EQ(uv[0], corners[0]);
    EXPECT_EQ(uv[3], corners[1]);
    EXPECT_EQ(uv[12], corners[2]);
    EXPECT_EQ(uv[15], corners[3]);
}

TEST_F(Scale9SpriteTest, DrawsNinePartsInOneBatchTinted) {
    testing_support::RecordingRenderer recorder(Size(704, 1056));
    Director::getInstance()->setRenderer(&recorder);
    Scale9Sprite* s = makeSprite(false);
    s->setPreferredSize(Size(100, 50));
    s->setPosition(Vec2(200, 100));
    s->setOpacity(128);
    layer_->addChild(s);
    frames(1);
    // Restored before the first ASSERT, which returns on failure: the recorder is a local and must
    // not stay installed after it is destroyed.
    Director::getInstance()->setRenderer(renderer_.get());
    ASSERT_EQ(recorder.batches().size(), 1u);
    EXPECT_EQ(recorder.triangleCount(), 18u);
    const Vertex& first = recorder.batches()[0].vertices[0];
    // Half of 100 x 50 off (200, 100) gives (150, 75), then y is flipped.
    EXPECT_EQ(first.position, Vec2(150, 1056 - 75));  // bottom-left corner, centre anchor
    EXPECT_EQ(first.color.a, 128);
}

TEST_F(Scale9SpriteTest, MissingPictureIsLoggedAndDrawsNothing) {
    Scale9Sprite* s = Scale9Sprite::create("Images/NoSuchPicture.png");
    ASSERT_NE(s, nullptr);
    Vec2 p[16], uv[16];
    EXPECT_FALSE(s->getGrid(p, uv));
}

}  // namespace
