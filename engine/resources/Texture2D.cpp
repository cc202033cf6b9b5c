#include "engine/resources/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"

namespace engine {

namespace {

// A side larger than this in a file's header is taken for damage, not a picture (pixels).
constexpr uint32_t kMaxHeaderSide = 16384;
// Blocks of this many bytes or more are the system's, not the heap's (see below).
constexpr int kSystemBlockBytes = 512 * 1024;

uint64_t gNextTextureId = 1;
int gNextListenerId = 1;
std::atomic<uint64_t> gDecodes{0};

std::map<int, std::function<void(uint64_t)>>& listeners() {
    static std::map<int, std::function<void(uint64_t)>> all;
    return all;
}

// Pictures come and go by the megabyte (decoded on worker threads, freed once a renderer has its
// copy). glibc would keep such blocks in the heaps of the threads that made them once its
// adaptive threshold has grown (about as much again as was decoded, in a process that keeps no
// picture): from this size on, blocks come from the system and go back to it when freed.
void allocatePicturesFromTheSystem() {
#ifdef __GLIBC__
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, kSystemBlockBytes) == 1; }();
    (void)once;
#endif
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The size a PNG file's header gives (signature, then the IHDR chunk: length 13, type, width,
// height), or false when the file does not start as a PNG file does.
bool pngHeaderSize(const std::string& path, int* width, int* height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got != sizeof head || std::memcmp(head, kSignature, 8) != 0 ||
        bigEndian32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
    if (w == 0 || h == 0 || w > kMaxHeaderSide || h > kMaxHeaderSide) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

}  // namespace

// The pixels of a file and where they are opaque: what a decoding thread makes, handed to its
// texture on the engine thread.
struct Texture2D::Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint64_t> opaque;  // one bit per pixel, rows of (width + 63) / 64 words

    // Decodes `path` (any thread). Logs why it fails.
    static Decoded read(const std::string& path) {
        allocatePicturesFromTheSystem();
        Decoded d;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            log("Texture2D: cannot load %s: %s", path.c_str(), IMG_GetError());
            return d;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) {
            log("Texture2D: cannot convert %s: %s", path.c_str(), SDL_GetError());
            return d;
        }
        d.width = rgba->w;
        d.height = rgba->h;
        const size_t stride = static_cast<size_t>(rgba->w) * 4;
        d.pixels.resize(stride * static_cast<size_t>(rgba->h));
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(
                d.pixels.data() + static_cast<size_t>(y) * stride,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                stride);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        d.findOpaquePixels();
        d.ok = true;
        ++gDecodes;
        return d;
    }

    void findOpaquePixels() {
        const size_t words = (static_cast<size_t>(width) + 63) / 64;
        opaque.assign(words * static_cast<size_t>(height), 0);
        const uint8_t* alpha = pixels.data() + 3;
        for (int y = 0; y < height; ++y) {
            uint64_t* row = &opaque[words * static_cast<size_t>(y)];
            for (int x = 0; x < width; ++x, alpha += 4)
                if (*alpha == 255) row[x / 64] |= uint64_t{1} << (x % 64);
        }
    }
};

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
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithFileDecodedLater(const std::string& fullPath) {
    int w = 0, h = 0;
    if (!pngHeaderSize(fullPath, &w, &h)) return createWithFile(fullPath);
    auto* t = new Texture2D;
    t->width_ = w;
    t->height_ = h;
    t->path_ = fullPath;
    t->fromFile_ = true;
    t->outOfMemory_ = true;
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
    t->path_ = key;
    Decoded d;
    d.ok = true;
    d.width = width;
    d.height = height;
    d.pixels = std::move(rgba);
    d.findOpaquePixels();
    t->install(std::move(d));
    t->autorelease();
    return t;
}

bool Texture2D::loadFile(const std::string& fullPath) {
    Decoded d = Decoded::read(fullPath);
    if (!d.ok) return false;
    width_ = d.width;
    height_ = d.height;
    path_ = fullPath;
    fromFile_ = true;
    decodeFailed_ = false;
    return install(std::move(d));
}

bool Texture2D::install(Decoded&& decoded) const {
    if (!decoded.ok) {
        decodeFailed_ = true;
        return false;
    }
    if (decoded.width != width_ || decoded.height != height_) {
        // The file changed under us; only a reload may change the texture's size.
        log("Texture2D: %s is now %d x %d, not %d x %d; reload it first", path_.c_str(),
            decoded.width, decoded.height, width_, height_);
        decodeFailed_ = true;
        return false;
    }
    pixels_ = std::move(decoded.pixels);
    opaque_ = std::move(decoded.opaque);
    opaqueWordsPerRow_ = (static_cast<size_t>(width_) + 63) / 64;
    outOfMemory_ = false;
    decodeFailed_ = false;
    return true;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    if (!outOfMemory_ || decodeFailed_) return pixels_;  // empty after a failed decode
    // Logged without a time, so that runs with the same input log the same lines.
    log("Texture2D: decoding %s (%d x %d) where it is first needed", path_.c_str(), width_,
        height_);
    install(Decoded::read(path_));
    return pixels_;
}

