#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

/// A bitmap font read from an AngelCode text `.fnt` file: glyph rectangles on one or more page
/// textures, their placement, advances and kerning pairs. Values are in pixels (one pixel per
/// design point). Loaded fonts are shared through a cache keyed by full path.
class BitmapFont : public Ref {
public:
    /// One glyph's record.
    struct Glyph {
        Rect rect;           ///< pixels on its page, top-left origin
        float xOffset = 0;   ///< from the pen position to the glyph's left edge, pixels
        float yOffset = 0;   ///< from the line top down to the glyph's top edge, pixels
        float xAdvance = 0;  ///< how far the pen moves after it, pixels
        int page = 0;        ///< index into the pages
    };

    /// The font of an asset `.fnt` file, loaded on first use and cached. Null (logged, naming
    /// the file) when the file is missing or not a font; a missing page is logged and its glyphs
    /// are drawn as nothing.
    static BitmapFont* load(const std::string& fntFile);
    /// Parses `.fnt` text; page files are taken relative to `folder`. Autoreleased, or null
    /// (logged with `source`) when the text holds no `common` line or no glyphs.
    static BitmapFont* parse(const std::string& text, const std::string& folder,
                             const std::string& source);
    /// Forgets every cached font (tests, shutdown).
    static void purgeCache();

    /// Distance from one line's top to the next, pixels.
    float getLineHeight() const { return lineHeight_; }
    /// Distance from a line's top to its baseline, pixels.
    float getBase() const { return base_; }
    /// The glyph of a Unicode code point, or null.
    const Glyph* glyph(uint32_t codePoint) const;
    /// The kerning between two code points (added to the first's advance), pixels.
    float kerning(uint32_t first, uint32_t second) const;
    /// Page textures (retained); an entry is null when its file could not be loaded.
    const std::vector<RefPtr<Texture2D>>& getPages() const { return pages_; }

private:
    BitmapFont() = default;
    float lineHeight_ = 0;
    float base_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kernings_;  // (first << 32 | second) -> amount
    std::vector<RefPtr<Texture2D>> pages_;
};

}  // namespace engine
