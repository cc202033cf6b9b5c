/*
 * Measures and rasterises single lines through SDL_ttf, using a face handle the object owns and
 * closes. Text is drawn in white and only its alpha is kept, so the result carries coverage and no
 * colour.
 */
#include "engine/resources/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Log.h"

namespace engine {

FontFace::~FontFace() {
    if (font_) TTF_CloseFont(font_);
}

int FontFace::getLineSkip() const {
    return TTF_FontLineSkip(font_);
}

int FontFace::measure(const std::string& utf8) const {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool FontFace::renderLine(const std::string& utf8, GlyphLine* out) const {
    *out = GlyphLine();
    if (utf8.empty()) return false;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), white);
    if (!rendered) {
        log("FontFace: cannot render \"%s\": %s", utf8.c_str(), TTF_GetError());
        return false;
    }
    // In a known byte order, so the coverage is the fourth byte of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the conversion is checked, so neither outcome leaks the first surface.
    SDL_FreeSurface(rendered);
    if (!rgba) {
        log("FontFace: cannot convert the rendering of \"%s\": %s", utf8.c_str(), SDL_GetError());
        return false;
    }
    out->width = rgba->w;
    out->height = rgba->h;
    out->coverage.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Source rows are stepped by `pitch`, which may be larger than `w * 4` bytes, while
        // `coverage` is packed with `w` values per row. Pixel x = 2 takes its alpha from byte 2 *
        // 4 + 3 = 11 of the row.
        const auto* row =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        uint8_t* dst = &out->coverage[static_cast<size_t>(y) * rgba->w];
        for (int x = 0; x < rgba->w; ++x)
            dst[x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool FontFace::hasGlyph(char32_t c) const {
    return font_ != nullptr && TTF_GlyphIsProvided32(font_, static_cast<Uint32>(c)) != 0;
}

}  // namespace engine
