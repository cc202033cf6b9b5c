// The GLES2 backend through an EGL offscreen context (Mesa's llvmpipe here, no GPU), read back
// pixel by pixel and compared with the SDL software backend drawing the same triangles: flat and
// textured triangles, texture orientation, tints, both blend modes, clipping; one draw call per
// texture run; textures uploaded once, their file pixels dropped and read again when needed; a
// batch too large for 16-bit indices; the frame shown scaled on the surface; a lost context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/egl/EglOffscreenContext.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/PngCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Texture2D.h"
#include "render/RenderChecks.h"
#include "support/PictureCompare.h"

namespace {

using engine::BlendMode;
using engine::Color4B;
using engine::Renderer;
using engine::Vertex;
using render_test::fourColours;
using render_test::near;
using render_test::Pixels;

constexpr int kSide = 64;  // the test frame is kSide x kSide pixels
// Two backends drawing the same triangles: a channel may differ by this much (rounding of the
// blend and the tint) ...
constexpr int kTolerance = 3;

const Color4B kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

// A quad covering pixels [x0, x1) x [y0, y1) of the frame (y down; the view is the identity).
void fill(Renderer& r, engine::Texture2D* texture, float x0, float y0, float x1, float y1,
          const Color4B& color, BlendMode blend = BlendMode::Alpha) {
    Vertex v[4];
    render_test::quad(v, x0, y0, x1, y1, color);
    r.drawQuad(texture, v, blend);
}

// A 2 x 2 PNG file of one colour; the path, or "" when it cannot be written.
std::string writeSwatch(const std::string& path, const Color4B& c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 4; ++i)
        px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return engine::savePngRgba(path, 2, 2, px) ? path : std::string();
}

// An EGL offscreen context, or the reason there is none. Without one the test is skipped, loudly:
// the machine lacks Mesa's EGL or software rasteriser (scripts/setup installs them).
std::unique_ptr<engine::EglOffscreenContext> makeContext(int width, int height, std::string* why) {
    return engine::EglOffscreenContext::create(width, height, why);
}
#define SKIP_WITHOUT_EGL(context, why)                                                     \
    if (!(context))                                                                        \
    GTEST_SKIP() << "GLES2 NOT TESTED: no OpenGL ES 2 context through EGL here (" << (why) \
                 << "); scripts/setup installs Mesa's llvmpipe (libegl-mesa0, libgl1-mesa-dri)"

engine::Gles2Config offscreenConfig(int side = kSide) {
    engine::Gles2Config config;
    config.frameWidth = config.frameHeight = side;
    config.smoothTextures = false;  // as the software renderer samples
    return config;
}

class Gles2RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        std::string why;
        context_ = makeContext(kSide, kSide, &why);
        SKIP_WITHOUT_EGL(context_, why);
        gles_ = engine::Gles2Renderer::create(offscreenConfig());
        ASSERT_TRUE(gles_);
        sdl_ = engine::SdlRenderer::createOffscreen(kSide, kSide);
        ASSERT_TRUE(sdl_);
    }
    void TearDown() override {
        gles_.reset();
        sdl_.reset();
        context_.reset();
        engine::AutoreleasePool::getInstance()->drain();
        engine::setLogToStderr(true);
    }
    static Pixels read(Renderer& r) {
        Pixels p;
        EXPECT_TRUE(r.readPixels(&p.rgba, &p.width, &p.height));
        return p;
    }
    void frame(Renderer& r, const Color4B& clear, const std::function<void(Renderer&)>& draw) {
        r.beginFrame(clear);
        draw(r);
        r.endFrame();
    }
    std::string tempDir() const {
        return (std::filesystem::temp_directory_path() /
                ("tovaro-gles2-" + std::to_string(::getpid())))
            .string();
    }

    std::unique_ptr<engine::EglOffscreenContext> context_;
    std::unique_ptr<engine::Gles2Renderer> gles_;
    std::unique_ptr<engine::SdlRenderer> sdl_;
};

struct Probe {
    int x, y;
    Color4B want;
};

struct DrawCase {
    const char* name;
    Color4B clear;
    std::function<void(Renderer&, engine::Texture2D* four)> draw;
    std::vector<Probe> probes;  // pixels of the GLES2 frame
    // The share of pixels that may differ by more than kTolerance from the software renderer's.
    double maxDifferingShare = 0;
};

