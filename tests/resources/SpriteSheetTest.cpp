/*
 * Loads small sprite sheets written to disk by the tests and follows their frames from the plist
 * text through the frame cache to the vertices a sprite submits. A recording renderer with an
 * identity view keeps those vertices in design points, so positions and texture coordinates can be
 * compared with numbers worked out by hand. The frame and texture caches are singletons, so each
 * test adds the sheets or images it needs before asking for them. Later tests cover bad input,
 * removal of overlapping sheets, batching, and how long cached textures live.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "support/RecordingRenderer.h"
#include "support/ResourceFixtures.h"

using namespace engine;
using testing_support::RecordingRenderer;

namespace {

// One frame of a generated sheet. The strings go into the plist as they are, so they must already
// have its "{{x,y},{w,h}}", "{x,y}" and "{w,h}" forms. Entries are brace-initialised by position,
// so the field order matters.
struct FrameEntry {
    std::string name, frame, offset, sourceSize;
    bool rotated;
};

// Builds the plist by plain concatenation with no XML escaping, so names must not contain
// characters such as & or <. The texture is given by bare file name, and the tests put the picture
// in the plist's own folder.
std::string sheetXml(const std::string& texture, const std::vector<FrameEntry>& frames) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "  <key>frames</key>\n  <dict>\n";
    for (const auto& f : frames) {
        xml += "    <key>" + f.name + "</key>\n    <dict>\n";
        xml += "      <key>frame</key><string>" + f.frame + "</string>\n";
        xml += "      <key>offset</key><string>" + f.offset + "</string>\n";
        xml +=
            std::string("      <key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        xml += "      <key>sourceSize</key><string>" + f.sourceSize + "</string>\n    </dict>\n";
    }
    xml +=
        "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n";
    xml += "    <key>textureFileName</key><string>" + texture +
           "</string>\n  </dict>\n</dict>\n</plist>\n";
    return xml;
}

// A 64 x 32 sheet. "rot.png" is a 12 x 20 picture stored a quarter turn clockwise at (10, 4),
// so its top-left pixel (painted red) lies at the stored area's top-right, (29, 4).
// "trim.png" is a 10 x 10 trim of a 20 x 20 source, its centre moved by (2, -3).
class SpriteSheetTest : public testing_support::ResourceTest {
protected:
    // The base set-up runs first, before anything is written under dir_. Only files are made here;
    // each test loads the sheet into the cache itself.
    void SetUp() override {
        ResourceTest::SetUp();
        ASSERT_TRUE(
            testing_support::writeImage(dir_.file("sheets/sheet.png"), 64, 32, [](int x, int y) {
                // Turned, the 12 x 20 picture fills 20 columns and 12 rows: x 10 to 29 and y 4 to
                // 15. The column 29 is therefore 10 + 20 - 1.
                return x == 29 && y == 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
            }));
        testing_support::writeText(
            dir_.file("sheets/sheet.plist"),
            sheetXml("sheet.png",
                     {{"rot.png", "{{10,4},{12,20}}", "{0,0}", "{12,20}", true},
                      {"trim.png", "{{40,0},{10,10}}", "{2,-3}", "{20,20}", false},
                      {"outside.png", "{{60,0},{10,10}}", "{0,0}", "{10,10}", false}}));
        sheet_ = dir_.file("sheets/sheet.plist");
    }
    std::string sheet_;
    RecordingRenderer renderer_;
};

// Reads one RGBA pixel from row-major data with row 0 at the top. In a 64-wide texture, (29, 4)
// starts at byte (4 * 64 + 29) * 4 = 1140. There is no range check, so x and y must lie inside the
// texture.
Color4B texel(const Texture2D* t, int x, int y) {
    const uint8_t* p = &t->getPixels()[(static_cast<size_t>(y) * t->getPixelsWide() + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << "y";
}

TEST_F(SpriteSheetTest, RotatedFrameResolvesToItsTextureRectangle) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet_));
    SpriteFrame* frame = cache->spriteFrameByName("rot.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isRotated());
    // The rectangle keeps the upright 12 x 20 size even though the stored area is 20 x 12;
    // isRotated() tells a reader to swap the sides.
    EXPECT_EQ(frame->getRect(), Rect(10, 4, 12, 20));
    ASSERT_EQ(frame->getTexture()->getPixelsWide(), 64);

    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 20));
    Vec2 pos[4], tex[4];
    ASSERT_TRUE(sprite->getLocalQuad(pos, tex));
    // The picture's corners BL, BR, TL, TR come from the stored area's TL, BL, TR, BR.
    expectNear(tex[0], Vec2(10 / 64.0f, 4 / 32.0f));
    // The swapped sides show here: the stored area ends at y = 4 + 12 = 16 and at x = 10 + 20 =
    // 30.
    expectNear(tex[1], Vec2(10 / 64.0f, 16 / 32.0f));
    expectNear(tex[2], Vec2(30 / 64.0f, 4 / 32.0f));
    expectNear(tex[3], Vec2(30 / 64.0f, 16 / 32.0f));
    expectNear(pos[0], Vec2(0, 0));
    expectNear(pos[3], Vec2(12, 20));
    // The texel just inside the picture's top-left corner is the red one.
    const int px = static_cast<int>(tex[2].x * 64) - 1, py = static_cast<int>(tex[2].y * 32);
    // The right edge, 30, is exclusive, so one is taken off to reach column 29; the top edge, 4,
    // is already the first row inside.
    EXPECT_EQ(texel(frame->getTexture(), px, py), Color4B(255, 0, 0, 255));
}

TEST_F(SpriteSheetTest, TrimmedFrameSitsAtItsOffsetAndDrawsWithPositionFlipOpacityAndColour) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet_));
    Sprite* sprite = Sprite::createWithSpriteFrameName("trim.png");
    // The content size is that of the untrimmed source, so trimming a picture does not change how
    // it is anchored or laid out.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    sprite->setPosition(100, 100);  // anchor at the centre: content origin at (90, 90)
    sprite->setOpacity(128);
    sprite->setColor(Color3B(255, 0, 0));

    // This refers to the renderer's own vector, which the next drawFrame clears and refills, so it
    // must be read before drawing again.
    const auto& batches = renderer_.drawFrame(sprite);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, sprite->getTexture());
    ASSERT_EQ(batches[0].vertices.size(), 4u);
    // (20 - 10) / 2 + 2 = 7 across, (20 - 10) / 2 - 3 = 2 up.
    expectNear(batches[0].vertices[0].position, Vec2(97, 92));
    expectNear(batches[0].vertices[3].position, Vec2(107, 102));
    // Vertex 0 is the bottom left. Positions grow upwards while texture rows grow downwards, so it
    // takes the frame's lower row edge, 0 + 10.
    expectNear(batches[0].vertices[0].texCoord, Vec2(40 / 64.0f, 10 / 32.0f));
    // Colour and opacity travel in the vertices; the shared texture is not touched.
    EXPECT_EQ(batches[0].vertices[0].color, Color4B(255, 0, 0, 128));

    sprite->setFlipX(true);  // mirrored within the content: 20 - 7 - 10 = 3 from the left
    renderer_.drawFrame(sprite);
    const auto& flipped = renderer_.batches()[0].vertices;
    expectNear(flipped[0].position, Vec2(93, 92));
    expectNear(flipped[0].texCoord, Vec2(50 / 64.0f, 10 / 32.0f));  // left edge shows the right
    expectNear(flipped[1].texCoord, Vec2(40 / 64.0f, 10 / 32.0f));

    // The horizontal flip is still on. Vertically the trim now starts at 20 - 2 - 10 = 8, giving
    // 90 + 8 = 98, and the bottom edge shows the frame's top row.
    sprite->setFlipY(true);
    renderer_.drawFrame(sprite);
    expectNear(renderer_.batches()[0].vertices[0].position, Vec2(93, 98));
    expectNear(renderer_.batches()[0].vertices[0].texCoord, Vec2(50 / 64.0f, 0));
}

TEST_F(SpriteSheetTest, MissingFramesAndSheetsAreLoggedAndLeaveEmptyResults) {
    LogCapture logs;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dir_.file("nowhere.plist")));
    EXPECT_TRUE(logs.contains("nowhere.plist"));

    // A well-formed sheet whose picture is missing fails as a whole, and the log names the
    // picture.
    testing_support::writeText(
        dir_.file("notex.plist"),
        sheetXml("gone.png", {{"x.png", "{{0,0},{4,4}}", "{0,0}", "{4,4}", false}}));
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dir_.file("notex.plist")));
    EXPECT_TRUE(logs.contains("gone.png"));
    testing_support::writeText(dir_.file("broken.plist"), "<plist><dict><key>frames</key><dict>");
    EXPECT_FALSE(cache->addSpriteFramesWithFile(dir_.file("broken.plist")));

    // One frame that does not fit its texture costs only that frame: the sheet still loads and
    // reports success.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet_));
    EXPECT_EQ(cache->findSpriteFrame("outside.png"), nullptr);  // 60 + 10 > 64: skipped
    EXPECT_TRUE(logs.contains("outside.png"));
    EXPECT_EQ(cache->spriteFrameByName("nope.png"), nullptr);
    EXPECT_TRUE(logs.contains("nope.png"));

    // A missing frame or file still yields a sprite, only one with no texture, no size and nothing
    // to draw. Callers can go on using it, and even a null display frame is accepted.
    Sprite* fromFrame = Sprite::createWithSpriteFrameName("nope.png");
    Sprite* fromFile = Sprite::create(dir_.file("nope.png"));
    for (Sprite* empty : {fromFrame, fromFile}) {
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->getTexture(), nullptr);
        EXPECT_EQ(empty->getContentSize(), Size());
        empty->setDisplayFrame(nullptr);
        EXPECT_TRUE(renderer_.drawFrame(empty).empty());
    }
}

TEST_F(SpriteSheetTest, RemovingASheetKeepsNamesALaterSheetReplaced) {
    ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("b.png"), 8, 8));
    testing_support::writeText(
        dir_.file("b.plist"),
        sheetXml("b.png", {{"trim.png", "{{0,0},{8,8}}", "{0,0}", "{8,8}", false},
                           {"b_only.png", "{{0,0},{4,4}}", "{0,0}", "{4,4}", false}}));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet_));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(dir_.file("b.plist")));
    // The later sheet takes over the shared name, so the rectangle is b's and not the 10 x 10 trim
    // of the first sheet.
    EXPECT_EQ(cache->findSpriteFrame("trim.png")->getRect(), Rect(0, 0, 8, 8));

    cache->removeSpriteFramesFromFile(sheet_);
    // This name was not replaced, so it goes with its sheet.
    EXPECT_EQ(cache->findSpriteFrame("rot.png"), nullptr);
    ASSERT_NE(cache->findSpriteFrame("trim.png"), nullptr);  // b's frame stays
    EXPECT_FALSE(cache->isSheetLoaded(sheet_));
    cache->removeSpriteFramesFromFile(dir_.file("b.plist"));
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(SpriteSheetTest, BatchChildrenShareOneTextureAndOneDrawCall) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet_));
    // The sprites resolve to this same picture through the plist, and the texture cache hands out
    // one object for both. Batching depends on that.
    SpriteBatchNode* batch = SpriteBatchNode::create(dir_.file("sheets/sheet.png"), 29);
    ASSERT_NE(batch->getTexture(), nullptr);
    // Two trimmed sprites and one rotated one. At two triangles each they make the 6 expected
    // below, all in one call.
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "rot.png" : "trim.png");
        EXPECT_EQ(s->getTexture(), batch->getTexture());
        s->setPosition(30.0f * i, 0);
        batch->addChild(s);
    }
    renderer_.drawFrame(batch);
    EXPECT_EQ(renderer_.getDrawCallsLastFrame(), 1u);
    EXPECT_EQ(renderer_.getTrianglesLastFrame(), 6u);

    LogCapture logs;
    ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("other.png"), 4, 4));
    batch->addChild(Sprite::create(dir_.file("other.png")));
    EXPECT_TRUE(logs.contains("other.png"));  // still drawn, but it breaks the batch
    renderer_.drawFrame(batch);
    EXPECT_EQ(renderer_.getDrawCallsLastFrame(), 2u);
}

TEST_F(SpriteSheetTest, TextureCacheSharesReloadsAndDropsUnusedTextures) {
    TextureCache* cache = TextureCache::getInstance();
    ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("photo.jpg"), 30, 18,
                                                 Color4B(200, 10, 10, 255), true));
    Texture2D* jpeg = cache->addImage(dir_.file("photo.jpg"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->getPixelsWide(), 30);
    EXPECT_EQ(jpeg->getPixelsHigh(), 18);
    EXPECT_EQ(cache->addImage(dir_.file("photo.jpg")), jpeg);

    ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("pic.png"), 16, 8));
    // The RefPtr keeps this texture alive through the purge below, whereas jpeg is a raw pointer
    // that holds nothing and is not used after it.
    RefPtr<Texture2D> png = cache->addImage(dir_.file("pic.png"));
    ASSERT_TRUE(png);
    const uint64_t generation = png->getGeneration();
    // The file changes size under the same name. Reloading must update the existing object, so
    // that pointers already held see 12 x 24, and raise its generation by one.
    ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("pic.png"), 12, 24));
    cache->reloadAllTextures();
    EXPECT_EQ(png->getPixelsWide(), 12);
    EXPECT_EQ(png->getPixelsHigh(), 24);
    EXPECT_EQ(png->getGeneration(), generation + 1);

    drain();
    cache->removeUnusedTextures();  // the JPEG is held by the cache alone
    EXPECT_EQ(cache->textureForKey(dir_.file("photo.jpg")), nullptr);
    EXPECT_EQ(cache->textureForKey(dir_.file("pic.png")), png.get());

    LogCapture logs;
    EXPECT_EQ(cache->addImage(dir_.file("absent.png")), nullptr);
    EXPECT_TRUE(logs.contains("absent.png"));
    // This file exists but does not hold a picture, so it fails on its contents and not on being
    // absent as the one above does.
    testing_support::writeText(dir_.file("fake.png"), "not a picture");
    EXPECT_EQ(cache->addImage(dir_.file("fake.png")), nullptr);
    EXPECT_TRUE(logs.contains("fake.png"));
}

}  // namespace
