/*
 * Wraps text with a font face, rasterises it into a white texture and draws that as one tinted
 * quad. layout() does the measuring: it fills lines_, lineWidths_ and the content size, and marks
 * the texture out of date. render() turns those results into pixels when getTexture() finds the
 * mark set, which draw() triggers. Both open the face by the same name and pixel size, so the
 * stored widths match the glyphs being rendered.
 */
#include "engine/scene/LabelTTF.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FontFace.h"
#include "engine/resources/FontTable.h"
#include "engine/resources/Utf8.h"

namespace engine {

namespace {

// Bounds against damaged layout values: no texture side beyond what any screen shows, no face
// size beyond a screen's height.
constexpr int kMaxTextureSide = 4096;  // pixels
constexpr float kMaxFontSize = 512;    // points

// Rounds to a whole pixel size within 1 to kMaxFontSize: 12.5 gives 13, 0 gives 1.
int pixelSize(float fontSize) {
    return static_cast<int>(std::lround(std::clamp(fontSize, 1.0f, kMaxFontSize)));
}

// Rounds to the nearest pixel and caps the result: 100.4 gives 100, 5000 gives 4096.
int clampedSide(float points) {
    if (!(points > 0)) return 0;  // also NaN
    return static_cast<int>(std::lround(std::min(points, static_cast<float>(kMaxTextureSide))));
}

// Works on bytes, which is sound for UTF-8: the space byte does not occur inside a multi-byte
// character.
std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Splits one paragraph into lines no wider than `width` pixels: at the last space that fits,
// else between characters, so that Chinese text (no spaces) wraps too.
void wrapParagraph(const FontFace& font, const std::string& paragraph, int width,
                   std::vector<std::string>* out) {
    // The whole paragraph is measured first, so text that fits skips the character-by-character
    // search.
    if (width <= 0 || font.measure(paragraph) <= width) {
        out->push_back(trimmedRight(paragraph));
        return;
    }
    // For n characters there are n + 1 offsets; character k spans cuts[k] to cuts[k + 1], so
    // slicing at cuts does not split a multi-byte character.
    const std::vector<size_t> cuts = utf8Boundaries(paragraph);
    size_t lineStart = 0;  // index into cuts
    while (lineStart + 1 < cuts.size()) {
        // The longest run of characters from lineStart that fits (at least one).
        size_t end = lineStart + 1;
        // The run starts with one character, so a glyph wider than the box gets a line of its own
        // and the loop still ends. Trimming before measuring lets the space after a fitting word
        // join the run, which the break search below depends on.
        while (end + 1 < cuts.size() &&
               font.measure(trimmedRight(
                   paragraph.substr(cuts[lineStart], cuts[end + 1] - cuts[lineStart]))) <= width)
            ++end;
        // When the run reaches the end of the paragraph, the rest fits and is taken whole.
        if (end + 1 < cuts.size()) {
            // Prefer breaking after a space inside the run.
            for (size_t k = end; k > lineStart + 1; --k) {
                // In "ab cd ef" with room for "ab cd e", end is 7; cuts[5] is a space, so end
                // becomes 6. The line is "ab cd" and the next starts at 'e'.
                if (paragraph[cuts[k - 1]] == ' ') {
                    end = k;
                    break;
                }
            }
        }
        out->push_back(
            trimmedRight(paragraph.substr(cuts[lineStart], cuts[end] - cuts[lineStart])));
        lineStart = end;
        // Spaces at the break belong to neither line. If nothing else is left, the outer loop ends
        // without adding an empty line.
        while (lineStart + 1 < cuts.size() && paragraph[cuts[lineStart]] == ' ')
            ++lineStart;
    }
}

}  // namespace

LabelTTF* LabelTTF::create() {
    auto* label = new LabelTTF;
    label->init();
    label->autorelease();
    return label;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    // The fields are set directly, so the text is laid out once rather than after each setter.
    LabelTTF* label = create();
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->layout();
    return label;
}

bool LabelTTF::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    layout();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    layout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    layout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    // Alignment moves pixels inside the box but leaves the lines and content size as they are, so
    // a new texture is enough.
    textureDirty_ = true;
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    textureDirty_ = true;
}

