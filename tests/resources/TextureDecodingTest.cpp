// When a picture's pixels are decoded: a PNG added to the cache is known by its header's size and
// decoded when first needed, or ahead of its use on every core (Renderer::prepareTextures, which
// also uploads and lets the pixels go where the backend keeps its own copy); a file that fails
// is logged and not tried again; the old way, every picture decoded when added, on request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "support/ResourceFixtures.h"

using namespace engine;

namespace {

class TextureDecodingTest : public testing_support::ResourceTest {
protected:
    // A w x h picture whose pixel (x, y) is (x, y, seed, 255), written as a PNG.
    std::string picture(const std::string& name, int w, int h, uint8_t seed) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(testing_support::writeImage(path, w, h, [seed](int x, int y) {
            return Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y), seed, 255);
        }));
        return path;
    }
    // One frame of the 16 x 16 renderer with `t` drawn over all of it.
    static void drawOverTheFrame(SdlRenderer* sdl, Texture2D* t) {
        const Color4B white(255, 255, 255, 255);
        const Vertex quad[4] = {{{0, 16}, {0, 1}, white},
                                {{16, 16}, {1, 1}, white},
                                {{0, 0}, {0, 0}, white},
                                {{16, 0}, {1, 0}, white}};
        sdl->beginFrame(Color4B(0, 0, 0, 255));
        sdl->drawQuad(t, quad, BlendMode::Alpha);
        sdl->endFrame();
    }
    static bool holds(const Texture2D* t, uint8_t seed) {
        const std::vector<uint8_t>& p = t->getPixels();
        const size_t last = (static_cast<size_t>(t->getPixelsHigh()) * t->getPixelsWide() - 1) * 4;
        return p.size() == last + 4 && p[2] == seed && p[last] == t->getPixelsWide() - 1 &&
               p[last + 1] == t->getPixelsHigh() - 1 && p[last + 2] == seed;
    }
};

TEST_F(TextureDecodingTest, PicturesAreDecodedWhenFirstNeeded) {
    TextureCache* cache = TextureCache::getInstance();
    const uint64_t before = Texture2D::getDecodeCount();
    Texture2D* t = cache->addImage(picture("a.png", 30, 20, 7));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 30);
    EXPECT_EQ(t->getPixelsHigh(), 20);
    EXPECT_FALSE(t->hasPixelsInMemory());
    EXPECT_EQ(Texture2D::getDecodeCount(), before);
    EXPECT_TRUE(holds(t, 7));
    EXPECT_TRUE(t->hasPixelsInMemory());
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 1);

    cache->setEagerDecoding(true);
    Texture2D* now = cache->addImage(picture("b.png", 5, 6, 9));
    cache->setEagerDecoding(false);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->hasPixelsInMemory());
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 2);
}

TEST_F(TextureDecodingTest, ManyAreDecodedAtOnceAndAFailureIsNotTriedAgain) {
    TextureCache* cache = TextureCache::getInstance();
    std::vector<Texture2D*> all;
    for (int i = 0; i < 9; ++i)
        all.push_back(cache->addImage(
            picture("p" + std::to_string(i) + ".png", 40 + i, 30, static_cast<uint8_t>(i))));
    // A PNG whose header reads but whose data was cut off.
    const std::string cut = picture("cut.png", 64, 64, 1);
    std::string bytes;
    ASSERT_EQ(FileUtils::readFile(cut, &bytes, 1 << 20, nullptr), FileReadStatus::Ok);
    testing_support::writeText(cut, bytes.substr(0, 40));
    Texture2D* broken = cache->addImage(cut);
    ASSERT_NE(broken, nullptr);
    all.push_back(broken);
    all.push_back(nullptr);
    all.push_back(all[0]);

    LogCapture logs;
    const uint64_t before = Texture2D::getDecodeCount();
    std::vector<Texture2D*> handed;
    EXPECT_EQ(Texture2D::decodeAll(
                  all, [&](Texture2D* t) { handed.push_back(t); }, 4),
              9u);
    EXPECT_EQ(handed.size(), 9u);
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(holds(all[static_cast<size_t>(i)], static_cast<uint8_t>(i))) << i;
    EXPECT_TRUE(logs.contains("cut.png"));
    EXPECT_TRUE(broken->getPixels().empty());
    EXPECT_EQ(Texture2D::decodeAll(all, nullptr, 4),
              0u);  // nothing left, the broken one not retried
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 9);
}

TEST_F(TextureDecodingTest, PreparingUploadsAndLetsThePixelsGoUnlessNothingIsDrawn) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage(picture("a.png", 16, 16, 3));
    Texture2D* b = cache->addImage(picture("b.png", 8, 24, 4));
    NullRenderer null(Size(64, 64));
    null.prepareTextures({a, b});
    EXPECT_FALSE(a->hasPixelsInMemory());
    EXPECT_EQ(a->getGeneration(), 0u);

    std::unique_ptr<SdlRenderer> sdl = SdlRenderer::createOffscreen(64, 64);
    ASSERT_TRUE(sdl);
    const uint64_t before = Texture2D::getDecodeCount();
    sdl->prepareTextures({a, b});
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 2);
    EXPECT_EQ(sdl->getUploadedTextureCount(), 2u);
    EXPECT_FALSE(a->hasPixelsInMemory());  // SDL holds its copy
    EXPECT_FALSE(b->hasPixelsInMemory());
    EXPECT_TRUE(a->isOpaque(0, 0, 16, 16));  // known from when they were decoded
    EXPECT_TRUE(holds(b, 4));                // and the file gives them again
}

