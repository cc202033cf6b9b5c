#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

/// How far two pictures of one size lie apart.
struct PictureDifference {
    size_t pixels = 0;     ///< pixels compared
    size_t differing = 0;  ///< pixels with a channel (r, g, b or a) more than the tolerance apart
    int largest = 0;       ///< the largest difference of one channel anywhere, 0..255
    /// The share of differing pixels, 0..1.
    double share() const { return pixels ? static_cast<double>(differing) / pixels : 0; }
    /// "1234 of 418176 pixels (0.30 %) differ by more than 8; largest difference 255".
    std::string describe(int tolerance) const;
};

/// Compares two straight RGBA pictures (`width * height * 4` bytes each) channel by channel. Both
/// must be of one size; pictures of different sizes compare as wholly different.
PictureDifference comparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                  int tolerance);

/// As `comparePictures`, but a pixel of `a` also matches a pixel of `b` one pixel away (its 3 x 3
/// neighbourhood): two rasterisers that put an edge half a pixel apart then agree, while a
/// missing, misplaced or wrongly coloured picture still differs. Both must be `width` x `height`.
PictureDifference comparePicturesNearby(const std::vector<uint8_t>& a,
                                        const std::vector<uint8_t>& b, int width, int height,
                                        int tolerance);

}  // namespace testing_support
