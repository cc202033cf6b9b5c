#include "support/PictureCompare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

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
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(a[i + c]) - int(b[i + c])));
        d.largest = std::max(d.largest, worst);
        if (worst > tolerance) ++d.differing;
    }
    return d;
}

}  // namespace testing_support
