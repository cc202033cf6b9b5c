// The SDL renderer's software path, read back pixel by pixel: clearing, flat and textured
// triangles, texture orientation, vertex colours, both blend modes, opaque copies, clipping,
// re-upload after a reload, dropping uploads of destroyed textures, PNG capture, and a scene drawn
// by the director.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/PngCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render/RenderChecks.h"

namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::Vertex;
using render_test::fourColours;
using render_test::kFourSide;
using render_test::near;
using render_test::Pixels;
using render_test::quad;

constexpr int kSide = 64;  // the test frame is kSide x kSide pixels

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        renderer_ = engine::SdlRenderer::createOffscreen(kSide, kSide);
        ASSERT_TRUE(renderer_);
    }
    void TearDown() override {
        renderer_.reset();
        engine::AutoreleasePool::getInstance()->drain();
        engine::setLogToStderr(true);
    }
    Pixels read() {
        Pixels p;
        EXPECT_TRUE(renderer_->readPixels(&p.rgba, &p.width, &p.height));
        return p;
    }
    void fill(engine::Texture2D* texture, float x0, float y0, float x1, float y1,
              const Color4B& color, BlendMode blend = BlendMode::Alpha) {
        Vertex v[4];
        quad(v, x0, y0, x1, y1, color);
        renderer_->drawQuad(texture, v, blend);
    }
    std::unique_ptr<engine::SdlRenderer> renderer_;
};

TEST_F(SdlRendererTest, ClearsAndDrawsFlatColourWhereAsked) {
    renderer_->beginFrame(Color4B(10, 20, 30, 255));
    fill(nullptr, 16, 8, 48, 24, Color4B(200, 100, 50, 255));
    renderer_->endFrame();
    Pixels p = read();
    ASSERT_EQ(p.width, kSide);
    EXPECT_TRUE(near(p.at(2, 2), Color4B(10, 20, 30, 255)));
    EXPECT_TRUE(near(p.at(20, 10), Color4B(200, 100, 50, 255)));
    EXPECT_TRUE(near(p.at(47, 23), Color4B(200, 100, 50, 255)));
    EXPECT_TRUE(near(p.at(48, 24), Color4B(10, 20, 30, 255)));
    EXPECT_TRUE(near(p.at(20, 30), Color4B(10, 20, 30, 255)));
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1u);
}

TEST_F(SdlRendererTest, TextureRowZeroIsAtTheTopAndVertexColourMultiplies) {
    engine::Texture2D* tex = fourColours();
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    fill(tex, 0, 0, 32, 32, Color4B(255, 255, 255, 255));
    fill(tex, 32, 32, 64, 64, Color4B(255, 128, 0, 255));  // tinted: keeps red, halves green
    renderer_->endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(8, 8), Color4B(255, 0, 0, 255)));   // top-left texel
    EXPECT_TRUE(near(p.at(24, 8), Color4B(0, 255, 0, 255)));  // top-right
    EXPECT_TRUE(near(p.at(8, 24), Color4B(0, 0, 255, 255)));  // bottom-left
    EXPECT_TRUE(near(p.at(24, 24), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(near(p.at(40, 40), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(56, 40), Color4B(0, 128, 0, 255), 3));
    EXPECT_TRUE(near(p.at(56, 56), Color4B(255, 128, 0, 255), 3));
    EXPECT_EQ(renderer_->getUploadedTextureCount(), 1u);
}

// A sheet frame stored turned a quarter: its texture coordinates run down the quad's x axis.
// SDL's software renderer draws a plain rectangle by blitting, which cannot turn a picture; the
// picture must still come out the right way round.
TEST_F(SdlRendererTest, QuarterTurnedTextureMappingIsHonoured) {
    engine::Texture2D* tex = fourColours();
    Vertex v[4];
    quad(v, 0, 0, 32, 32, Color4B(255, 255, 255, 255));
    v[0].texCoord = {1, 1};  // bottom-left of the quad shows the texture's bottom-right
    v[1].texCoord = {1, 0};  // bottom-right: top-right
    v[2].texCoord = {0, 1};  // top-left: bottom-left
    v[3].texCoord = {0, 0};  // top-right: top-left
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    renderer_->drawQuad(tex, v, BlendMode::Alpha);
    fill(tex, 32, 32, 64, 64, Color4B(255, 255, 255, 255));  // an ordinary quad in the same batch
    renderer_->endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(8, 8), Color4B(0, 0, 255, 255)));       // blue
    EXPECT_TRUE(near(p.at(24, 8), Color4B(255, 0, 0, 255)));      // red
    EXPECT_TRUE(near(p.at(24, 24), Color4B(0, 255, 0, 255)));     // green
    EXPECT_TRUE(near(p.at(8, 24), Color4B(255, 255, 255, 255)));  // white
    EXPECT_TRUE(near(p.at(40, 40), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(56, 56), Color4B(255, 255, 255, 255)));
}

