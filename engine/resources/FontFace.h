#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _TTF_Font;  // the rasteriser's face handle; kept out of the engine's public headers

namespace engine {

/// One line of text as coverage: `width * height` values, row by row from the top, 0 (none) to
/// 255 (full), one per pixel.
struct GlyphLine {
    int width = 0;                  ///< pixels
    int height = 0;                 ///< pixels
    std::vector<uint8_t> coverage;  ///< `width * height` values
};

/// A TrueType face at one pixel size: measures and rasterises UTF-8 lines, so that nodes that
/// draw text never see the rasteriser. Made and owned by `FontTable` (`openFont`); it lives until
/// the table is destroyed. Engine thread only.
class FontFace {
public:
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// The size it was opened at, in pixels per em.
    int getPixelSize() const { return pixelSize_; }
    /// Pixels from one line's top to the next line's top.
    int getLineSkip() const;
    /// The width of `utf8` as one line, in pixels; 0 for "" and for text the face cannot measure.
    int measure(const std::string& utf8) const;
    /// Rasterises `utf8` as one line into `*out`, as tall as the face's height. Returns false
    /// for "" and, logged, when the text cannot be rendered; `*out` is then empty.
    bool renderLine(const std::string& utf8, GlyphLine* out) const;
    /// True when the face has its own glyph for the code point `c` (a missing one is drawn as
    /// the face's empty box).
    bool hasGlyph(char32_t c) const;

private:
    friend class FontTable;
    FontFace(_TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {}
    ~FontFace();

    _TTF_Font* font_;  // owned
    int pixelSize_;
};

}  // namespace engine