void LabelTTF::layout() {
    lines_.clear();
    lineWidths_.clear();
    textSize_ = Size();
    textureDirty_ = true;
    const FontFace* font = FontTable::getInstance()->openFont(fontName_, pixelSize(fontSize_));
    // Without a face lines_ stays empty, so render() makes no texture, and the box alone gives the
    // content size.
    if (!font) {
        lineSkip_ = 0;
        setContentSize(dimensions_);
        return;
    }
    lineSkip_ = font->getLineSkip();
    if (!text_.empty()) {
        // Floored before rounding, so lines wrap within the box: 100.6 gives 100, not 101. A width
        // below 1 becomes 0, which means no wrapping.
        const int boxWidth = dimensions_.width > 0 ? clampedSide(std::floor(dimensions_.width)) : 0;
        size_t start = 0;
        while (true) {
            // A text ending in "\n" leaves `start` at the text's size, where substr() is still
            // valid and gives an empty last paragraph.
            size_t newline = text_.find('\n', start);
            std::string paragraph = text_.substr(
                start, newline == std::string::npos ? std::string::npos : newline - start);
            paragraph.erase(std::remove(paragraph.begin(), paragraph.end(), '\r'), paragraph.end());
            wrapParagraph(*font, paragraph, boxWidth, &lines_);
            if (newline == std::string::npos) break;
            start = newline + 1;
        }
    }
    int widest = 0;
    for (const auto& line : lines_) {
        lineWidths_.push_back(font->measure(line));
        widest = std::max(widest, lineWidths_.back());
    }
    textSize_ = Size(static_cast<float>(widest),
                     static_cast<float>(lineSkip_ * static_cast<int>(lines_.size())));
    // Each side is chosen on its own: a box of 200 by 0 is 200 wide and as high as its lines.
    setContentSize(Size(dimensions_.width > 0 ? dimensions_.width : textSize_.width,
                        dimensions_.height > 0 ? dimensions_.height : textSize_.height));
}

void LabelTTF::render() {
    // Cleared before the early return below, so a label with nothing to render does not try again
    // at each draw.
    textureDirty_ = false;
    texture_ = nullptr;
    const int w = clampedSide(getContentSize().width);
    const int h = clampedSide(getContentSize().height);
    // Rounding loses at most half a pixel, so a gap above 1 means the side was capped: 100.4 stays
    // silent, 5000 is logged.
    if (w < getContentSize().width - 1 || h < getContentSize().height - 1)
        log("LabelTTF: a %.0f x %.0f box is larger than a texture can be; the text is cut at %d",
            getContentSize().width, getContentSize().height, kMaxTextureSide);
    const FontFace* font = FontTable::getInstance()->openFont(fontName_, pixelSize(fontSize_));
    if (!font || lines_.empty() || w <= 0 || h <= 0) return;
    ++renderCount_;

    // Four bytes per pixel, starting fully transparent.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    const int blockHeight = lineSkip_ * static_cast<int>(lines_.size());
    // Rows count down from the top. Three lines of 20 in a height of 100 start at 20 when centred
    // and at 40 at the bottom. A block taller than the box gives a negative top, and the bounds
    // checks below cut it.
    int top = 0;
    if (vAlignment_ == TextVAlignment::Center)
        top = (h - blockHeight) / 2;
    else if (vAlignment_ == TextVAlignment::Bottom)
        top = h - blockHeight;

    GlyphLine glyphs;
    for (size_t li = 0; li < lines_.size(); ++li) {
        if (lines_[li].empty() || !font->renderLine(lines_[li], &glyphs)) continue;
        int left = 0;
        if (hAlignment_ == TextHAlignment::Center)
            left = (w - lineWidths_[li]) / 2;
        else if (hAlignment_ == TextHAlignment::Right)
            left = w - lineWidths_[li];
        const int lineTop = top + lineSkip_ * static_cast<int>(li);
        for (int y = 0; y < glyphs.height; ++y) {
            const int dy = lineTop + y;
            if (dy < 0 || dy >= h) continue;
            const uint8_t* src = &glyphs.coverage[static_cast<size_t>(y) * glyphs.width];
            for (int x = 0; x < glyphs.width; ++x) {
                const int dx = left + x;
                if (dx < 0 || dx >= w) continue;
                // White text over white text: only coverage adds up.
                uint8_t* dst = &pixels[(static_cast<size_t>(dy) * w + dx) * 4];
                const unsigned a = src[x];
                dst[0] = dst[1] = dst[2] = 255;
                // Glyph rows of neighbouring lines may overlap, so coverage is combined instead of
                // overwritten: 128 over 128 gives 128 + 128 * 127 / 255 = 191. The result cannot
                // pass 255.
                dst[3] = static_cast<uint8_t>(a + dst[3] * (255 - a) / 255);
            }
        }
    }
    texture_ = Texture2D::createWithPixels(w, h, std::move(pixels), "LabelTTF:" + text_);
}

Texture2D* LabelTTF::getTexture() {
    // Rendering waits until here, so several changes in a row cost one texture.
    if (textureDirty_) render();
    return texture_.get();
}

void LabelTTF::draw(Renderer* renderer, const DrawState& state) {
    if (!renderer || state.opacity == 0) return;
    Texture2D* texture = getTexture();
    if (!texture) return;
    const Size& size = getContentSize();
    const Color4B color(state.color, state.opacity);
    // The texture's first row is the top of the text, so v is 0 at the top corners and 1 at the
    // bottom.
    const Vertex quad[4] = {
        {state.transform.apply(Vec2(0, 0)), Vec2(0, 1), color},
        {state.transform.apply(Vec2(size.width, 0)), Vec2(1, 1), color},
        {state.transform.apply(Vec2(0, size.height)), Vec2(0, 0), color},
        {state.transform.apply(Vec2(size.width, size.height)), Vec2(1, 0), color},
    };
    renderer->drawQuad(texture, quad, BlendMode::Alpha);
}

}  // namespace engine
