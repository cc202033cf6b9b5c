#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/PngCapture.h"

namespace {

// Noise does not compress, so the encoder's output runs over many of its buffers; every alpha
// value occurs, so nothing is premultiplied or dropped on the way.
TEST(PngCaptureTest, PicturesComeBackByteForByte) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tovaro-png-" + std::to_string(::getpid())))
            .string();
    engine::Random::seed(11);
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 7}, std::pair{300, 200}}) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<uint8_t>(i % 4 == 3 && i < 1024 ? i / 4 : engine::Random::next());
        const std::string file = dir + "/noise.png";
        ASSERT_TRUE(engine::savePngRgba(file, w, h, rgba));
        std::vector<uint8_t> back;
        int bw = 0, bh = 0;
        ASSERT_TRUE(engine::loadPngRgba(file, &back, &bw, &bh));
        EXPECT_EQ(bw, w);
        EXPECT_EQ(bh, h);
        EXPECT_TRUE(back == rgba) << w << " x " << h;
    }
    std::filesystem::remove_all(dir);
}

// A flat frame, as most of a screenshot is, compresses to a small part of its pixels.
TEST(PngCaptureTest, FlatPicturesCompress) {
    std::vector<uint8_t> rgba(528 * 792 * 4, 200);
    std::vector<uint8_t> png;
    ASSERT_TRUE(engine::encodePngRgba(528, 792, rgba, &png));
    EXPECT_LT(png.size(), rgba.size() / 100);
    EXPECT_FALSE(engine::encodePngRgba(528, 791, rgba, &png));
    EXPECT_TRUE(png.empty());
}

}  // namespace