TEST_F(SdlRendererTest, AlphaAndAdditiveBlending) {
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    fill(nullptr, 0, 0, 64, 32, Color4B(200, 0, 0, 255));
    fill(nullptr, 0, 0, 32, 32, Color4B(0, 0, 200, 128));                        // half over red
    fill(nullptr, 32, 0, 64, 32, Color4B(0, 200, 0, 255), BlendMode::Additive);  // red + green
    renderer_->endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(10, 10), Color4B(100, 0, 100, 255), 3));
    EXPECT_TRUE(near(p.at(50, 10), Color4B(200, 200, 0, 255)));
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 2u);  // alpha, alpha (one batch), additive
}

TEST_F(SdlRendererTest, ClipRectanglesNestAndCut) {
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    renderer_->pushClip(engine::Rect(8, 8, 32, 32));   // pixels 8..40 (identity view)
    renderer_->pushClip(engine::Rect(24, 0, 64, 64));  // intersected: 24..40 x 8..40
    fill(nullptr, 0, 0, 64, 64, Color4B(255, 255, 255, 255));
    renderer_->popClip();
    fill(nullptr, 0, 48, 64, 64, Color4B(0, 255, 0, 255));  // still clipped to 8..40: nothing
    renderer_->popClip();
    fill(nullptr, 0, 56, 64, 64, Color4B(0, 0, 255, 255));  // unclipped
    renderer_->endFrame();
    Pixels p = read();
    EXPECT_TRUE(near(p.at(30, 30), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(near(p.at(39, 39), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(near(p.at(20, 30), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(45, 30), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(30, 4), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(30, 50), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(30, 60), Color4B(0, 0, 255, 255)));
}

// Rectangles of opaque texels at full alpha are copied without blending: the same pixels as
// blended, in every case; a single translucent texel, a vertex alpha below 255 or a flipped or
// turned mapping keeps the blend (were it copied, the translucent texel would show as it is).
TEST_F(SdlRendererTest, OpaqueRectanglesCopiedWithoutBlendingGiveTheBlendedPixels) {
    constexpr int kW = 70, kH = 30;  // texels: a row is more than one word of bits
    std::vector<uint8_t> px(kW * kH * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 37 + i / 160 * 11) % 256);
    px[(15 * kW + 66) * 4 + 3] = 100;  // one translucent texel at (66, 15)
    engine::Texture2D* noise = engine::Texture2D::createWithPixels(kW, kH, px, "noise");
    ASSERT_NE(noise, nullptr);
    struct Case {
        const char* what;
        engine::Texture2D* texture;
        float x0, y0, x1, y1;  // frame pixels
        float u0, v0, u1, v1;  // texture coordinates
        Color4B color;
    };
    const Color4B white(255, 255, 255, 255);
    const Case cases[] = {
        {"opaque part, smaller", noise, 3.5f, 2.25f, 27.5f, 20.75f, 0, 0, 0.5f, 0.5f, white},
        {"opaque part, larger", noise, 1, 3, 63, 61, 0.1f, 0.6f, 0.7f, 1, white},
        {"opaque part, tinted", noise, 0, 0, 64, 64, 0, 0, 0.5f, 1, Color4B(200, 90, 40, 255)},
        {"with the translucent texel", noise, 0, 0, 64, 64, 0, 0, 1, 1, white},
        {"vertex alpha 254", noise, 5, 5, 60, 60, 0, 0, 0.5f, 0.5f, Color4B(255, 255, 255, 254)},
        {"flipped", noise, 5, 5, 60, 60, 0.5f, 0, 0, 0.5f, white},
        {"flat colour", nullptr, 7, 9, 50, 41, 0, 0, 1, 1, Color4B(20, 200, 120, 255)},
        {"flat colour, translucent", nullptr, 7, 9, 50, 41, 0, 0, 1, 1, Color4B(20, 200, 120, 90)},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> frames[2];
        for (int blit = 0; blit < 2; ++blit) {
            renderer_->setOpaqueBlits(blit == 1);
            renderer_->beginFrame(Color4B(0, 0, 0, 0));
            for (int stripe = 0; stripe < kSide; stripe += 8)  // something to blend over
                fill(nullptr, static_cast<float>(stripe), 0, static_cast<float>(stripe + 4), 64,
                     Color4B(250, 40, 90, static_cast<uint8_t>(stripe * 4)));
            Vertex v[4];
            quad(v, c.x0, c.y0, c.x1, c.y1, c.color);
            v[0].texCoord = {c.u0, c.v1}, v[1].texCoord = {c.u1, c.v1};
            v[2].texCoord = {c.u0, c.v0}, v[3].texCoord = {c.u1, c.v0};
            renderer_->drawQuad(c.texture, v, BlendMode::Alpha);
            renderer_->endFrame();
            frames[blit] = read().rgba;
        }
        EXPECT_TRUE(frames[0] == frames[1]) << c.what;
    }
    EXPECT_TRUE(noise->isOpaque(0, 0, 66, 30));
    EXPECT_FALSE(noise->isOpaque(0, 0, 67, 16));
    EXPECT_FALSE(noise->isOpaque(66, 15, 67, 16));
    EXPECT_TRUE(noise->isOpaque(67, 0, 70, 30));
    EXPECT_TRUE(noise->isOpaque(0, 16, 70, 30));
    EXPECT_FALSE(noise->isOpaque(0, 0, 71, 1));  // outside
    EXPECT_FALSE(noise->isOpaque(5, 5, 5, 9));   // empty
}

// On a texture side that is not a power of two, 127 / 1001 times 1001 comes back a hair short of
// 127 in float, and SDL's software renderer would draw the frame from column 126 on: its
// neighbour's column. Frames give the coordinate that comes back whole.
TEST_F(SdlRendererTest, FramesOnSidesThatAreNoPowerOfTwoShowTheirOwnTexels) {
    constexpr int kW = 1001, kH = 4, kX = 127;  // texels; the frame starts at column kX
    ASSERT_LT(static_cast<float>(kX) / kW * kW, static_cast<float>(kX));  // the trap is there
    std::vector<uint8_t> px(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            const bool mine = x >= kX && x < kX + 4;
            p[0] = mine ? 0 : 255, p[1] = mine ? 255 : 0, p[2] = 0, p[3] = 255;
        }
    engine::Texture2D* tex = engine::Texture2D::createWithPixels(kW, kH, px, "odd-width");
    engine::SpriteFrame* frame = engine::SpriteFrame::create(tex, engine::Rect(kX, 0, 4, 4));
    ASSERT_NE(frame, nullptr);
    engine::Vec2 uv[4];
    frame->getTexCoords(uv);
    Vertex v[4];
    quad(v, 10, 10, 14, 14, Color4B(255, 255, 255, 255));
    for (int i = 0; i < 4; ++i)
        v[i].texCoord = uv[i];
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    renderer_->drawQuad(tex, v, BlendMode::Alpha);
    renderer_->endFrame();
    Pixels p = read();
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 14; ++x)
            EXPECT_TRUE(near(p.at(x, y), Color4B(0, 255, 0, 255), 0)) << x << ", " << y;
    // A power-of-two side divides exactly: the coordinate is the plain quotient.
    EXPECT_EQ(engine::Texture2D::texelCoordinate(300, 1024), 300.0f / 1024);
}

TEST_F(SdlRendererTest, ReloadedTextureIsUploadedAgainAndDestroyedOneIsDropped) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("tovaro-render-" + std::to_string(::getpid())))
            .string();
    std::string file = dir + "/swatch.png";
    ASSERT_TRUE(engine::savePngRgba(file, 1, 1, {255, 0, 0, 255}));
    engine::Texture2D* tex = engine::Texture2D::createWithFile(file);
    ASSERT_NE(tex, nullptr);
    tex->retain();
    engine::AutoreleasePool::getInstance()->drain();  // the test's reference is the only one
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    fill(tex, 0, 0, 64, 64, Color4B(255, 255, 255, 255));
    renderer_->endFrame();
    EXPECT_TRUE(near(read().at(32, 32), Color4B(255, 0, 0, 255)));

    ASSERT_TRUE(engine::savePngRgba(file, 1, 1, {0, 0, 255, 255}));
    ASSERT_TRUE(tex->reload());
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    fill(tex, 0, 0, 64, 64, Color4B(255, 255, 255, 255));
    renderer_->endFrame();
    EXPECT_TRUE(near(read().at(32, 32), Color4B(0, 0, 255, 255)));
    EXPECT_EQ(renderer_->getUploadedTextureCount(), 1u);

    tex->release();
    EXPECT_EQ(renderer_->getUploadedTextureCount(), 0u);
    std::filesystem::remove_all(dir);
}

