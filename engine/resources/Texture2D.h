#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Thread;

namespace engine {

/// A picture: straight-alpha RGBA, 8 bits per channel, rows top to bottom. Its size is known
/// without any renderer; renderers upload the pixels on first use and again whenever the
/// generation changes (a reload after the graphics context was lost).
///
/// The pixels of a texture loaded from a file need not be in memory: a texture may be made with
/// its size alone (from the file's header) and decoded when something first asks for its pixels
/// or when `decodeAll` decodes many at once on every core, and a renderer that keeps its own copy
/// (on the device, or in SDL's texture) drops ours once it has uploaded it. Whoever asks for the
/// pixels again (a re-upload after a lost context, another renderer) gets them from the file.
class BackgroundDecode;

class Texture2D : public Ref {
public:
    /// Loads a PNG or JPEG file (full path), decoding it now. Returns an autoreleased texture, or
    /// null (logged).
    static Texture2D* createWithFile(const std::string& fullPath);
    /// A texture of a PNG file whose size is read from the file's header now and whose pixels
    /// are decoded when they are first needed. Any other file (a JPEG, a PNG whose header does
    /// not read) is decoded now, as `createWithFile` does. Returns an autoreleased texture, or
    /// null (logged).
    static Texture2D* createWithFileDecodedLater(const std::string& fullPath);
    /// Wraps pixels made in memory (`width * height * 4` bytes). `key` names it in logs.
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       const std::string& key);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// The size in points (one pixel per point).
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    /// `width * height * 4` bytes. Pixels that are not in memory are decoded from the file
    /// first; when that fails (logged once, until a reload) the result is empty.
    const std::vector<uint8_t>& getPixels() const;
    /// Frees the copy in memory of a texture loaded from a file (its size stays known); a texture
    /// made in memory keeps its pixels, since nothing could make them again.
    void discardPixels();
    /// False while the pixels are not in memory (not decoded yet, or discarded).
    bool hasPixelsInMemory() const { return !outOfMemory_; }
    /// True when every pixel of the rectangle from (`x0`, `y0`) up to, not including, (`x1`, `y1`)
    /// (texture pixels, top-left origin) has full alpha, so drawing it with alpha blending
    /// replaces what lies below. False for an empty rectangle, one reaching outside, and a
    /// texture never decoded. Known without the pixels: a bit per pixel is kept from when they
    /// were decoded.
    bool isOpaque(int x0, int y0, int x1, int y1) const;
    /// True for a texture loaded from a file (its pixels can be read again).
    bool isFromFile() const { return fromFile_; }
    /// The file it was loaded from, or the key it was made under.
    const std::string& getPath() const { return path_; }
    /// Unique for the life of the process; renderers cache uploads by it.
    uint64_t getId() const { return id_; }
    /// Grows by one at every reload.
    uint64_t getGeneration() const { return generation_; }

    /// Reads the file again (textures made in memory keep their pixels). Returns false (logged)
    /// when the file cannot be read; the old pixels stay.
    bool reload();

    /// Decodes, on up to `threads` threads at once (0: one per core), the pixels of every
    /// texture of `textures` (loaded from a file) that has none in memory, and hands each over
    /// on the calling thread as soon as it is done, then calls `ready` with it (which may upload
    /// and discard the pixels at once, so that no more than a few pictures are in memory at a
    /// time). Null entries and repeats are skipped; a file that fails is logged and left as
    /// `getPixels` would leave it. Returns how many textures got their pixels. Engine thread
    /// only (the decoding threads touch no texture).
    static size_t decodeAll(const std::vector<Texture2D*>& textures,
                            const std::function<void(Texture2D*)>& ready = nullptr,
                            unsigned threads = 0);
    /// How many times the pixels of a texture were decoded from its file, in this process.
    static uint64_t getDecodeCount();

    /// The texture coordinate (0..1) of the texel edge `texel` on a side of `side` texels: the
    /// nearest float to texel / side that gives back at least `texel` when multiplied by `side`
    /// in float. SDL's software renderer turns coordinates back into whole texels, and on a side
    /// that is not a power of two the plain quotient can come back a hair short: a frame would
    /// show its neighbour's column.
    static float texelCoordinate(float texel, int side);

    /// Called with a texture's id when it is destroyed, so that renderers drop their copies.
    /// Returns an id for `removeDestroyListener`.
    static int addDestroyListener(std::function<void(uint64_t textureId)> listener);
    static void removeDestroyListener(int id);

private:
    friend class BackgroundDecode;
    struct Decoded;

    Texture2D();
    bool loadFile(const std::string& fullPath);
    // Takes a decoded picture of the file; false (logged) when it is missing or not our size.
    bool install(Decoded&& decoded) const;

    int width_ = 0;
    int height_ = 0;
    std::string path_;
    bool fromFile_ = false;
    uint64_t id_ = 0;
    uint64_t generation_ = 0;
    // Mutable: pixels out of memory are decoded on demand, which changes nothing a caller sees.
    mutable std::vector<uint8_t> pixels_;
    mutable bool outOfMemory_ = false;
    mutable bool decodeFailed_ = false;  // the last decode failed; not tried again until a reload
    // One bit per pixel, set where alpha is 255: rows of `opaqueWordsPerRow_` words (empty until
    // the pixels were decoded once).
    mutable std::vector<uint64_t> opaque_;
    mutable size_t opaqueWordsPerRow_ = 0;
};

/// Pictures decoded on one worker thread while the engine thread goes on: made on the engine
/// thread with the textures (retained until it is destroyed) whose pixels are not in memory,
/// which start decoding at once; `finish` hands them over there. Destroying it without
/// `finish` waits for the thread and drops what it decoded.
class BackgroundDecode {
public:
    explicit BackgroundDecode(const std::vector<Texture2D*>& textures);
    ~BackgroundDecode();
    BackgroundDecode(const BackgroundDecode&) = delete;
    BackgroundDecode& operator=(const BackgroundDecode&) = delete;

    /// The textures it was made with (those that had no pixels in memory then).
    const std::vector<Texture2D*>& textures() const { return textures_; }
    /// Waits for the thread (at once when it is done), then gives every texture that still
    /// has no pixels in memory, and that `wanted` (when given) still wants, what was decoded for
    /// it, calling `ready` with each as `Texture2D::decodeAll` does. Returns how many got their
    /// pixels. Engine thread; once.
    size_t finish(const std::function<void(Texture2D*)>& ready = nullptr,
                  const std::function<bool(const Texture2D*)>& wanted = nullptr);

private:
    void wait();

    std::vector<Texture2D*> textures_;
    std::vector<std::string> paths_;  // the worker reads only these
    std::vector<Texture2D::Decoded> decoded_;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace engine
