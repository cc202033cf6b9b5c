/*
 * Checks where bitmap and TrueType labels put their text, how they wrap and align it, and what
 * they do when a font is missing. The bitmap tests use a tiny font written here, whose metrics are
 * known, so vertices are compared exactly. The TrueType tests use a real system face, so they
 * allow tolerances and scan the rendered texture for covered pixels. A TrueType label measures its
 * text without rendering it; the texture is made when it is asked for or drawn, which the render
 * count exposes. The last test follows font names to files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "support/RecordingRenderer.h"
#include "support/ResourceFixtures.h"

using namespace engine;
using testing_support::RecordingRenderer;

namespace {

// The TrueType tests need this face installed at exactly this path. It is also the answer the font
// table is expected to give when nothing better is found.
constexpr const char* kSystemFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Two pages. On page 0: "A" (advance 12) and "V" (advance 11) with the pair "AV" kerned by -3,
// and the space (advance 6, no pixels); on page 1: "B" (advance 9).
const char* kFnt =
    "info face=\"t\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2 packed=0\n"
    "page id=0 file=\"t_0.png\"\n"
    "page id=1 file=\"t_1.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=16 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=86 x=10 y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=11 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "char id=66 x=0 y=0 width=8 height=14 xoffset=0 yoffset=4 xadvance=9 page=1 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-3\n";

class LabelTest : public testing_support::ResourceTest {
protected:
    // The font names its page pictures without a folder, so they are written next to it under
    // fonts/.
    void SetUp() override {
        ResourceTest::SetUp();
        ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("fonts/t_0.png"), 64, 32));
        ASSERT_TRUE(testing_support::writeSolidImage(dir_.file("fonts/t_1.png"), 32, 32));
        testing_support::writeText(dir_.file("fonts/t.fnt"), kFnt);
        fnt_ = dir_.file("fonts/t.fnt");
    }
    std::string fnt_;
    RecordingRenderer renderer_;
};

TEST_F(LabelTest, BitmapLabelLaysOutKernedTextAndReportsItsWidth) {
    LabelBMFont* label = LabelBMFont::create("AV", fnt_);
    ASSERT_NE(label->getFont(), nullptr);
    // "A" advances 12, the pair takes back 3 and "V" advances 11, making 20. The height is one
    // lineHeight, also 20.
    EXPECT_EQ(label->getContentSize(), Size(12 - 3 + 11, 20));

    const auto& batches = renderer_.drawFrame(label);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 8u);
    // The label's centre is its anchor: content origin at (-10, -10). "A" starts at its xoffset 1,
    // "V" at the kerned pen 12 - 3 = 9; both tops are 2 below the line top.
    EXPECT_EQ(batches[0].vertices[0].position, Vec2(-9, -10 + 2));
    // Vertex 3 is the top right of "A": x is -10 + 1 + 10 = 1, and y is the line top, 10, less the
    // yoffset 2.
    EXPECT_EQ(batches[0].vertices[3].position, Vec2(1, 10 - 2));
    // Glyph quads follow each other four vertices at a time, so "V" starts at index 4. Its bottom
    // is 10 - 2 - 16 = -8, the same as -10 + 2.
    EXPECT_EQ(batches[0].vertices[4].position, Vec2(-1, -10 + 2));
    // The right edge of "V" on its page is 10 + 10 = 20, and its top is row 0.
    EXPECT_EQ(batches[0].vertices[7].texCoord, Vec2(20 / 64.0f, 0));

    label->setString("VA");  // no kerning that way round
    EXPECT_EQ(label->getContentSize().width, 23);
}

TEST_F(LabelTest, BitmapLabelBreaksWrapsAndAlignsLinesAcrossPages) {
    // With a width of 0 the text breaks only at the newline, and the block is as wide as its
    // longest line.
    LabelBMFont* label = LabelBMFont::create("AV\nB", fnt_, 0, TextHAlignment::Center);
    ASSERT_EQ(label->getLineCount(), 2u);
    EXPECT_EQ(label->getLineWidths()[0], 20);
    EXPECT_EQ(label->getLineWidths()[1], 9);
    EXPECT_EQ(label->getContentSize(), Size(20, 40));
    const auto& batches = renderer_.drawFrame(label);
    ASSERT_EQ(batches.size(), 2u);  // one per page
    EXPECT_NE(batches[0].texture, batches[1].texture);
    // "B" is centred on the 20-wide block: pen (20 - 9) / 2, 4 below the second line's top.
    ASSERT_EQ(batches[1].vertices.size(), 4u);
    // Vertex 2 is the top left. The second line's top is 20 above the content origin, and a
    // yoffset of 4 leaves 16.
    EXPECT_EQ(batches[1].vertices[2].position, Vec2(-10 + 5.5f, -20 + 16));

    label->setString("AV AV");
    // Unwrapped, the text would measure 20 + 6 + 20 = 46, so a width of 25 makes it break at the
    // space.
    label->setWidth(25);
    label->setAlignment(TextHAlignment::Right);
    ASSERT_EQ(label->getLineCount(), 2u);
    // Once a width is set it becomes the content width, even though each line measures 20.
    EXPECT_EQ(label->getContentSize(), Size(25, 40));
    // Four letters give four quads; the space adds none.
    EXPECT_EQ(label->getGlyphQuadCount(), 4u);
    renderer_.drawFrame(label);
    // Right-aligned in 25: the line starts at 5, "A" at 5 + 1; centre anchor: x - 12.5.
    EXPECT_EQ(renderer_.batches()[0].vertices[0].position.x, -12.5f + 6);
}

TEST_F(LabelTest, BitmapLabelWithMissingFontOrGlyphLogsAndGoesOn) {
    LogCapture logs;
    LabelBMFont* label = LabelBMFont::create("A?", fnt_);
    EXPECT_TRUE(logs.contains("U+003F"));
    // The unknown "?" adds no advance, so the width is that of "A" alone.
    EXPECT_EQ(label->getContentSize().width, 12);

    LabelBMFont* orphan = LabelBMFont::create("123", dir_.file("fonts/none.fnt"));
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(logs.contains("none.fnt"));
    // The text is kept even without a font, and setting it again is harmless: the label stays
    // empty in size and draws nothing.
    EXPECT_EQ(orphan->getString(), "123");
    orphan->setString("456");
    EXPECT_EQ(orphan->getContentSize(), Size());
    EXPECT_TRUE(renderer_.drawFrame(orphan).empty());

    testing_support::writeText(dir_.file("fonts/junk.fnt"), "this is not a font\n");
    EXPECT_EQ(LabelBMFont::create("1", dir_.file("fonts/junk.fnt"))->getFont(), nullptr);
}

// The rows and columns of a texture that hold any coverage.
struct Ink {
    // Inclusive pixel positions, with -1 meaning that nothing was found; rows count from the top.
    int top = -1, bottom = -1, left = -1, right = -1;
};

// Finds the bounds of the pixels whose alpha is at least 128, so faint edge pixels do not count. A
// blank texture leaves all four values at -1, which callers have to check before computing gaps.
Ink inkOf(const Texture2D* t) {
    Ink ink;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            if (t->getPixels()[(static_cast<size_t>(y) * t->getPixelsWide() + x) * 4 + 3] < 128)
                continue;
            // Rows are visited downwards, so the first hit fixes the top and the last one to write
            // sets the bottom.
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            // The -1 has to be tested for, since min would otherwise keep it for good; max below
            // needs no such test.
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

TEST_F(LabelTest, TrueTypeLabelMeasuresChineseTextWithoutARenderer) {
    const std::string text = "你确定要退出吗？";  // eight full-width characters
    LabelTTF* label = LabelTTF::create(text, kSystemFace, 24);
    ASSERT_EQ(label->getLines().size(), 1u);
    // A full-width character is about as wide as the font size, so eight come to about 192, give
    // or take a tenth.
    EXPECT_NEAR(label->getContentSize().width, 8 * 24, 8 * 24 * 0.1);
    EXPECT_GE(label->getContentSize().height, 24);
    EXPECT_LE(label->getContentSize().height, 40);
    EXPECT_EQ(label->getRenderCount(), 0u);  // measured, not yet rendered

    // A 100-point box wraps between characters; every line fits.
    LabelTTF* boxed = LabelTTF::create(text, kSystemFace, 24, Size(100, 0), TextHAlignment::Left);
    // At about 24 points each, roughly four characters fit in 100, so eight need at least two
    // lines.
    EXPECT_GE(boxed->getLines().size(), 2u);
    EXPECT_EQ(boxed->getContentSize().width, 100);
    EXPECT_EQ(boxed->getContentSize().height,
              label->getContentSize().height * boxed->getLines().size());
    std::string joined;
    for (const auto& line : boxed->getLines())
        joined += line;
    // Joining the lines gives back the whole text, so wrapping neither loses nor repeats a
    // character.
    EXPECT_EQ(joined, text);

    // Asking for the texture renders the label, with no renderer involved.
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), label->getContentSize());
    Ink ink = inkOf(texture);
    EXPECT_GE(ink.left, 0);
    EXPECT_GT(ink.right - ink.left, 150);  // the glyphs cover the line, not a single box
}

TEST_F(LabelTest, TrueTypeLabelAlignsInItsBoxAndRendersOnlyOnChange) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    const Case cases[] = {{TextHAlignment::Left, TextVAlignment::Top},
                          {TextHAlignment::Center, TextVAlignment::Center},
                          {TextHAlignment::Right, TextVAlignment::Bottom}};
    for (const Case& c : cases) {
        LabelTTF* label = LabelTTF::create("网络出错", kSystemFace, 20, Size(300, 100), c.h, c.v);
        ASSERT_EQ(label->getContentSize(), Size(300, 100));
        Ink ink = inkOf(label->getTexture());
        // Without any ink the gaps below would be worked out from -1 and mean nothing.
        ASSERT_GE(ink.top, 0);
        // The last column of a 300-wide texture is 299, so each gap counts the blank columns on
        // its side; the rows work the same way with 99.
        const int leftGap = ink.left, rightGap = 299 - ink.right;
        const int topGap = ink.top, bottomGap = 99 - ink.bottom;
        // The gap on the aligned side is small; centred, both gaps match.
        const int hGap = c.h == TextHAlignment::Left    ? leftGap
                         : c.h == TextHAlignment::Right ? rightGap
                                                        : std::abs(leftGap - rightGap);
        const int vGap = c.v == TextVAlignment::Top      ? topGap
                         : c.v == TextVAlignment::Bottom ? bottomGap
                                                         : std::abs(topGap - bottomGap);
        EXPECT_LT(hGap, 6) << static_cast<int>(c.h);
        EXPECT_LT(vGap, 10) << static_cast<int>(c.v);
        EXPECT_GT(leftGap + rightGap, 150);  // the text does not fill the box: the test can tell
    }

    LabelTTF* label = LabelTTF::create("1,000", kSystemFace, 20);
    renderer_.drawFrame(label);
    renderer_.drawFrame(label);
    // Colour and opacity are applied through the vertices, and setting the same string is no
    // change, so three draws still share one rendering.
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(100);
    label->setString("1,000");
    const auto& batches = renderer_.drawFrame(label);
    EXPECT_EQ(label->getRenderCount(), 1u);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, label->getTexture());
    EXPECT_EQ(batches[0].vertices[0].color, Color4B(255, 0, 0, 100));
    // Both changes are made before the next draw, so together they cost one rendering, taking the
    // count from 1 to 2.
    label->setString("2,000");
    label->setFontSize(22);
    renderer_.drawFrame(label);
    EXPECT_EQ(label->getRenderCount(), 2u);
}

TEST_F(LabelTest, TrueTypeLabelWithAbsurdBoxOrSizeIsBoundedAndLogged) {
    LogCapture logs;
    LabelTTF* label =
        LabelTTF::create("很大", kSystemFace, 1e7f, Size(1e9f, 40), TextHAlignment::Left);
    Texture2D* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    // The billion-point box is cut to 4096 pixels across, while its height of 40 is kept.
    EXPECT_EQ(texture->getPixelsWide(), 4096);
    EXPECT_EQ(texture->getPixelsHigh(), 40);
    EXPECT_TRUE(logs.contains("larger than a texture"));
    // A width that is not a number must still leave the label with a texture.
    label->setDimensions(Size(std::nanf(""), 0));
    EXPECT_NE(label->getTexture(), nullptr);
}

TEST_F(LabelTest, FontTableMapsSystemNamesToTheBundledFaceOrItsSystemCopy) {
    const char* saved = std::getenv("TOVARO_ASSET_ROOT");
    // Copied now because setenv may invalidate the pointer from getenv; later, saved only tells
    // whether the variable was set.
    const std::string restore = saved ? saved : "";
    ::setenv("TOVARO_ASSET_ROOT", dir_.path().c_str(), 1);
    LogCapture logs;
    FontTable* fonts = FontTable::getInstance();
    // No Fonts/ in this asset root: the system copy, with a log line.
    EXPECT_EQ(fonts->resolve("Helvetica"), kSystemFace);
    EXPECT_TRUE(logs.contains("wqy-microhei.ttc"));
    // Unknown names and missing face files fall back to the default face.
    EXPECT_EQ(fonts->resolve("Marker Felt"), kSystemFace);
    EXPECT_TRUE(logs.contains("Marker Felt"));
    EXPECT_EQ(fonts->resolve("Fonts/absent.ttf"), kSystemFace);
    EXPECT_TRUE(logs.contains("Fonts/absent.ttf"));

    // Links to the system face stand in for bundled fonts, so the same kind of lookup now ends
    // inside the asset root.
    std::filesystem::create_directories(dir_.file("Fonts"));
    std::filesystem::create_symlink(kSystemFace, dir_.file("Fonts/wqy-microhei.ttc"));
    std::filesystem::create_symlink(kSystemFace, dir_.file("Fonts/own.ttc"));
    EXPECT_EQ(fonts->resolve("Helvetica-Bold"), dir_.file("Fonts/wqy-microhei.ttc"));
    EXPECT_EQ(fonts->resolve("Fonts/own.ttc"), dir_.file("Fonts/own.ttc"));
    EXPECT_NE(fonts->openFont("Helvetica", 18), nullptr);
    // Both names lead to the same face, and at the same size they share one open font.
    EXPECT_EQ(fonts->openFont("Helvetica", 18), fonts->openFont("Helvetica-Bold", 18));

    // The checks above are all EXPECTs, which let the test run on after a failed check and reach
    // this restore. A variable that was unset is unset again, not left empty.
    if (saved)
        ::setenv("TOVARO_ASSET_ROOT", restore.c_str(), 1);
    else
        ::unsetenv("TOVARO_ASSET_ROOT");
}

}  // namespace
