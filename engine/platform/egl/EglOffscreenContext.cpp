/*
 * Builds an OpenGL ES 2 context that draws into a pbuffer, in a fixed chain: pick a display,
 * initialise it, choose a config, create the context, create the surface, make both current, then
 * ask GL for its version. Each handle is stored in the object as soon as it exists, so a failure
 * at any step lets the destructor undo just what was made. Reading pixels back depends on the
 * context being current on the calling thread, which is per-thread EGL state and not something the
 * object tracks itself.
 */
#include "engine/platform/egl/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

// eglGetError also resets the stored error, and each thread has its own, so this has to run on the
// failing thread straight after the failed call and gives the code once.
std::string eglErrorText() {
    char text[32];
    std::snprintf(text, sizeof text, "EGL error 0x%x", static_cast<unsigned>(eglGetError()));
    return text;
}

// Matches whole space-separated words, since one extension name can be the beginning of another.
// Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the hit at offset 0 is
// followed by '_' and is passed over; the hit at offset 19 has a space before it and the
// terminator after it, so it counts. A null list holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        // The comparison with the list's start comes first so that at[-1] is not read in front of
        // the string.
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

// Mesa's surfaceless platform needs neither a display server nor a GPU; the default display is
// what a machine with a real EGL (a phone, a desktop driver) offers.
EGLDisplay openDisplay(std::string* platform) {
    // Asking without a display gives the client extensions, which are known before any display
    // exists. An EGL that lacks them answers null, and the search then reports the platform as
    // absent.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // A missing entry point or a refused display falls through to the default display;
        // `*platform` is set on both paths because the caller puts it into its messages.
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) {
                *platform = "surfaceless platform";
                return display;
            }
        }
    }
    *platform = "default display";
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int width, int height,
                                                                 std::string* whyNot) {
    std::unique_ptr<EglOffscreenContext> c(new EglOffscreenContext);
    // Returning null from here also destroys `c`, and with it whatever context or surface was
    // already made. The reason is built by the caller before that cleanup runs, so the cleanup's
    // own EGL calls cannot replace the error code in it.
    auto fail = [&](const std::string& why) -> std::unique_ptr<EglOffscreenContext> {
        log("EglOffscreenContext: %s", why.c_str());
        if (whyNot) *whyNot = why;
        return nullptr;
    };
    // Checked before EGL is touched. The upper limit also bounds the read-back: 8192 x 8192 x 4 is
    // 268,435,456 bytes, which still fits a signed 32-bit length.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return fail("bad surface size " + std::to_string(width) + " x " + std::to_string(height));
    std::string platform;
    EGLDisplay display = openDisplay(&platform);
    if (display == EGL_NO_DISPLAY) return fail("no EGL display (" + eglErrorText() + ")");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return fail("cannot initialise the EGL " + platform + " (" + eglErrorText() +
                    "); is Mesa's libegl-mesa0 installed?");
    // The display stays initialised for the rest of the process: EGL hands out one display per
    // platform, so terminating it would pull every other context of the process away too, and
    // terminating Mesa's unloads its driver, which leaves its allocations behind.
    c->display_ = display;
    const char* vendor = eglQueryString(display, EGL_VENDOR);
    c->description_ = "EGL " + std::to_string(major) + "." + std::to_string(minor) + " " +
                      (vendor ? vendor : "(unknown vendor)") + " (" + platform + ")";

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count has to be tested as well.
    // The sizes asked for are minimums, and only the first match is taken.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        return fail(c->description_ + " has no RGBA8 OpenGL ES 2 pbuffer configuration");
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so this must come before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("EGL has no OpenGL ES (" + eglErrorText() + ")");
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    c->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (c->context_ == EGL_NO_CONTEXT)
        return fail("cannot create an OpenGL ES 2 context (" + eglErrorText() + ")");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    // Uses the same config as the context; EGL refuses to make a context and a surface current
    // together when their configs are incompatible.
    c->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (c->surface_ == EGL_NO_SURFACE)
        return fail("cannot create a " + std::to_string(width) + " x " + std::to_string(height) +
                    " pbuffer (" + eglErrorText() + ")");
    c->width_ = width;
    c->height_ = height;
    if (!c->makeCurrent()) return fail("cannot make the context current (" + eglErrorText() + ")");
    // glGetString needs a current context, so this doubles as a check that GL really answers
    // before the object is handed out.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) return fail("the context answers no OpenGL ES version");
    return c;
}

// Also runs on half-built objects from a failed `create`. A null display means nothing was made;
// the surface and context are tested separately because either may be missing.
EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    EGLDisplay display = static_cast<EGLDisplay>(display_);
    // Unbinds only when this context is the current one, so another context in use on this thread
    // is left bound. The unbinding comes first because EGL merely marks a current context or
    // surface for deletion and keeps it alive until it is released.
    if (isCurrent()) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
}

bool EglOffscreenContext::makeCurrent() {
    EGLSurface surface = static_cast<EGLSurface>(surface_);
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface,
                        static_cast<EGLContext>(context_))) {
        log("EglOffscreenContext: cannot make the context current (%s)", eglErrorText().c_str());
        return false;
    }
    return true;
}

bool EglOffscreenContext::isCurrent() const {
    // Without the null test, an object with no context would compare equal to EGL_NO_CONTEXT and
    // claim to be current on a thread that has none.
    return context_ && eglGetCurrentContext() == static_cast<EGLContext>(context_);
}

bool EglOffscreenContext::hasCurrentContext() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

// `rgba` must not be null. It is emptied first and filled only after a successful read, so on
// failure the caller finds it empty instead of holding an older picture.
bool EglOffscreenContext::readSurface(std::vector<unsigned char>* rgba) const {
    rgba->clear();
    if (!isCurrent()) {
        log("EglOffscreenContext: the context is not current; nothing to read");
        return false;
    }
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<size_t>(height_));
    // A renderer may have its own framebuffer bound. The binding is remembered, 0 (the pbuffer) is
    // read, and the old one is put back before the error is looked at, so both outcomes restore
    // it.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Discards errors left by earlier GL calls so that the check after glReadPixels concerns this
    // read. The limit of 16 keeps the loop finite if GL goes on reporting errors, as a lost
    // context can.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Rows must be packed without padding to match `row`. With a width of 3, a row is 12 bytes,
    // and an alignment of 8 left by other code would stretch it to 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    GLenum error = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    if (error != GL_NO_ERROR) {
        log("EglOffscreenContext: cannot read the surface: GL error 0x%x",
            static_cast<unsigned>(error));
        return false;
    }
    rgba->resize(bottomUp.size());
    // GL delivers the bottom row first, so the rows are copied in reverse. With a height of 3,
    // output row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height_; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(height_ - 1 - y) * row, row,
                    rgba->data() + static_cast<size_t>(y) * row);
    return true;
}

}  // namespace engine
