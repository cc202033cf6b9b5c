#pragma once

// What the renderer tests of this folder share: a frame read back, a colour check with a
// tolerance, a quad in frame pixels and a small four-colour texture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture2D.h"

namespace render_test {

/// A frame read back: straight RGBA, rows top to bottom.
struct Pixels {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    engine::Color4B at(int x, int y) const {
        size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return engine::Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
};

/// Every channel of `got` within `tolerance` of `want`.
inline ::testing::AssertionResult near(const engine::Color4B& got, const engine::Color4B& want,
                                       int tolerance = 2) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
               << int(got.a) << "), want (" << int(want.r) << ", " << int(want.g) << ", "
               << int(want.b) << ", " << int(want.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

/// A quad covering pixels [x0, x1) x [y0, y1) of the frame (y down), for a renderer whose view
/// transform is the identity (design points are frame pixels).
inline void quad(engine::Vertex out[4], float x0, float y0, float x1, float y1,
                 const engine::Color4B& color) {
    // bottom-left, bottom-right, top-left, top-right in a y-down frame: "bottom" is y1
    out[0] = engine::Vertex{{x0, y1}, {0, 1}, color};
    out[1] = engine::Vertex{{x1, y1}, {1, 1}, color};
    out[2] = engine::Vertex{{x0, y0}, {0, 0}, color};
    out[3] = engine::Vertex{{x1, y0}, {1, 0}, color};
}

/// A 16 x 16 texture in four 8 x 8 quarters: red, green on the top; blue, white below. (SDL's
/// software triangle drawing samples textures of a texel or two wrongly; real pictures are
/// larger.) Autoreleased.
constexpr int kFourSide = 16;  // pixels
inline engine::Texture2D* fourColours() {
    std::vector<uint8_t> px(kFourSide * kFourSide * 4);
    for (int y = 0; y < kFourSide; ++y) {
        for (int x = 0; x < kFourSide; ++x) {
            bool right = x >= kFourSide / 2, below = y >= kFourSide / 2;
            engine::Color4B c =
                !below ? (right ? engine::Color4B(0, 255, 0, 255) : engine::Color4B(255, 0, 0, 255))
                       : (right ? engine::Color4B(255, 255, 255, 255)
                                : engine::Color4B(0, 0, 255, 255));
            uint8_t* p = &px[(static_cast<size_t>(y) * kFourSide + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return engine::Texture2D::createWithPixels(kFourSide, kFourSide, px, "four-colours");
}

}  // namespace render_test