size_t Texture2D::decodeAll(const std::vector<Texture2D*>& textures,
                            const std::function<void(Texture2D*)>& ready, unsigned threads) {
    std::vector<Texture2D*> todo;
    for (Texture2D* t : textures)
        if (t && t->fromFile_ && t->outOfMemory_ && !t->decodeFailed_ &&
            std::find(todo.begin(), todo.end(), t) == todo.end())
            todo.push_back(t);
    if (todo.empty()) return 0;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(todo.size()));
    // The loaders start on this thread: their first use sets shared state up.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    std::vector<Decoded> decoded(todo.size());
    std::mutex mutex;
    std::condition_variable done;
    std::vector<size_t> finished;  // indices decoded and not handed over yet
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < todo.size(); k = next++) {
            Decoded d = Decoded::read(todo[k]->path_);
            std::lock_guard<std::mutex> lock(mutex);
            decoded[k] = std::move(d);
            finished.push_back(k);
            done.notify_one();
        }
    };
    // SDL's threads, not std::thread: SDL keeps each thread's error text (a failed decode sets
    // one) until its own threads end, and would leak it for any other.
    auto run = [](void* w) {
        (*static_cast<decltype(work)*>(w))();
        return 0;
    };
    std::vector<SDL_Thread*> pool;
    for (unsigned i = 0; i < threads; ++i)
        if (SDL_Thread* t = SDL_CreateThread(run, "decode", &work)) pool.push_back(t);
    if (pool.empty()) work();  // no threads to be had: decode here
    size_t installed = 0, handed = 0, bytes = 0;
    while (handed < todo.size()) {
        std::vector<size_t> batch;
        {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait(lock, [&] { return !finished.empty(); });
            batch.swap(finished);
        }
        for (size_t k : batch) {
            ++handed;
            bytes += decoded[k].pixels.size();
            Decoded d;
            {
                std::lock_guard<std::mutex> lock(mutex);
                d = std::move(decoded[k]);
            }
            if (!todo[k]->install(std::move(d))) continue;
            ++installed;
            if (ready) ready(todo[k]);
        }
    }
    for (SDL_Thread* t : pool)
        SDL_WaitThread(t, nullptr);
    log("Texture2D: decoded %zu of %zu pictures (%.1f MiB) ahead of their use", installed,
        todo.size(), static_cast<double>(bytes) / (1 << 20));
    return installed;
}

BackgroundDecode::BackgroundDecode(const std::vector<Texture2D*>& textures) {
    for (Texture2D* t : textures)
        if (t && t->fromFile_ && t->outOfMemory_ && !t->decodeFailed_ &&
            std::find(textures_.begin(), textures_.end(), t) == textures_.end()) {
            t->retain();
            textures_.push_back(t);
            paths_.push_back(t->path_);
        }
    if (textures_.empty()) return;
    decoded_.resize(textures_.size());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);  // on this thread, as in decodeAll
    auto run = [](void* self) {
        auto* job = static_cast<BackgroundDecode*>(self);
        for (size_t k = 0; k < job->paths_.size(); ++k)
            job->decoded_[k] = Texture2D::Decoded::read(job->paths_[k]);
        return 0;
    };
    thread_ = SDL_CreateThread(run, "decode", this);
    // No thread to be had: the pictures are decoded where they are first needed.
    if (thread_ == nullptr) decoded_.clear();
}

BackgroundDecode::~BackgroundDecode() {
    wait();
    for (Texture2D* t : textures_)
        t->release();
}

void BackgroundDecode::wait() {
    if (thread_ == nullptr) return;
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
}

size_t BackgroundDecode::finish(const std::function<void(Texture2D*)>& ready,
                                const std::function<bool(const Texture2D*)>& wanted) {
    wait();
    size_t installed = 0, bytes = 0;
    for (size_t k = 0; k < decoded_.size(); ++k) {
        Texture2D* t = textures_[k];
        // Decoded meanwhile where it was drawn, or reloaded: ours is not wanted.
        if (!t->outOfMemory_ || t->decodeFailed_ || (wanted && !wanted(t))) continue;
        bytes += decoded_[k].pixels.size();
        if (!t->install(std::move(decoded_[k]))) continue;
        ++installed;
        if (ready) ready(t);
    }
    decoded_.clear();
    if (!textures_.empty())
        log("Texture2D: decoded %zu of %zu pictures (%.1f MiB) on a worker thread", installed,
            textures_.size(), static_cast<double>(bytes) / (1 << 20));
    return installed;
}

uint64_t Texture2D::getDecodeCount() {
    return gDecodes.load();
}

bool Texture2D::isOpaque(int x0, int y0, int x1, int y1) const {
    if (opaque_.empty() || x0 < 0 || y0 < 0 || x1 > width_ || y1 > height_ || x0 >= x1 || y0 >= y1)
        return false;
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
    if (!fromFile_ || outOfMemory_) return;
    std::vector<uint8_t>().swap(pixels_);
    outOfMemory_ = true;
}

bool Texture2D::reload() {
    if (fromFile_ && outOfMemory_) {
        // Not in memory: it stays so, at the file's size now, and is decoded when needed.
        int w = 0, h = 0;
        if (!pngHeaderSize(path_, &w, &h)) {
            Decoded d = Decoded::read(path_);
            if (!d.ok) return false;
            w = d.width, h = d.height;
        }
        width_ = w;
        height_ = h;
        decodeFailed_ = false;
    } else if (fromFile_) {
        // The file may have changed size since: read it as new, keeping the old pixels on failure.
        Decoded d = Decoded::read(path_);
        if (!d.ok) return false;
        width_ = d.width;
        height_ = d.height;
        install(std::move(d));
    }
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
