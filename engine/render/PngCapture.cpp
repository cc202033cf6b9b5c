#include "engine/render/PngCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

bool savePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        log("savePngRgba: %s: %d x %d pixels do not match %zu bytes", path.c_str(), width, height,
            rgba.size());
        return false;
    }
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !FileUtils::createDirectories(path.substr(0, slash))) {
        log("savePngRgba: cannot create the folder of %s", path.c_str());
        return false;
    }
    // SDL only reads the pixels here; the const_cast does not lead to a write.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("savePngRgba: %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) log("savePngRgba: cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool loadPngRgba(const std::string& path, std::vector<uint8_t>* rgba, int* width, int* height) {
    rgba->clear();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        log("loadPngRgba: cannot read %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        log("loadPngRgba: cannot convert %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    *width = converted->w;
    *height = converted->h;
    rgba->resize(static_cast<size_t>(converted->w) * static_cast<size_t>(converted->h) * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(rgba->data() + static_cast<size_t>(y) * converted->w * 4,
                    static_cast<const uint8_t*>(converted->pixels) +
                        static_cast<size_t>(y) * converted->pitch,
                    static_cast<size_t>(converted->w) * 4);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace engine