TEST_F(Gles2RendererTest, DrawsWhatTheSoftwareRendererDraws) {
    engine::Texture2D* four = fourColours();
    const std::vector<DrawCase> cases = {
        {"flat colour",
         Color4B(10, 20, 30, 255),
         [](Renderer& r, engine::Texture2D*) {
             fill(r, nullptr, 16, 8, 48, 24, {200, 100, 50, 255});
         },
         {{2, 2, {10, 20, 30, 255}},
          {20, 10, {200, 100, 50, 255}},
          {47, 23, {200, 100, 50, 255}},
          {48, 24, {10, 20, 30, 255}}}},
        {"texture rows from the top, vertex colour multiplies",
         kBlack,
         [](Renderer& r, engine::Texture2D* t) {
             fill(r, t, 0, 0, 32, 32, kWhite);
             fill(r, t, 32, 32, 64, 64, Color4B(255, 128, 0, 255));
         },
         {{8, 8, {255, 0, 0, 255}},
          {24, 8, {0, 255, 0, 255}},
          {8, 24, {0, 0, 255, 255}},
          {24, 24, kWhite},
          {56, 40, {0, 128, 0, 255}},
          {56, 56, {255, 128, 0, 255}}}},
        {"a quarter-turned mapping",
         kBlack,
         [](Renderer& r, engine::Texture2D* t) {
             Vertex v[4] = {Vertex{{0, 32}, {1, 1}, kWhite}, Vertex{{32, 32}, {1, 0}, kWhite},
                            Vertex{{0, 0}, {0, 1}, kWhite}, Vertex{{32, 0}, {0, 0}, kWhite}};
             r.drawQuad(t, v, BlendMode::Alpha);
         },
         {{8, 8, {0, 0, 255, 255}},
          {24, 8, {255, 0, 0, 255}},
          {24, 24, {0, 255, 0, 255}},
          {8, 24, kWhite},
          {15, 8, {0, 0, 255, 255}},  // the last pixel before the texture's middle
          {8, 16, kWhite}},
         // SDL's software triangles sample a turned mapping one texel late along both axes:
         // column 15 and row 16 of the quad (63 of 4096 pixels) show the next texel there.
         0.02},
        {"alpha and additive blending",
         kBlack,
         [](Renderer& r, engine::Texture2D*) {
             fill(r, nullptr, 0, 0, 64, 32, {200, 0, 0, 255});
             fill(r, nullptr, 0, 0, 32, 32, {0, 0, 200, 128});
             fill(r, nullptr, 32, 0, 64, 32, {0, 200, 0, 255}, BlendMode::Additive);
             fill(r, nullptr, 0, 32, 64, 64, {255, 255, 255, 64}, BlendMode::Additive);
         },
         {{10, 10, {100, 0, 100, 255}}, {50, 10, {200, 200, 0, 255}}, {10, 50, {64, 64, 64, 255}}}},
        {"nested clip rectangles",
         kBlack,
         [](Renderer& r, engine::Texture2D*) {
             r.pushClip(engine::Rect(8, 8, 32, 32));
             r.pushClip(engine::Rect(24, 0, 64, 64));
             fill(r, nullptr, 0, 0, 64, 64, kWhite);
             r.popClip();
             fill(r, nullptr, 0, 48, 64, 64, {0, 255, 0, 255});  // still clipped: nothing
             r.popClip();
             fill(r, nullptr, 0, 56, 64, 64, {0, 0, 255, 255});
         },
         {{30, 30, kWhite},
          {39, 39, kWhite},
          {20, 30, kBlack},
          {45, 30, kBlack},
          {30, 4, kBlack},
          {30, 50, kBlack},
          {30, 60, {0, 0, 255, 255}}}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](Renderer& r) { c.draw(r, four); };
        frame(*gles_, c.clear, draw);
        frame(*sdl_, c.clear, draw);
        Pixels gles = read(*gles_), sdl = read(*sdl_);
        ASSERT_EQ(gles.width, kSide);
        ASSERT_EQ(gles.height, kSide);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(gles.at(p.x, p.y), p.want)) << "at (" << p.x << ", " << p.y << ")";
        testing_support::PictureDifference d =
            testing_support::comparePictures(gles.rgba, sdl.rgba, kTolerance);
        EXPECT_LE(d.share(), c.maxDifferingShare) << d.describe(kTolerance);
        EXPECT_EQ(gles_->getGlDrawCallsLastFrame(), gles_->getDrawCallsLastFrame());
    }
}

