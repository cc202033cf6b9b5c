#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/View.h"
#include "engine/platform/sdl/SdlTextInput.h"
#include "engine/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Gles2Renderer;
class SdlRenderer;

/// How the window is set up.
struct WindowConfig {
    std::string title = "Tovaro";  ///< the window's caption
    /// Frame (and window) size in pixels; a window that would not fit on the screen's usable
    /// area is made smaller in the same shape (`fitFrameInside`), and the frame with it.
    int frameWidth = 528;
    int frameHeight = 792;      ///< see frameWidth
    float designWidth = 704;    ///< design resolution in points (exact fit)
    float designHeight = 1056;  ///< design resolution in points (exact fit)
    /// Sdl: the window's SDL renderer. Gles2: an OpenGL ES 2.0 context of the window's (through
    /// SDL), drawn into by the GLES2 backend as on a phone.
    RendererBackend renderer = RendererBackend::Sdl;
};

/// Shrinks `width` x `height` (pixels), keeping its shape, until it fits inside
/// `availableWidth` x `availableHeight`; a size that fits, or a non-positive one, is left alone.
void fitFrameInside(int* width, int* height, int availableWidth, int availableHeight);

/// The main loop of a desktop window. Each iteration turns SDL events into engine input, runs one
/// director frame and waits out the rest of the director's frame interval.
///
/// - The left mouse button is one finger (touch id 0): down, moves while held, up; leaving the
///   window's focus while it is down cancels the touch.
/// - Escape is the back key; so is Backspace while no edit box has the keyboard focus (with one,
///   Backspace deletes and Return submits). Typed and IME-committed text goes to the focused edit
///   box (`TextInput::getFocus`); SDL's text input is on while one has the focus (`SdlTextInput`,
///   installed as the keyboard while the window is open).
/// - Minimising the window sends the application to the background, restoring it brings it back;
///   no frames run in between.
/// - A lost render device (or lost render targets) drops every uploaded texture, reloads the
///   texture cache's files and posts "event_come_to_foreground".
/// - Closing the window, or the director ending, ends the loop.
/// It owns the window, the view and the renderer and attaches them to the director.
class SdlMainLoop {
public:
    SdlMainLoop();
    ~SdlMainLoop();
    SdlMainLoop(const SdlMainLoop&) = delete;
    SdlMainLoop& operator=(const SdlMainLoop&) = delete;

    /// Opens the window and its renderer and attaches them to the director. Returns false
    /// (logged) when there is no display or SDL cannot make them.
    bool open(const WindowConfig& config);

    /// Handles pending events, runs one frame (none while in the background) and paces to the
    /// director's frame interval. Returns false once the window closed or the director ended.
    bool runFrame();
    /// Runs frames until the window closes or the director ends.
    void run();
    /// True once the window was closed or the director ended.
    bool isQuit() const;

    /// Tells the application that the host went to the background or came back (what
    /// minimising and restoring the window do).
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    View* getView() { return &view_; }
    /// The window's SDL renderer (owned), or null when the window draws with GLES2.
    SdlRenderer* getRenderer() const { return renderer_.get(); }
    /// The window's GLES2 renderer (owned), or null when it draws with SDL's renderer.
    Gles2Renderer* getGles2Renderer() const { return gles_.get(); }
    /// Whichever of the two draws the window's frames.
    Renderer* getFrameRenderer() const;

private:
    bool openGles2(int frameWidth, int frameHeight);
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void resetRenderDevice();
    void pace();
    void mouseToFrame(int x, int y, float* fx, float* fy) const;

    View view_;
    SDL_Window* window_ = nullptr;  // owned
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlTextInput> keyboard_;
    void* glContext_ = nullptr;  // owned SDL_GLContext, with the GLES2 backend
    std::unique_ptr<Gles2Renderer> gles_;
    bool videoStarted_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    uint64_t nextFrameTicks_ = 0;  // performance-counter ticks when the next frame is due
};

}  // namespace engine