// A texture the renderer let go of is uploaded again, from its file, when it is drawn or prepared
// again; the null renderer and the former way (eager decoding) keep everything as it was.
TEST_F(TextureDecodingTest, AReleasedTextureComesBackFromItsFileWhenDrawnAgain) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage(picture("a.png", 16, 16, 3));
    Texture2D* b = cache->addImage(picture("b.png", 8, 24, 4));
    std::unique_ptr<SdlRenderer> sdl = SdlRenderer::createOffscreen(16, 16);
    ASSERT_TRUE(sdl);
    sdl->prepareTextures({a, b});
    ASSERT_EQ(sdl->getUploadedTextureCount(), 2u);

    const uint64_t before = Texture2D::getDecodeCount();
    sdl->releaseTextures({a, nullptr});
    EXPECT_EQ(sdl->getUploadedTextureCount(), 1u);
    EXPECT_FALSE(a->hasPixelsInMemory());
    EXPECT_EQ(Texture2D::getDecodeCount(), before) << "nothing decoded to let go";

    // Drawn again over the whole frame: decoded from the file and uploaded as at its first use.
    drawOverTheFrame(sdl.get(), a);
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 1);
    EXPECT_EQ(sdl->getUploadedTextureCount(), 2u);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl->readPixels(&rgba, &w, &h));
    ASSERT_EQ(rgba.size(), 16u * 16u * 4u);
    const size_t last = (16u * 16u - 1) * 4;  // the picture's pixel (15, 15): (15, 15, 3)
    EXPECT_EQ(rgba[last], 15);
    EXPECT_EQ(rgba[last + 1], 15);
    EXPECT_EQ(rgba[last + 2], 3);

    // Released and prepared: back before anything draws it.
    sdl->releaseTextures({b});
    sdl->prepareTextures({a, b});
    EXPECT_EQ(sdl->getUploadedTextureCount(), 2u);
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 2);

    cache->setEagerDecoding(true);
    sdl->releaseTextures({a, b});
    cache->setEagerDecoding(false);
    EXPECT_EQ(sdl->getUploadedTextureCount(), 2u) << "the former way keeps every picture";
}

// Pictures prepared on a worker thread are uploaded (and our copy let go) when the preparing is
// finished, whichever call finishes it; one drawn before that is decoded where it is drawn, and
// what the worker made for it is dropped, not kept beside the renderer's copy.
TEST_F(TextureDecodingTest, PicturesPreparedInTheBackgroundAreUploadedWhenFinished) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage(picture("a.png", 16, 16, 3));
    Texture2D* b = cache->addImage(picture("b.png", 8, 24, 4));
    std::unique_ptr<SdlRenderer> sdl = SdlRenderer::createOffscreen(16, 16);
    ASSERT_TRUE(sdl);
    const uint64_t before = Texture2D::getDecodeCount();

    sdl->prepareTexturesInBackground({a, b, nullptr});
    EXPECT_EQ(sdl->getUploadedTextureCount(), 0u) << "nothing uploaded before the finish";
    sdl->finishPreparing();
    EXPECT_EQ(sdl->getUploadedTextureCount(), 2u);
    EXPECT_FALSE(a->hasPixelsInMemory());
    EXPECT_FALSE(b->hasPixelsInMemory());
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 2);
    sdl->finishPreparing();  // nothing left to finish
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 2);

    // Released, then started again: the next release finishes it first.
    sdl->releaseTextures({a, b});
    sdl->prepareTexturesInBackground({a, b});
    sdl->releaseTextures({b});
    EXPECT_EQ(sdl->getUploadedTextureCount(), 1u);
    EXPECT_FALSE(a->hasPixelsInMemory());
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 4);

    // Drawn while the worker decodes it: decoded there, and the worker's picture dropped.
    sdl->releaseTextures({a});
    sdl->prepareTexturesInBackground({a});
    drawOverTheFrame(sdl.get(), a);
    sdl->finishPreparing();
    EXPECT_EQ(Texture2D::getDecodeCount(), before + 6);
    EXPECT_FALSE(a->hasPixelsInMemory()) << "no second copy beside SDL's";
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl->readPixels(&rgba, &w, &h));
    ASSERT_EQ(rgba.size(), 16u * 16u * 4u);
    EXPECT_EQ(rgba[(16u * 16u - 1) * 4 + 2], 3);

    // An unfinished preparing ends with its renderer.
    sdl->releaseTextures({a, b});
    sdl->prepareTexturesInBackground({a, b});
    sdl.reset();
    EXPECT_FALSE(a->hasPixelsInMemory());
    EXPECT_FALSE(b->hasPixelsInMemory());
}

}  // namespace