// The backend makes one draw call per run of one texture, blend mode and clip, and uploads each
// texture once.
TEST_F(Gles2RendererTest, OneDrawCallPerTextureRunAndOneUploadPerTexture) {
    engine::Texture2D* a = fourColours();
    engine::Texture2D* b = fourColours();
    auto draw = [&](Renderer& r) {
        fill(r, a, 0, 0, 16, 16, kWhite);
        fill(r, a, 16, 0, 32, 16, kWhite);  // same run
        fill(r, b, 32, 0, 48, 16, kWhite);
        fill(r, a, 48, 0, 64, 16, kWhite);
        fill(r, nullptr, 0, 16, 64, 32, {9, 9, 9, 255});
        fill(r, nullptr, 0, 32, 64, 48, {9, 9, 9, 255}, BlendMode::Additive);
    };
    frame(*gles_, kBlack, draw);
    EXPECT_EQ(gles_->getTexturesLastFrame(), 2u);
    EXPECT_EQ(gles_->getDrawCallsLastFrame(), 5u);  // a a | b | a | flat | flat added
    EXPECT_EQ(gles_->getGlDrawCallsLastFrame(), 5u);
    EXPECT_EQ(gles_->getUploadsLastFrame(), 2u);
    frame(*gles_, kBlack, draw);
    EXPECT_EQ(gles_->getGlDrawCallsLastFrame(), 5u);
    EXPECT_EQ(gles_->getUploadsLastFrame(), 0u);
    EXPECT_EQ(gles_->getUploadsTotal(), 2u);
    EXPECT_EQ(gles_->getUploadedTextureCount(), 2u);
}

// A texture loaded from a file leaves memory once it is on the device; whoever needs the pixels
// again (the software renderer here, which lets them go too once SDL has its copy) gets them
// from the file. A reload uploads it again, and a destroyed texture leaves the device.
TEST_F(Gles2RendererTest, FileTexturesLeaveMemoryAndComeBackFromTheirFile) {
    std::string file = writeSwatch(tempDir() + "/swatch.png", Color4B(255, 0, 0, 255));
    ASSERT_FALSE(file.empty());
    engine::Texture2D* tex = engine::Texture2D::createWithFile(file);
    ASSERT_NE(tex, nullptr);
    tex->retain();
    engine::AutoreleasePool::getInstance()->drain();
    auto draw = [&](Renderer& r) { fill(r, tex, 0, 0, 64, 64, kWhite); };

    frame(*gles_, kBlack, draw);
    EXPECT_TRUE(near(read(*gles_).at(32, 32), Color4B(255, 0, 0, 255)));
    EXPECT_FALSE(tex->hasPixelsInMemory());
    EXPECT_EQ(tex->getPixelsWide(), 2);  // the size stays known
    const uint64_t decodes = engine::Texture2D::getDecodeCount();
    frame(*sdl_, kBlack, draw);
    EXPECT_TRUE(near(read(*sdl_).at(32, 32), Color4B(255, 0, 0, 255)));
    EXPECT_EQ(engine::Texture2D::getDecodeCount(), decodes + 1);
    EXPECT_FALSE(tex->hasPixelsInMemory());

    ASSERT_EQ(writeSwatch(file, Color4B(0, 0, 255, 255)), file);
    ASSERT_TRUE(tex->reload());
    frame(*gles_, kBlack, draw);
    EXPECT_TRUE(near(read(*gles_).at(32, 32), Color4B(0, 0, 255, 255)));
    EXPECT_EQ(gles_->getUploadsLastFrame(), 1u);
    EXPECT_EQ(gles_->getUploadedTextureCount(), 1u);

    // Pixels made in memory stay: nothing could make them again.
    engine::Texture2D* four = fourColours();
    frame(*gles_, kBlack, [&](Renderer& r) { fill(r, four, 0, 0, 8, 8, kWhite); });
    EXPECT_TRUE(four->hasPixelsInMemory());

    tex->release();
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(gles_->getUploadedTextureCount(), 0u);
    std::filesystem::remove_all(tempDir());
}

// 16500 quads in one batch are 66000 vertices, more than 16-bit indices reach: the batch goes in
// two calls, in order (the last quad, drawn last, is on top).
TEST_F(Gles2RendererTest, ABatchBeyondSixteenBitIndicesIsSplitInOrder) {
    constexpr int kQuads = 16500;
    frame(*gles_, kBlack, [](Renderer& r) {
        for (int i = 0; i < kQuads - 1; ++i)
            fill(r, nullptr, 0, 0, 64, 64, {200, 0, 0, 255});
        fill(r, nullptr, 0, 0, 32, 64, {0, 200, 0, 255});
    });
    EXPECT_EQ(gles_->getDrawCallsLastFrame(), 1u);
    EXPECT_EQ(gles_->getGlDrawCallsLastFrame(), 2u);
    EXPECT_EQ(gles_->getTrianglesLastFrame(), 2u * kQuads);
    Pixels p = read(*gles_);
    EXPECT_TRUE(near(p.at(10, 30), Color4B(0, 200, 0, 255)));
    EXPECT_TRUE(near(p.at(50, 30), Color4B(200, 0, 0, 255)));
}

