/*
 * Builds test images pixel by pixel, either saved to disk through an SDL surface or held as a
 * texture.
 */
#include "support/ResourceFixtures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <vector>

namespace testing_support {

bool writeImage(const std::string& path, int w, int h,
                const std::function<engine::Color4B(int x, int y)>& color, bool jpeg) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them beyond w * 4.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = color(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    // JPEG is lossy and has no alpha, so exact colours can be expected back from PNG only.
    int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0;
}

engine::Texture2D* blankTexture(int w, int h) {
    // Widening w first keeps the byte count from overflowing int.
    return engine::Texture2D::createWithPixels(
        w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255), "blank");
}

}  // namespace testing_support
