#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/View.h"

namespace engine {

class Renderer;
class SdlRenderer;

/// How a headless run is set up.
struct HeadlessConfig {
    int frameWidth = 528;       ///< frame size in pixels
    int frameHeight = 792;      ///< frame size in pixels
    float designWidth = 704;    ///< design resolution in points (exact fit)
    float designHeight = 1056;  ///< design resolution in points (exact fit)
    int64_t startTime = 0;      ///< the virtual clock's start, seconds since the epoch
    uint64_t seed = 0;          ///< the engine's random seed
    /// True: frames are drawn by the software renderer into an offscreen surface, so screenshots
    /// work. False: a null renderer draws nothing (faster; no pictures).
    bool offscreen = true;
};

/// The main loop without a display: the virtual clock moves on by exactly one frame interval per
/// frame, frames run back to back as fast as they can, audio is silent, and pictures (if any) go
/// to an offscreen surface. A run with the same configuration and the same input repeats frame
/// for frame. It owns the view and the renderer and attaches them to the director.
class HeadlessMainLoop {
public:
    HeadlessMainLoop() = default;
    ~HeadlessMainLoop();
    HeadlessMainLoop(const HeadlessMainLoop&) = delete;
    HeadlessMainLoop& operator=(const HeadlessMainLoop&) = delete;

    /// Starts the virtual clock and the random sequence, makes the view and the renderer,
    /// attaches them to the director and installs silent audio. Returns false (logged) when the
    /// renderer cannot be made.
    bool open(const HeadlessConfig& config);

    /// Runs one frame. Returns false once the director has ended.
    bool runFrame();
    /// Runs up to `frames` frames; stops early when the director ends. Returns the frames run.
    uint64_t run(uint64_t frames);

    /// Tells the application that the host went to the background or came back.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    View* getView() { return &view_; }
    /// The renderer frames are drawn into (owned).
    Renderer* getRenderer() const { return renderer_.get(); }
    /// The offscreen renderer, or null when pictures are off.
    SdlRenderer* getSdlRenderer() const { return sdlRenderer_; }

private:
    View view_;
    std::unique_ptr<Renderer> renderer_;
    SdlRenderer* sdlRenderer_ = nullptr;  // renderer_ when it is the offscreen one
    bool background_ = false;
};

}  // namespace engine