// With a surface (the pbuffer here, as a phone's surface), each frame is shown on it the right way
// up: scaled from the renderer's frame texture, or drawn straight into it (as the JNI host does).
TEST_F(Gles2RendererTest, TheFrameIsShownOnTheSurface) {
    struct SurfaceCase {
        const char* name;
        int scale;  // surface pixels per frame pixel
        bool drawIntoSurface;
    };
    for (const SurfaceCase& c : {SurfaceCase{"through the frame texture, scaled", 2, false},
                                 SurfaceCase{"straight into the surface", 1, true}}) {
        SCOPED_TRACE(c.name);
        std::string why;
        gles_.reset();
        context_.reset();
        const int side = c.scale * kSide;
        context_ = makeContext(side, side, &why);
        SKIP_WITHOUT_EGL(context_, why);
        engine::Gles2Config config = offscreenConfig();
        config.surfaceWidth = config.surfaceHeight = side;
        config.drawIntoSurface = c.drawIntoSurface;
        int presented = 0;
        config.present = [&presented] { ++presented; };
        gles_ = engine::Gles2Renderer::create(config);
        ASSERT_TRUE(gles_);
        engine::Texture2D* four = fourColours();
        frame(*gles_, kBlack, [&](Renderer& r) { fill(r, four, 0, 0, 64, 64, kWhite); });
        EXPECT_EQ(presented, 1);
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(context_->readSurface(&rgba));
        Pixels surface{rgba, side, side};
        const int low = 10 * c.scale, high = 54 * c.scale;
        EXPECT_TRUE(near(surface.at(low, low), Color4B(255, 0, 0, 255)));
        EXPECT_TRUE(near(surface.at(high, low), Color4B(0, 255, 0, 255)));
        EXPECT_TRUE(near(surface.at(low, high), Color4B(0, 0, 255, 255)));
        EXPECT_TRUE(near(surface.at(high, high), kWhite));
        EXPECT_TRUE(near(read(*gles_).at(54, 10), Color4B(0, 255, 0, 255)));  // the frame itself
        EXPECT_EQ(gles_->getGlDrawCallsLastFrame(), 1u);  // the frame's own calls only
    }
}

// The host's context goes (a phone in the background) and a new one comes: the renderer forgets
// the old objects and draws the same picture in the new context, uploading every texture again,
// the file texture from its file.
TEST_F(Gles2RendererTest, AfterALostContextTheSamePictureIsDrawnAgain) {
    std::string file = writeSwatch(tempDir() + "/lost.png", Color4B(255, 255, 0, 255));
    ASSERT_FALSE(file.empty());
    engine::Texture2D* fromFile = engine::Texture2D::createWithFile(file);
    ASSERT_NE(fromFile, nullptr);
    engine::Texture2D* four = fourColours();
    auto draw = [&](Renderer& r) {
        fill(r, four, 0, 0, 32, 32, kWhite);
        fill(r, fromFile, 32, 32, 64, 64, kWhite);
    };
    frame(*gles_, kBlack, draw);
    Pixels before = read(*gles_);
    EXPECT_FALSE(fromFile->hasPixelsInMemory());

    gles_->contextLost();
    context_.reset();  // every GL object goes with it
    std::string why;
    context_ = makeContext(kSide, kSide, &why);
    ASSERT_TRUE(context_) << why;
    frame(*gles_, kBlack, draw);
    EXPECT_EQ(gles_->getUploadsLastFrame(), 2u);
    Pixels after = read(*gles_);
    EXPECT_TRUE(near(after.at(40, 40), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(near(after.at(8, 8), Color4B(255, 0, 0, 255)));
    testing_support::PictureDifference d =
        testing_support::comparePictures(before.rgba, after.rgba, 0);
    EXPECT_EQ(d.differing, 0u) << d.describe(0);
    std::filesystem::remove_all(tempDir());
}

TEST_F(Gles2RendererTest, RefusesWithoutAContextAndForBadSizes) {
    engine::LogCapture log;
    std::unique_ptr<engine::Gles2Renderer> elsewhere;
    // No context is current on a new thread.
    std::thread([&elsewhere] {
        elsewhere = engine::Gles2Renderer::create(offscreenConfig());
    }).join();
    EXPECT_EQ(elsewhere, nullptr);
    EXPECT_TRUE(log.contains("no OpenGL ES context is current"));
    EXPECT_EQ(engine::Gles2Renderer::create(offscreenConfig(0)), nullptr);
    EXPECT_EQ(engine::Gles2Renderer::create(offscreenConfig(100000)), nullptr);
    gles_->setFrameSize(0, 10);  // refused: the frame stays
    EXPECT_EQ(gles_->getFrameSize().width, kSide);
}

}  // namespace
