/*
 * Turns a string into textured quads from a bitmap font and hands them to the renderer. Changes to
 * the text, font, width or alignment end in layout(), which decodes the text, wraps it paragraph
 * by paragraph with LineBreaker, sets the content size and fills quads_ in node space. draw() then
 * transforms the stored corners and issues triangles page by page, without measuring again. It
 * relies on layout() leaving quads_ empty while font_ is null.
 */
#include "engine/scene/LabelBMFont.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/resources/Utf8.h"

namespace engine {

namespace {

// A draw call's indices are 16-bit: at most this many glyphs per page go into one call.
constexpr size_t kMaxGlyphsPerCall = 65536 / 4;  // glyphs

// Measures and wraps code points with one font. It holds a reference, so it must not outlive the
// font; layout() makes one on the stack for a single pass.
struct LineBreaker {
    const BitmapFont& font;
    float width;  // 0: no wrapping

    // The pen movement from `cp` to `next`: the glyph's advance plus the pair's kerning. A `next`
    // of 0 marks the end of a line and leaves kerning out.
    float advance(uint32_t cp, uint32_t next) const {
        const BitmapFont::Glyph* g = font.glyph(cp);
        float a = g ? g->xAdvance : 0;
        return next ? a + font.kerning(cp, next) : a;
    }

    // The width of `line` from the first to `end` (exclusive), trailing spaces left out.
    float measure(const std::vector<uint32_t>& line, size_t end) const {
        // Spaces at the end take no room, so they do not shift a centred or right-aligned line.
        while (end > 0 && line[end - 1] == ' ')
            --end;
        float w = 0;
        for (size_t i = 0; i < end; ++i)
            w += advance(line[i], i + 1 < end ? line[i + 1] : 0);
        return w;
    }

