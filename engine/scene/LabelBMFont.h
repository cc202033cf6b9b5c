#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/resources/BitmapFont.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextAlignment.h"

namespace engine {

/// A text drawn with a bitmap font (`.fnt`): UTF-8 text, lines broken at "\n" and, with a width,
/// wrapped at spaces (or inside a word longer than the width). Each line is as wide as its
/// glyphs' advances plus kerning; lines sit left, centred or right within the width (or the
/// widest line). The content size is that width by the line count times the line height; the
/// anchor point is the centre. Layout happens only when the text, font, width or alignment
/// changes. A missing font is logged and the label keeps its text but draws nothing.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create();
    /// `width` in points; 0 means no wrapping.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::Left);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Loads another font (shared through the font cache).
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    /// The wrapping width in points; 0 for none.
    void setWidth(float width);
    float getWidth() const { return width_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }

    /// The font in use, or null.
    BitmapFont* getFont() const { return font_.get(); }
    /// Lines after wrapping, and each line's width in points.
    size_t getLineCount() const { return lineWidths_.size(); }
    const std::vector<float>& getLineWidths() const { return lineWidths_; }
    /// Glyph quads laid out (glyphs without pixels, such as spaces, have none).
    size_t getGlyphQuadCount() const { return quads_.size(); }

    void draw(Renderer* renderer, const DrawState& state) override;

protected:
    LabelBMFont() = default;

private:
    struct GlyphQuad {
        int page = 0;
        Vec2 positions[4];  // node space: bottom-left, bottom-right, top-left, top-right
        Vec2 texCoords[4];
    };

    std::string text_;
    std::string fntFile_;
    RefPtr<BitmapFont> font_;
    float width_ = 0;
    TextHAlignment alignment_ = TextHAlignment::Left;
    std::vector<float> lineWidths_;
    std::vector<GlyphQuad> quads_;  // sorted by page
    std::vector<Vertex> scratch_;   // per-draw world vertices, kept to avoid reallocation
    std::vector<uint16_t> indices_;

    void layout();
};

}  // namespace engine
