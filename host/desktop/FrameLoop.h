#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/platform/headless/HeadlessMainLoop.h"
#include "engine/platform/sdl/SdlMainLoop.h"

namespace desktop {

/// The host's view of a main loop, so that the scenario runner drives a window and a headless
/// run the same way.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    /// Runs one frame (handling window events first). Returns false once the loop has ended.
    virtual bool runFrame() = 0;
    /// True once the window closed or the director ended.
    virtual bool isQuit() const = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    /// Writes the last frame as a PNG. Returns false with `*error` set when it cannot.
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;
    /// "window", "offscreen", "null", "gles2 window" or "gles2 offscreen": what frames are drawn
    /// into.
    virtual const char* rendererKind() const = 0;
};

/// A loop around another one that hands it everything; a wrapper overrides what it adds (work
/// before each frame, a line after each trip to the background).
class WrappingFrameLoop : public FrameLoop {
public:
    explicit WrappingFrameLoop(std::unique_ptr<FrameLoop> inner) : inner_(std::move(inner)) {}
    bool runFrame() override { return inner_->runFrame(); }
    bool isQuit() const override { return inner_->isQuit(); }
    void enterBackground() override { inner_->enterBackground(); }
    void enterForeground() override { inner_->enterForeground(); }
    bool saveScreenshot(const std::string& path, std::string* error) override {
        return inner_->saveScreenshot(path, error);
    }
    const char* rendererKind() const override { return inner_->rendererKind(); }

protected:
    FrameLoop& inner() { return *inner_; }

private:
    std::unique_ptr<FrameLoop> inner_;
};

/// A headless loop behind the host's interface.
class HeadlessFrameLoop : public FrameLoop {
public:
    engine::HeadlessMainLoop& loop() { return loop_; }
    /// Waits for the network first (`engine::HttpClient::waitForAnswers`): on the virtual clock
    /// a request is answered in the frame after the one that sent it, in every run alike.
    bool runFrame() override;
    bool isQuit() const override;
    void enterBackground() override { loop_.enterBackground(); }
    void enterForeground() override { loop_.enterForeground(); }
    bool saveScreenshot(const std::string& path, std::string* error) override;
    const char* rendererKind() const override;

private:
    engine::HeadlessMainLoop loop_;
};

/// A window loop behind the host's interface.
class WindowFrameLoop : public FrameLoop {
public:
    engine::SdlMainLoop& loop() { return loop_; }
    bool runFrame() override { return loop_.runFrame(); }
    bool isQuit() const override { return loop_.isQuit(); }
    void enterBackground() override { loop_.enterBackground(); }
    void enterForeground() override { loop_.enterForeground(); }
    bool saveScreenshot(const std::string& path, std::string* error) override;
    const char* rendererKind() const override;

private:
    engine::SdlMainLoop loop_;
};

}  // namespace desktop
