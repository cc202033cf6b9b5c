#include "engine/resources/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <map>

#include "engine/base/Log.h"

namespace engine {

namespace {

uint64_t gNextTextureId = 1;
int gNextListenerId = 1;

std::map<int, std::function<void(uint64_t)>>& listeners() {
    static std::map<int, std::function<void(uint64_t)>> all;
    return all;
}

}  // namespace

Texture2D::Texture2D() : id_(gNextTextureId++) {}

Texture2D::~Texture2D() {
    auto copy = listeners();
    for (auto& entry : copy)
        entry.second(id_);
}

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    auto* t = new Texture2D;
    if (!t->loadFile(fullPath)) {
        delete t;
        return nullptr;
    }
    t->fromFile_ = true;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        log("Texture2D: bad pixel buffer for %s (%dx%d, %zu bytes)", key.c_str(), width, height,
            rgba.size());
        return nullptr;
    }
    auto* t = new Texture2D;
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    t->path_ = key;
    t->findOpaquePixels();
    t->autorelease();
    return t;
}

bool Texture2D::readPixelsFromFile(const std::string& fullPath, std::vector<uint8_t>* pixels,
                                   int* width, int* height) const {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        log("Texture2D: cannot load %s: %s", fullPath.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("Texture2D: cannot convert %s: %s", fullPath.c_str(), SDL_GetError());
        return false;
    }
    *width = rgba->w;
    *height = rgba->h;
    pixels->resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            pixels->data() + static_cast<size_t>(y) * rgba->w * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Texture2D::loadFile(const std::string& fullPath) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!readPixelsFromFile(fullPath, &pixels, &w, &h)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(pixels);
    discarded_ = false;
    path_ = fullPath;
    findOpaquePixels();
    return true;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    if (!discarded_) return pixels_;
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!readPixelsFromFile(path_, &pixels, &w, &h)) return pixels_;  // still empty
    if (w != width_ || h != height_) {
        // The file changed under us; only a reload may change the texture's size.
        log("Texture2D: %s is now %d x %d, not %d x %d; reload it first", path_.c_str(), w, h,
            width_, height_);
        return pixels_;
    }
    pixels_ = std::move(pixels);
    discarded_ = false;
    return pixels_;
}

void Texture2D::findOpaquePixels() {
    opaqueWordsPerRow_ = (static_cast<size_t>(width_) + 63) / 64;
    opaque_.assign(opaqueWordsPerRow_ * static_cast<size_t>(height_), 0);
    const uint8_t* alpha = pixels_.data() + 3;
    for (int y = 0; y < height_; ++y) {
        uint64_t* row = &opaque_[opaqueWordsPerRow_ * static_cast<size_t>(y)];
        for (int x = 0; x < width_; ++x, alpha += 4)
            if (*alpha == 255) row[x / 64] |= uint64_t{1} << (x % 64);
    }
}

bool Texture2D::isOpaque(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > width_ || y1 > height_ || x0 >= x1 || y0 >= y1) return false;
    // Bits x0 .. x1 - 1 of a row: whole words in the middle, masks at the two ends.
    const size_t first = static_cast<size_t>(x0) / 64, last = static_cast<size_t>(x1 - 1) / 64;
    const uint64_t all = ~uint64_t{0};
    const uint64_t firstMask = all << (x0 % 64);
    const uint64_t lastMask = all >> (63 - (x1 - 1) % 64);
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = &opaque_[opaqueWordsPerRow_ * static_cast<size_t>(y)];
        for (size_t w = first; w <= last; ++w) {
            uint64_t need = all;
            if (w == first) need &= firstMask;
            if (w == last) need &= lastMask;
            if ((row[w] & need) != need) return false;
        }
    }
    return true;
}

void Texture2D::discardPixels() {
    if (!fromFile_ || discarded_) return;
    std::vector<uint8_t>().swap(pixels_);
    discarded_ = true;
}

bool Texture2D::reload() {
    if (fromFile_ && !loadFile(path_)) return false;  // the old pixels (or none) stay
    ++generation_;
    return true;
}

float Texture2D::texelCoordinate(float texel, int side) {
    if (side <= 0) return 0;
    const float sideF = static_cast<float>(side);
    float coord = texel / sideF;
    for (int i = 0; i < 4 && coord * sideF < texel; ++i)
        coord = std::nextafter(coord, 2.0f);
    return coord;
}

int Texture2D::addDestroyListener(std::function<void(uint64_t)> listener) {
    int id = gNextListenerId++;
    listeners()[id] = std::move(listener);
    return id;
}

void Texture2D::removeDestroyListener(int id) {
    listeners().erase(id);
}

}  // namespace engine