    // Splits one paragraph (no "\n") into lines that fit the width.
    std::vector<std::vector<uint32_t>> wrap(const std::vector<uint32_t>& text) const {
        std::vector<std::vector<uint32_t>> lines;
        std::vector<uint32_t> line;
        for (size_t i = 0; i < text.size(); ++i) {
            line.push_back(text[i]);
            // A space is accepted without measuring, and a line's first character stays even if it
            // is wider than the width, so the loop cannot stall on it.
            if (width <= 0 || line.size() == 1 || text[i] == ' ' ||
                measure(line, line.size()) <= width)
                continue;
            // Overflow: break after the last space, else before this character.
            auto space = std::find(line.rbegin(), line.rend(), ' ');
            // The reverse iterator gives the index just after the space: for "ab cd" overflowing
            // at 'd', `rend - space` is 3, so "ab " stays and "cd" moves on.
            size_t cut =
                space != line.rend() ? static_cast<size_t>(line.rend() - space) : line.size() - 1;
            // For " abcd" overflowing at 'd' the cut would be 1 and the line would come out empty;
            // it becomes 4, giving " abc" and "d".
            if (std::all_of(line.begin(), line.begin() + static_cast<long>(cut),
                            [](uint32_t c) { return c == ' '; }))
                cut = line.size() - 1;  // only spaces before the break: break the word instead
            // Copied before the resize drops these characters. It holds at least the character
            // just added, because that one is not a space and the cut is at most `size - 1`.
            std::vector<uint32_t> rest(line.begin() + static_cast<long>(cut), line.end());
            line.resize(cut);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(line);
            line = rest;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        // Added even when empty, so a blank paragraph keeps its height: "a\n\nb" makes three
        // lines.
        lines.push_back(line);
        return lines;
    }
};

}  // namespace

LabelBMFont* LabelBMFont::create() {
    auto* label = new LabelBMFont;
    label->init();
    label->autorelease();
    return label;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment) {
    LabelBMFont* label = create();
    // The fields are set directly, so layout() runs once, from setFntFile().
    label->text_ = text;
    label->width_ = width < 0 ? 0 : width;
    label->alignment_ = alignment;
    label->setFntFile(fntFile);
    return label;
}

bool LabelBMFont::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    font_ = fntFile.empty() ? nullptr : BitmapFont::load(fntFile);
    if (!font_) log("LabelBMFont: no font %s; the label draws nothing", fntFile.c_str());
    layout();
}

void LabelBMFont::setWidth(float width) {
    // Clamped before the comparison, so a negative width on an unwrapped label changes nothing.
    width = width < 0 ? 0 : width;
    if (width == width_) return;
    width_ = width;
    layout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    layout();
}

void LabelBMFont::layout() {
    quads_.clear();
    lineWidths_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    const BitmapFont& font = *font_;
    LineBreaker breaker{font, width_};

    std::vector<std::vector<uint32_t>> lines;
    std::vector<uint32_t> paragraph;
    // Dropping "\r" makes "\r\n" a single break. The text after the last "\n" is wrapped below the
    // loop.
    for (uint32_t cp : decodeUtf8(text_)) {
        if (cp == '\n') {
            for (auto& l : breaker.wrap(paragraph))
                lines.push_back(std::move(l));
            paragraph.clear();
        } else if (cp != '\r') {
            paragraph.push_back(cp);
        }
    }
    for (auto& l : breaker.wrap(paragraph))
        lines.push_back(std::move(l));

    float widest = 0;
    for (const auto& l : lines) {
        lineWidths_.push_back(breaker.measure(l, l.size()));
        widest = std::max(widest, lineWidths_.back());
    }
    const float boxWidth = width_ > 0 ? width_ : widest;
    const float height = font.getLineHeight() * static_cast<float>(lines.size());
    // Empty text still yields one line of width 0, so its height is forced to 0 here.
    setContentSize(Size(boxWidth, text_.empty() ? 0 : height));

    std::set<uint32_t> missing;
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        // In a box 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
        float pen = 0;
        if (alignment_ == TextHAlignment::Center)
            pen = (boxWidth - lineWidths_[li]) / 2;
        else if (alignment_ == TextHAlignment::Right)
            pen = boxWidth - lineWidths_[li];
        // y grows upwards, so the first line has the highest top: three lines of height 20 have
        // tops 60, 40 and 20.
        const float lineTop = height - font.getLineHeight() * static_cast<float>(li);
        for (size_t i = 0; i < line.size(); ++i) {
            const BitmapFont::Glyph* g = font.glyph(line[i]);
            if (!g) {
                // Collected in a set, so a character repeated in the text is logged once per
                // layout.
                if (line[i] != ' ') missing.insert(line[i]);
                continue;
            }
            const auto& pages = font.getPages();
            // A page index out of range or a page without a texture gives no quad, but the pen
            // still advances and the spacing holds.
            Texture2D* page = g->page >= 0 && static_cast<size_t>(g->page) < pages.size()
                                  ? pages[g->page].get()
                                  : nullptr;
            if (page && g->rect.size.width > 0 && g->rect.size.height > 0) {
                GlyphQuad q;
                q.page = g->page;
                const float x0 = pen + g->xOffset, x1 = x0 + g->rect.size.width;
                // yOffset counts down from the line's top: top 60, offset 4 and height 10 span y
                // from 46 to 56.
                const float y1 = lineTop - g->yOffset, y0 = y1 - g->rect.size.height;
                q.positions[0] = Vec2(x0, y0);
                q.positions[1] = Vec2(x1, y0);
                q.positions[2] = Vec2(x0, y1);
                q.positions[3] = Vec2(x1, y1);
                const int tw = page->getPixelsWide(), th = page->getPixelsHigh();
                auto u = [tw](float x) { return Texture2D::texelCoordinate(x, tw); };
                auto v = [th](float y) { return Texture2D::texelCoordinate(y, th); };
                const Rect& r = g->rect;
                // The rect's origin is the glyph's upper edge in the page, so the bottom corners
                // take the larger y.
                q.texCoords[0] = Vec2(u(r.getMinX()), v(r.origin.y + r.size.height));
                q.texCoords[1] = Vec2(u(r.getMaxX()), v(r.origin.y + r.size.height));
                q.texCoords[2] = Vec2(u(r.getMinX()), v(r.origin.y));
                q.texCoords[3] = Vec2(u(r.getMaxX()), v(r.origin.y));
                quads_.push_back(q);
            }
            pen += breaker.advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        }
    }
    // Brings glyphs of one page together so that draw() needs few calls; being stable, it keeps
    // text order within a page.
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const GlyphQuad& a, const GlyphQuad& b) { return a.page < b.page; });
    for (uint32_t cp : missing)
        log("LabelBMFont: %s has no glyph for U+%04X", fntFile_.c_str(), static_cast<unsigned>(cp));
}

void LabelBMFont::draw(Renderer* renderer, const DrawState& state) {
    if (!renderer || quads_.empty() || state.opacity == 0) return;
    const Color4B color(state.color, state.opacity);
    const auto& pages = font_->getPages();
    size_t start = 0;
    while (start < quads_.size()) {
        // One call per run of glyphs on the same page.
        size_t end = start;
        // 16384 glyphs make 65536 vertices, whose last index, 65535, still fits in 16 bits.
        while (end < quads_.size() && quads_[end].page == quads_[start].page &&
               end - start < kMaxGlyphsPerCall)
            ++end;
        scratch_.clear();
        indices_.clear();
        for (size_t i = start; i < end; ++i) {
            // Indices restart at 0 for each call, since scratch_ was cleared. The second glyph has
            // base 4 and gets 4, 5, 6 and 6, 5, 7: two triangles sharing a diagonal.
            const auto base = static_cast<uint16_t>(scratch_.size());
            for (int k = 0; k < 4; ++k)
                scratch_.push_back(Vertex{state.transform.apply(quads_[i].positions[k]),
                                          quads_[i].texCoords[k], color});
            for (uint16_t k : {0, 1, 2, 2, 1, 3})
                indices_.push_back(static_cast<uint16_t>(base + k));
        }
        renderer->drawTriangles(pages[quads_[start].page].get(), scratch_.data(), scratch_.size(),
                                indices_.data(), indices_.size(), BlendMode::Alpha);
        start = end;
    }
}

}  // namespace engine
