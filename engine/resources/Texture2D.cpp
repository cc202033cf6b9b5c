#include "engine/resources/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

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
    for (auto& entry : copy) entry.second(id_);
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
    t->autorelease();
    return t;
}

bool Texture2D::loadFile(const std::string& fullPath) {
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
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_ * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(width_) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    path_ = fullPath;
    return true;
}

bool Texture2D::reload() {
    if (fromFile_) {
        int w = width_, h = height_;
        std::vector<uint8_t> old = pixels_;
        if (!loadFile(path_)) {
            width_ = w;
            height_ = h;
            pixels_ = std::move(old);
            return false;
        }
    }
    ++generation_;
    return true;
}

int Texture2D::addDestroyListener(std::function<void(uint64_t)> listener) {
    int id = gNextListenerId++;
    listeners()[id] = std::move(listener);
    return id;
}

void Texture2D::removeDestroyListener(int id) { listeners().erase(id); }

}  // namespace engine
