#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An OpenGL ES 2.0 context of the process's own with a pbuffer surface, through EGL: what tests,
/// headless runs and the desktop JVM host draw into where no window or phone surface is there.
/// With Mesa it needs no display and no GPU: it asks for the surfaceless platform first (llvmpipe
/// renders in software), then for the default display. The pbuffer is the context's default
/// framebuffer, of the size asked for, so a renderer can present into it as into a phone's
/// surface and the host can read it back.
class EglOffscreenContext {
public:
    /// Makes the display, context and pbuffer and makes them current on this thread. Returns null
    /// when EGL cannot, logged and with the reason in `*whyNot` when given.
    static std::unique_ptr<EglOffscreenContext> create(int width, int height,
                                                       std::string* whyNot = nullptr);
    /// Releases the context from this thread (when it is current) and destroys it and its
    /// pbuffer. The EGL display stays initialised for the process (other contexts may use it).
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    /// Makes the context current on this thread. Returns false (logged) when EGL refuses.
    bool makeCurrent();
    /// True when this context is the calling thread's current one.
    bool isCurrent() const;
    /// True when any EGL context (this class's or the host's, as a phone's GL surface view makes)
    /// is current on the calling thread.
    static bool hasCurrentContext();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// "EGL 1.5 Mesa Project (surfaceless platform)": where the context came from.
    const std::string& describe() const { return description_; }

    /// Reads the default framebuffer (the pbuffer: what a host surface would show) as straight
    /// RGBA bytes, rows top to bottom. Returns false (logged) when GL cannot read it.
    bool readSurface(std::vector<unsigned char>* rgba) const;

private:
    EglOffscreenContext() = default;

    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    void* surface_ = nullptr;  // EGLSurface
    int width_ = 0, height_ = 0;
    std::string description_;
};

}  // namespace engine
