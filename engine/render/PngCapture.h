#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Encodes straight RGBA pixels (`width * height * 4` bytes, rows top to bottom) as a PNG file's
/// bytes in `*png`, compressed for speed. Returns false (logged) on a bad size.
bool encodePngRgba(int width, int height, const std::vector<uint8_t>& rgba,
                   std::vector<uint8_t>* png);

/// Writes straight RGBA pixels (`width * height * 4` bytes, rows top to bottom) to a PNG file at
/// `path`, creating its folder when missing. Returns false (logged) on a bad size or a write
/// failure.
bool savePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

/// Reads a PNG file into straight RGBA pixels, rows top to bottom. Returns false (logged) when the
/// file cannot be read as a picture. Tests compare screenshots with it.
bool loadPngRgba(const std::string& path, std::vector<uint8_t>* rgba, int* width, int* height);

}  // namespace engine
