#include "host/desktop/FrameLoop.h"

#include "engine/core/Director.h"

namespace desktop {

namespace {
bool save(engine::SdlRenderer* renderer, const std::string& path, std::string* error) {
    if (!renderer) {
        *error = "no pictures are drawn in this run";
        return false;
    }
    if (!renderer->saveFramePng(path)) {
        *error = "cannot write " + path + " (see the log)";
        return false;
    }
    return true;
}
}  // namespace

bool HeadlessFrameLoop::isQuit() const {
    return engine::Director::getInstance()->isEnded();
}

bool HeadlessFrameLoop::saveScreenshot(const std::string& path, std::string* error) {
    return save(loop_.drawPicture(), path, error);
}

bool WindowFrameLoop::saveScreenshot(const std::string& path, std::string* error) {
    return save(loop_.getRenderer(), path, error);
}

}  // namespace desktop
