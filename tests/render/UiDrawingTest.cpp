// The later drawing nodes through the SDL software renderer, read back pixel by pixel: a
// nine-slice keeps its border while it stretches, an additive particle adds its colour, and a
// scroll view shows its content only inside the view. One design point is one pixel here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

namespace {

using engine::Color4B;

constexpr int kSide = 200;  // frame and design size, pixels = points
const Color4B kBackground(200, 0, 0, 255);

class UiDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::Clock::useVirtualTime(1767225600);
        engine::Random::seed(1);
        view_ = std::make_unique<engine::View>(kSide, kSide);
        view_->setDesignResolutionSize(kSide, kSide, engine::ResolutionPolicy::ExactFit);
        renderer_ = engine::SdlRenderer::createOffscreen(kSide, kSide);
        ASSERT_TRUE(renderer_);
        engine::Director* d = engine::Director::getInstance();
        d->setOpenGLView(view_.get());
        d->setRenderer(renderer_.get());
        scene_ = engine::Scene::create();
        scene_->addChild(engine::LayerColor::create(kBackground));
        d->runWithScene(scene_);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
        renderer_.reset();
        engine::Clock::useSystemTime();
        engine::setLogToStderr(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Director::getInstance()->mainLoop();
    }
    // The pixel at design point (x, y) (y up).
    Color4B at(int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->readPixels(&rgba, &w, &h));
        size_t i = (static_cast<size_t>(kSide - 1 - y) * kSide + static_cast<size_t>(x)) * 4;
        return Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
    std::unique_ptr<engine::View> view_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Scene* scene_ = nullptr;
};

::testing::AssertionResult near(const Color4B& got, const Color4B& want) {
    auto off = [](int a, int b) { return std::abs(a - b) > 3; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b)) {
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
               << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(UiDrawingTest, NineSliceStretchesItsMiddleAndKeepsItsBorder) {
    // 24 x 24 pixels: an 8-pixel blue border around a green middle.
    const int side = 24, border = 8;
    std::vector<uint8_t> px(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bool edge = x < border || y < border || x >= side - border || y >= side - border;
            uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = 0, p[1] = edge ? 0 : 255, p[2] = edge ? 255 : 0, p[3] = 255;
        }
    }
    engine::Texture2D* tex = engine::Texture2D::createWithPixels(side, side, px, "framed");
    engine::Scale9Sprite* panel = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(tex, engine::Rect(0, 0, side, side)));
    ASSERT_NE(panel, nullptr);
    panel->setInsets(border, border, border, border);
    panel->setPreferredSize(engine::Size(160, 80));
    panel->setPosition(100, 100);  // spans x 20..180, y 60..140
    scene_->addChild(panel);
    frames(1);
    EXPECT_TRUE(near(at(100, 100), Color4B(0, 255, 0, 255)));  // stretched middle
    EXPECT_TRUE(near(at(24, 100), Color4B(0, 0, 255, 255)));   // left border: 8 points wide
    EXPECT_TRUE(near(at(31, 100), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(at(100, 64), Color4B(0, 0, 255, 255)));  // bottom border
    EXPECT_TRUE(near(at(100, 71), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(at(176, 136), Color4B(0, 0, 255, 255)));  // top-right corner
    EXPECT_TRUE(near(at(10, 100), kBackground));               // outside
}

// Scaled to a fraction of a pixel, the nine parts still meet: no line of the background
// shows between them.
TEST_F(UiDrawingTest, NineSlicePartsMeetWithoutSeamsAtFractionalSizes) {
    std::vector<uint8_t> px(30 * 30 * 4, 255);  // plain white
    engine::Texture2D* tex = engine::Texture2D::createWithPixels(30, 30, px, "white");
    engine::Scale9Sprite* panel = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(tex, engine::Rect(0, 0, 30, 30)));
    ASSERT_NE(panel, nullptr);
    panel->setInsets(7, 7, 7, 7);
    panel->setPreferredSize(engine::Size(101.3f, 77.7f));
    panel->setScale(0.77f);
    panel->setPosition(100.4f, 99.6f);
    scene_->addChild(panel);
    frames(1);
    int gaps = 0;
    for (int y = 75; y <= 125; ++y)
        gaps += at(100, y).g < 200;  // a column across the rows
    for (int x = 67; x <= 133; ++x)
        gaps += at(x, 100).g < 200;  // a row across the columns
    EXPECT_EQ(gaps, 0);
}

TEST_F(UiDrawingTest, AdditiveParticlesAddTheirColour) {
    engine::ParticleEmitterConfig config;
    config.maxParticles = 1;
    config.emissionRate = 60;  // one at the first step
    config.particleLife = 100;
    config.startSize = 20;
    config.startColor = engine::Color4F(0, 0, 0.8f, 1);
    config.additive = true;
    engine::ParticleSystem* sparks = engine::ParticleSystem::create(config, nullptr);
    ASSERT_NE(sparks, nullptr);
    sparks->setPosition(100, 100);
    scene_->addChild(sparks);
    frames(3);
    ASSERT_EQ(sparks->getBlendMode(), engine::BlendMode::Additive);
    EXPECT_TRUE(near(at(100, 100), Color4B(200, 0, 204, 255)));  // red below plus blue
    EXPECT_TRUE(near(at(100, 120), kBackground));
}

TEST_F(UiDrawingTest, ScrollViewShowsItsContentOnlyInsideTheView) {
    engine::ScrollView* scroll = engine::ScrollView::create(engine::Size(80, 60));
    scroll->setPosition(40, 50);  // the view: x 40..120, y 50..110
    engine::LayerColor* content = engine::LayerColor::create(Color4B(0, 255, 0, 255), 400, 400);
    scroll->getContainer()->addChild(content);
    scroll->setContainerSize(engine::Size(400, 400));
    scene_->addChild(scroll);
    frames(1);
    EXPECT_TRUE(near(at(80, 80), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(at(41, 51), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(at(118, 108), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(at(150, 80), kBackground));  // content there, but outside the view
    EXPECT_TRUE(near(at(80, 150), kBackground));
    EXPECT_TRUE(near(at(80, 40), kBackground));
}

}  // namespace
