/*
 * Renders the director's running scene offscreen and copies the pixels back, so that single points
 * can then be looked up. A draw has to succeed before a lookup, since the lookup indexes the
 * copied pixels unchecked.
 */
#include "support/ScenePicture.h"

#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace testing_support {

ScenePicture::ScenePicture(int width, int height)
    : renderer_(engine::SdlRenderer::createOffscreen(width, height)) {}

ScenePicture::~ScenePicture() = default;

bool ScenePicture::draw(const engine::View& view, const char* name) {
    engine::Director* director = engine::Director::getInstance();
    if (!renderer_ || !director->getRunningScene()) return false;
    renderer_->setViewTransform(view.designToPixelsTransform());
    renderer_->beginFrame(director->getClearColor());
    director->getRunningScene()->visit(renderer_.get(), engine::DrawState());
    renderer_->endFrame();
    if (!renderer_->readPixels(&pixels_, &width_, &height_)) return false;
    // The pixels are already stored here, so a failed save returns false although the new picture
    // can be read.
    if (const char* dir = std::getenv("TOVARO_SCREENSHOT_DIR"))
        return renderer_->saveFramePng(std::string(dir) + "/" + name + ".png");
    return true;
}

engine::Color4B ScenePicture::at(float x, float y) const {
    // Rows are stored top first while y runs up: at height 1056, y 0 is row 1055. Fractions are
    // cut off, and one point counts as one pixel.
    size_t row = static_cast<size_t>(height_ - 1 - static_cast<int>(y));
    size_t i = (row * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return engine::Color4B(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

}  // namespace testing_support
