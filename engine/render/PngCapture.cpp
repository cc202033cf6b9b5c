#include "engine/render/PngCapture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {

// Screenshots are written for people and tests to look at, many per run: speed matters more than
// the last tenth of the size. zlib's fastest level on unfiltered rows is about four times as fast
// as SDL_image's writer (libpng's defaults) for files about 15 % larger.
constexpr int kCompressionLevel = 1;
// zlib's input and output are handed over in pieces of at most this many bytes.
constexpr size_t kDeflateChunk = 1 << 20;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kFilterNone = 0;  // PNG row filter type 0: the row as it is
constexpr uint8_t kColourRgba = 6;  // PNG colour type 6: red, green, blue, alpha

void putBigEndian32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<uint8_t>(value >> shift));
}

// Appends one chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<uint8_t>* out, const char type[4], const uint8_t* data, size_t size) {
    putBigEndian32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    if (size) out->insert(out->end(), data, data + size);
    const uLong crc = crc32(0L, out->data() + typeAt, static_cast<uInt>(size + 4));
    putBigEndian32(out, static_cast<uint32_t>(crc));
}

// Feeds `size` bytes to the compressor, collecting what it writes in `out`.
bool deflateBytes(z_stream* zs, const uint8_t* data, size_t size, int flush,
                  std::vector<uint8_t>* out) {
    uint8_t buffer[64 * 1024];
    do {
        const size_t piece = std::min(size, kDeflateChunk);
        zs->next_in = const_cast<Bytef*>(data);  // zlib only reads it
        zs->avail_in = static_cast<uInt>(piece);
        data += piece;
        size -= piece;
        const int pieceFlush = size ? Z_NO_FLUSH : flush;
        do {
            zs->next_out = buffer;
            zs->avail_out = sizeof buffer;
            const int rc = deflate(zs, pieceFlush);
            if (rc == Z_STREAM_ERROR) return false;
            out->insert(out->end(), buffer, buffer + (sizeof buffer - zs->avail_out));
        } while (zs->avail_out == 0);
    } while (size);
    return true;
}

}  // namespace

bool encodePngRgba(int width, int height, const std::vector<uint8_t>& rgba,
                   std::vector<uint8_t>* png) {
    png->clear();
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        log("encodePngRgba: %d x %d pixels do not match %zu bytes", width, height, rgba.size());
        return false;
    }
    z_stream zs{};
    if (deflateInit(&zs, kCompressionLevel) != Z_OK) {
        log("encodePngRgba: zlib cannot start: %s", zs.msg ? zs.msg : "no reason given");
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> idat;
    idat.reserve(stride * static_cast<size_t>(height) / 4);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        ok = deflateBytes(&zs, &kFilterNone, 1, Z_NO_FLUSH, &idat) &&
             deflateBytes(&zs, rgba.data() + stride * static_cast<size_t>(y), stride,
                          y + 1 == height ? Z_FINISH : Z_NO_FLUSH, &idat);
    }
    deflateEnd(&zs);
    if (!ok) {
        log("encodePngRgba: zlib failed on a %d x %d picture", width, height);
        return false;
    }
    std::vector<uint8_t> header;
    putBigEndian32(&header, static_cast<uint32_t>(width));
    putBigEndian32(&header, static_cast<uint32_t>(height));
    // 8 bits a channel, RGBA, deflate, adaptive filtering (every row says its filter), no
    // interlace.
    header.insert(header.end(), {8, kColourRgba, 0, 0, 0});
    png->reserve(idat.size() + 64);
    png->insert(png->end(), kSignature, kSignature + sizeof kSignature);
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", idat.data(), idat.size());
    putChunk(png, "IEND", nullptr, 0);
    return true;
}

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
    std::vector<uint8_t> png;
    if (!encodePngRgba(width, height, rgba, &png)) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) log("savePngRgba: cannot write %s: %s", path.c_str(), std::strerror(errno));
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
