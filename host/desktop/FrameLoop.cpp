/*
 * Fills in where the headless and window loops differ: the network wait before a headless frame,
 * the renderer's name and the source of a screenshot's picture, with one shared helper turning a
 * missing renderer or a failed write into an error text.
 */
#include "host/desktop/FrameLoop.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

namespace desktop {

namespace {
bool save(engine::Renderer* renderer, const std::string& path, std::string* error) {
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

bool HeadlessFrameLoop::runFrame() {
    if (!engine::HttpClient::waitForAnswers())
        engine::log("desktop host: the network did not answer in time; the frame goes on");
    return loop_.runFrame();
}

bool HeadlessFrameLoop::isQuit() const {
    return engine::Director::getInstance()->isEnded();
}

const char* HeadlessFrameLoop::rendererKind() const {
    // Tested first, since `hasPictures` alone cannot tell the GLES2 renderer from another
    // offscreen one.
    if (loop_.getGles2Renderer()) return "gles2 offscreen";
    return loop_.hasPictures() ? "offscreen" : "null";
}

const char* WindowFrameLoop::rendererKind() const {
    return loop_.getGles2Renderer() ? "gles2 window" : "window";
}

bool HeadlessFrameLoop::saveScreenshot(const std::string& path, std::string* error) {
    // The result is passed on unchecked because `save` reports a null renderer itself.
    return save(loop_.drawPicture(), path, error);
}

bool WindowFrameLoop::saveScreenshot(const std::string& path, std::string* error) {
    return save(loop_.getFrameRenderer(), path, error);
}

}  // namespace desktop
