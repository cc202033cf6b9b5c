#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class SdlRenderer;
class View;
}  // namespace engine

namespace testing_support {

/// Draws the running scene with the software renderer so that a test can read its pixels. With
/// TOVARO_SCREENSHOT_DIR set, every picture is also written there as `<name>.png`.
class ScenePicture {
public:
    /// A picture of `width` x `height` pixels.
    ScenePicture(int width, int height);
    ~ScenePicture();

    /// Draws the running scene through `view`. False when the scene could not be drawn, read back
    /// or saved.
    bool draw(const engine::View& view, const char* name);
    /// The pixel at a design point of the last picture (y up).
    engine::Color4B at(float x, float y) const;
    engine::Color4B at(engine::Vec2 p) const { return at(p.x, p.y); }

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace testing_support
