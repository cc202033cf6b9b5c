#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/View.h"
#include "engine/render/Renderer.h"

namespace engine {

class EglOffscreenContext;
class Gles2Renderer;
class SdlRenderer;

/// How a headless run is set up.
struct HeadlessConfig {
    int frameWidth = 528;       ///< frame size in pixels
    int frameHeight = 792;      ///< frame size in pixels
    float designWidth = 704;    ///< design resolution in points (exact fit)
    float designHeight = 1056;  ///< design resolution in points (exact fit)
    int64_t startTime = 0;      ///< the virtual clock's start, seconds since the epoch
    uint64_t seed = 0;          ///< the engine's random seed
    /// True: pictures can be taken; `drawPicture` draws the current frame with the software
    /// renderer into an offscreen surface. False: there is no offscreen surface at all.
    /// (GLES2 runs can always take pictures.)
    bool offscreen = true;
    /// Sdl: frames go to the null renderer and pictures to SDL's software renderer. Gles2: every
    /// frame is drawn with OpenGL ES 2.0 into an EGL offscreen context, as on a phone, and
    /// pictures are read back from it.
    RendererBackend renderer = RendererBackend::Sdl;
};

/// The main loop without a display: the virtual clock moves on by exactly one frame interval per
/// frame, frames run back to back as fast as they can, audio is silent, pictures (if any) go to an
/// offscreen surface, and the keyboard is the host's (`HostKeyboard`: the host table hears it
/// shown and hidden; text is typed into the focused target directly). A run with the same
/// configuration and the same input repeats frame for frame. It owns the view and the renderers and
/// attaches them to the director.
///
/// With the SDL backend, frames are drawn into a null renderer (the scene is still visited every
/// frame, so drawing code runs as in a window); the software renderer draws only the frames a
/// picture is taken of, because rasterising every frame in software would make long runs many
/// times slower. With the GLES2 backend every frame is drawn through GL.
class HeadlessMainLoop {
public:
    HeadlessMainLoop();
    ~HeadlessMainLoop();
    HeadlessMainLoop(const HeadlessMainLoop&) = delete;
    HeadlessMainLoop& operator=(const HeadlessMainLoop&) = delete;

    /// Starts the virtual clock and the random sequence, makes the view and the renderer,
    /// attaches them to the director and installs silent audio. Returns false (logged) when the
    /// renderer (or, for GLES2, the EGL context) cannot be made.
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
    /// True when pictures can be taken.
    bool hasPictures() const { return picture_ || gles_; }
    /// The GLES2 renderer frames are drawn with, or null with the SDL backend.
    Gles2Renderer* getGles2Renderer() const { return gles_; }
    /// Where the GLES2 context came from ("EGL 1.5 Mesa Project (surfaceless platform), OpenGL ES
    /// 3.2 Mesa ..."), or "" with the SDL backend.
    std::string describeContext() const;
    /// Draws the running scene as it stands now (after the last frame) into the offscreen
    /// surface, without running a frame, and returns the renderer that holds the picture
    /// (owned); null when pictures are off.
    Renderer* drawPicture();

private:
    bool openGles2(const HeadlessConfig& config);

    View view_;
    std::unique_ptr<EglOffscreenContext> context_;  // declared first: it goes last
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlRenderer> picture_;
    Gles2Renderer* gles_ = nullptr;  // renderer_, when it is the GLES2 one
    bool background_ = false;
};

}  // namespace engine
