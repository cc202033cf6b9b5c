/*
 * Compares two pictures of four bytes per pixel and counts the pixels that differ by more than a
 * tolerance. One comparison looks at the same place in both, the other also accepts a match one
 * pixel away. Both judge a pixel by its worst channel and report pictures of unequal size as
 * wholly different.
 */
#include "support/PictureCompare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

namespace {

// For (10, 20, 30, 255) and (12, 20, 25, 255) the result is 5, from the third channel; differences
// are not summed.
int channelDistance(const uint8_t* p, const uint8_t* q) {
    int worst = 0;
    for (size_t c = 0; c < 4; ++c)
        worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
    return worst;
}

}  // namespace

std::string PictureDifference::describe(int tolerance) const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%zu of %zu pixels (%.2f %%) differ by more than %d; largest difference %d",
                  differing, pixels, share() * 100, tolerance, largest);
    return text;
}

PictureDifference comparePictures(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                  int tolerance) {
    PictureDifference d;
    d.pixels = std::max(a.size(), b.size()) / 4;
    if (a.size() != b.size()) {
        d.differing = d.pixels;
        d.largest = 255;
        return d;
    }
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        int worst = channelDistance(&a[i], &b[i]);
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++d.differing;
    }
    return d;
}

PictureDifference comparePicturesNearby(const std::vector<uint8_t>& a,
                                        const std::vector<uint8_t>& b, int width, int height,
                                        int tolerance) {
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    PictureDifference d;
    d.pixels = expected / 4;
    if (width <= 0 || height <= 0 || a.size() != expected || b.size() != expected) {
        d.pixels = std::max({expected, a.size(), b.size()}) / 4;
        d.differing = d.pixels;
        d.largest = 255;
        return d;
    }
    auto at = [width](const std::vector<uint8_t>& p, int x, int y) {
        return &p[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                  4];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The search ends at the first neighbour within tolerance, so largest may record a
            // distance that is not the closest one.
            int best = 255;
            for (int dy = -1; dy <= 1 && best > tolerance; ++dy) {
                for (int dx = -1; dx <= 1 && best > tolerance; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    // Pixels of a are looked up in b, not the reverse, so swapping the pictures
                    // can change the result.
                    best = std::min(best, channelDistance(at(a, x, y), at(b, nx, ny)));
                }
            }
            d.largest = std::max(d.largest, best);
            if (best > tolerance) ++d.differing;
        }
    }
    return d;
}

}  // namespace testing_support