TEST_F(SdlRendererTest, SavedPngHoldsTheLastFrame) {
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    fill(nullptr, 0, 0, 32, 64, Color4B(255, 255, 0, 255));
    renderer_->endFrame();
    std::string file = (std::filesystem::temp_directory_path() /
                        ("tovaro-render-" + std::to_string(::getpid()) + "/deeper/frame.png"))
                           .string();
    ASSERT_TRUE(renderer_->saveFramePng(file));
    Pixels p;
    ASSERT_TRUE(engine::loadPngRgba(file, &p.rgba, &p.width, &p.height));
    ASSERT_EQ(p.width, kSide);
    ASSERT_EQ(p.height, kSide);
    EXPECT_TRUE(near(p.at(10, 10), Color4B(255, 255, 0, 255), 0));
    EXPECT_TRUE(near(p.at(50, 10), Color4B(0, 0, 0, 255), 0));
    std::filesystem::remove_all(std::filesystem::path(file).parent_path().parent_path());
}

TEST_F(SdlRendererTest, RefusesBadSizesAndUnwritablePaths) {
    EXPECT_EQ(engine::SdlRenderer::createOffscreen(0, 10), nullptr);
    EXPECT_EQ(engine::SdlRenderer::createOffscreen(10, 100000), nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(engine::savePngRgba("/proc/no-such-dir/x.png", 1, 1, {0, 0, 0, 255}));
    EXPECT_FALSE(engine::savePngRgba("/tmp/x.png", 2, 2, {0, 0, 0, 255}));  // too few bytes
    EXPECT_TRUE(log.contains("savePngRgba"));
}

// The director drives the renderer: design points (704 x 1056, y up) land on a 352 x 528 frame.
TEST(SdlRendererScene, ColourLayerAndSpriteLandWhereTheDesignPutsThem) {
    engine::setLogToStderr(false);
    engine::Clock::useVirtualTime(1767225600);
    engine::View view(352, 528);
    view.setDesignResolutionSize(704, 1056, engine::ResolutionPolicy::ExactFit);
    auto renderer = engine::SdlRenderer::createOffscreen(352, 528);
    ASSERT_TRUE(renderer);
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(&view);
    director->setRenderer(renderer.get());

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B(0, 0, 128, 255)));
    // A 100 x 100 point colour layer at (100, 100): pixels x 50..100, y (528 - 100)..(528 - 50).
    engine::LayerColor* box = engine::LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
    box->setPosition(100, 100);
    scene->addChild(box);
    // A 200 x 200 point sprite of the four-colour texture centred at (500, 800).
    engine::Sprite* sprite = engine::Sprite::createWithTexture(fourColours());
    sprite->setScale(200.0f / kFourSide);
    sprite->setPosition(500, 800);
    scene->addChild(sprite);
    director->runWithScene(scene);
    director->mainLoop();

    Pixels p;
    ASSERT_TRUE(renderer->readPixels(&p.rgba, &p.width, &p.height));
    EXPECT_TRUE(near(p.at(10, 10), Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(near(p.at(75, 453), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(45, 453), Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(near(p.at(75, 425), Color4B(0, 0, 128, 255)));
    // Sprite: x 200..300 px, y (528 - 450)..(528 - 350) = 78..178 px; red texel top-left.
    EXPECT_TRUE(near(p.at(225, 100), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(275, 100), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(p.at(225, 155), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(p.at(275, 155), Color4B(255, 255, 255, 255)));

    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
    engine::Clock::useSystemTime();
    engine::setLogToStderr(true);
}

}  // namespace
