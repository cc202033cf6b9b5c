/*
 * Turns batches of triangles into GLES2 draw calls, drawing each frame into an offscreen texture
 * or straight into the default framebuffer. A frame runs in a fixed order: onBeginFrame makes
 * missing device objects and sets all the GL state, submit resolves a texture, clip and blend mode
 * for each batch, and onEndFrame copies the picture to the surface and flushes. Texture uploads
 * are cached by id and generation, and a destroy listener drops them. The ready_ flag tells
 * whether the GL names held belong to a living context, and it guards every deletion.
 */
#include "engine/render/Gles2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/resources/Texture2D.h"

namespace engine {

namespace {

// Frames larger than this are refused: a typo in a size must not allocate gigabytes (pixels).
constexpr int kMaxFrameSide = 8192;
// The most vertices one draw call can index with 16-bit indices (GLES2 without extensions).
constexpr size_t kMaxShortIndexVertices = 65536;
// GL errors are logged this many times at most, so that a broken device cannot flood the log.
constexpr int kMaxLoggedErrors = 8;

// Attribute locations, bound before the program is linked.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;

// Position (8 bytes), texCoord (8) and color (4) make 20 bytes without padding. The attribute
// pointers in onBeginFrame take these offsets and this stride, so a changed Vertex must stop the
// build here instead of drawing garbage.
static_assert(sizeof(Vertex) == 20, "Vertex is uploaded as it lies in memory");
static_assert(offsetof(Vertex, texCoord) == 8 && offsetof(Vertex, color) == 16,
              "Vertex is uploaded as it lies in memory");

// Positions arrive in frame pixels with y down; clip space has y up.
const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec2 uPixelToClip;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uPixelToClip + vec2(-1.0, 1.0), 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// High precision where the device has it: texture coordinates of a large sheet need more than
// mediump's 10 bits.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

// Shared by all instances, so making a new renderer does not start the allowance of log lines
// again.
int loggedErrors = 0;  // GL errors logged so far, over every renderer of the process

// Forgets errors left by earlier calls, so that the next check sees only its own call's. Bounded:
// without a context some drivers answer anything.
void clearErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// A null answer becomes an empty string, which makeDeviceObjects takes as the sign that no context
// is current.
std::string glString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

// Returns 0 on failure, with the shader object already deleted, so the caller has to clean up only
// the shaders that did compile.
GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        // One byte is held back from the zeroed buffer, so the text stays terminated even when the
        // driver's message is cut short.
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        log("Gles2Renderer: the %s shader does not compile: %s",
            kind == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A clip rectangle in frame pixels (y down), rounded to whole pixels as the SDL backend rounds
// it; false when nothing is left.
bool pixelClip(const Rect& clip, int frameWidth, int frameHeight, GLint* x, GLint* y, GLsizei* w,
               GLsizei* h) {
    // Edges are rounded, not the width, so two clips that share an edge neither overlap nor leave
    // a gap. Clamping to the frame also keeps the width and height from going negative, which
    // glScissor would reject.
    long x0 = std::max(0L, std::lround(clip.getMinX()));
    long y0 = std::max(0L, std::lround(clip.getMinY()));
    long x1 = std::min(static_cast<long>(frameWidth), std::lround(clip.getMaxX()));
    long y1 = std::min(static_cast<long>(frameHeight), std::lround(clip.getMaxY()));
    // Empty, inverted and fully outside clips all end here with the outputs untouched. As an
    // example of the flip below, rows 10 to 30 of a frame 100 high give y = 100 - 30 = 70 and h =
    // 20.
    if (x1 <= x0 || y1 <= y0) return false;
    *x = static_cast<GLint>(x0);
    *y = static_cast<GLint>(frameHeight - y1);  // GL counts rows from the bottom
    *w = static_cast<GLsizei>(x1 - x0);
    *h = static_cast<GLsizei>(y1 - y0);
    return true;
}

// Both sides must be 1 to 8192. Surface sizes are checked separately, because there 0 is allowed
// and means that nothing is presented.
bool validSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

}  // namespace

std::unique_ptr<Gles2Renderer> Gles2Renderer::create(const Gles2Config& config) {
    if (!validSize(config.frameWidth, config.frameHeight)) {
        log("Gles2Renderer: bad frame size %d x %d", config.frameWidth, config.frameHeight);
        return nullptr;
    }
    if (config.surfaceWidth < 0 || config.surfaceHeight < 0 ||
        config.surfaceWidth > kMaxFrameSide || config.surfaceHeight > kMaxFrameSide) {
        log("Gles2Renderer: bad surface size %d x %d", config.surfaceWidth, config.surfaceHeight);
        return nullptr;
    }
    std::unique_ptr<Gles2Renderer> r(new Gles2Renderer(config));
    // On failure the unique_ptr destroys the half-made renderer, which also takes its destroy
    // listener off the list again.
    if (!r->makeDeviceObjects()) return nullptr;
    log("Gles2Renderer: %s, frame %d x %d", r->contextName_.c_str(), config.frameWidth,
        config.frameHeight);
    return r;
}

Gles2Renderer::Gles2Renderer(const Gles2Config& config) : config_(config) {
    // The listener holds a bare this pointer, so the object must stay at its address and has to
    // unregister before it dies.
    destroyListener_ = Texture2D::addDestroyListener([this](uint64_t id) { dropUpload(id); });
}

Gles2Renderer::~Gles2Renderer() {
    // Unregistered first, so that no texture destroyed later can call into a dead renderer. The GL
    // deletion after it is skipped when contextLost has already cleared ready_.
    Texture2D::removeDestroyListener(destroyListener_);
    deleteDeviceObjects();
}

Size Gles2Renderer::getFrameSize() const {
    return Size(static_cast<float>(config_.frameWidth), static_cast<float>(config_.frameHeight));
}

// Safe to call at every frame: it returns at once while the objects exist, and otherwise builds
// them all or leaves none behind. This is how a renderer recovers after contextLost.
bool Gles2Renderer::makeDeviceObjects() {
    if (ready_) return true;
    // Without a current context glGetString answers null.
    contextName_ = glString(GL_VERSION);
    if (contextName_.empty()) {
        log("Gles2Renderer: no OpenGL ES context is current on this thread");
        return false;
    }
    contextName_ += ", " + glString(GL_RENDERER);
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    maxTextureSize_ = maxSide;
    // Set before anything is built because deleteDeviceObjects does nothing while it is false; a
    // failure in the next step would then leak what was already made.
    ready_ = true;  // from here on the objects made belong to this context
    // When drawing into the surface no picture is made and framebuffer_ stays 0, which is GL's
    // name for the default framebuffer. Later binds of framebuffer_ therefore need no special
    // case.
    if (!makeProgram() || (!config_.drawIntoSurface && !makeFramePicture())) {
        deleteDeviceObjects();
        return false;
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Batches without a texture sample this texel. White times the vertex colour is the vertex
    // colour, so flat and textured triangles share one shader program.
    const uint8_t whiteTexel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whiteTexel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    checkErrors("making the device objects");
    return true;
}

bool Gles2Renderer::makeProgram() {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    // One shader may have compiled while the other failed, so each is checked before it is
    // deleted.
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Locations take effect only at linking, so these calls must come before glLinkProgram. Fixed
    // numbers let onBeginFrame set up the attributes without asking the program.
    glBindAttribLocation(program_, kPositionAttribute, "aPosition");
    glBindAttribLocation(program_, kTexCoordAttribute, "aTexCoord");
    glBindAttribLocation(program_, kColorAttribute, "aColor");
    glLinkProgram(program_);
    // The program keeps what it needs; the shaders go once it is linked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetProgramInfoLog(program_, sizeof info - 1, nullptr, info);
        log("Gles2Renderer: the shader program does not link: %s", info);
        // program_ keeps its name here; makeDeviceObjects answers the false by calling
        // deleteDeviceObjects, which deletes it.
        return false;
    }
    pixelToClipLocation_ = glGetUniformLocation(program_, "uPixelToClip");
    // glUniform1i writes to the program in use, so the program is selected first. Sampler value 0
    // means texture unit 0, the unit onBeginFrame makes active.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    return true;
}

bool Gles2Renderer::makeFramePicture() {
    glGenTextures(1, &frameTexture_);
    glBindTexture(GL_TEXTURE_2D, frameTexture_);
    // The null pointer reserves storage without filling it; onBeginFrame clears the whole picture
    // before anything is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, config_.frameWidth, config_.frameHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    // Linear: the surface may show the frame scaled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
    // Whether a device can render into this texture is known only by asking. The default
    // framebuffer is bound again before the result is judged, so both outcomes leave the same
    // binding.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("Gles2Renderer: cannot draw into a %d x %d frame picture (framebuffer status 0x%x)",
            config_.frameWidth, config_.frameHeight, static_cast<unsigned>(status));
        return false;
    }
    return true;
}

// Needs the owning context to be current. Names of 0 are skipped, so it also cleans up after a
// build that stopped halfway.
void Gles2Renderer::deleteDeviceObjects() {
    if (!ready_) return;
    // Textures are deleted here directly and the map is cleared afterwards, since dropUpload would
    // erase entries from under this loop.
    for (auto& entry : uploads_) {
        if (entry.second.name) glDeleteTextures(1, &entry.second.name);
    }
    uploads_.clear();
    if (white_) glDeleteTextures(1, &white_);
    if (frameTexture_) glDeleteTextures(1, &frameTexture_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
    // Reused to zero the names just deleted, so a second call finds ready_ false and deletes
    // nothing twice.
    contextLost();
}

void Gles2Renderer::finish() {
    if (ready_) glFinish();
}

void Gles2Renderer::contextLost() {
    // Names from the old context must not survive: in a new context the same number may belong to
    // another object. With the map empty, textureFor uploads each texture again when it is next
    // asked for.
    uploads_.clear();
    program_ = vertexBuffer_ = indexBuffer_ = frameTexture_ = framebuffer_ = white_ = 0;
    pixelToClipLocation_ = -1;
    boundTexture_ = 0;
    blend_ = -1;
    ready_ = false;
    loggedFailure_ = false;
}

void Gles2Renderer::setFrameSize(int width, int height) {
    if (!validSize(width, height)) {
        log("Gles2Renderer: bad frame size %d x %d ignored", width, height);
        return;
    }
    if (width == config_.frameWidth && height == config_.frameHeight) return;
    config_.frameWidth = width;
    config_.frameHeight = height;
    // Without device objects, makeDeviceObjects will read the stored size later. When drawing into
    // the surface, the viewport and scale are taken from config_ at each frame, so there is
    // nothing to rebuild.
    if (!ready_ || config_.drawIntoSurface) return;  // made at the next frame at the new size
    glDeleteTextures(1, &frameTexture_);
    glDeleteFramebuffers(1, &framebuffer_);
    // Zeroed before the rebuild, so that if makeFramePicture fails early or late,
    // deleteDeviceObjects sees only names that are current.
    frameTexture_ = framebuffer_ = 0;
    // On failure everything goes, not just the picture, so ready_ turns false and the next
    // onBeginFrame tries the whole build again.
    if (!makeFramePicture()) deleteDeviceObjects();
}

void Gles2Renderer::setSurfaceSize(int width, int height) {
    // Zero passes and turns presenting off in onEndFrame. No GL object depends on this size, so
    // storing it is enough.
    if (width < 0 || height < 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
        log("Gles2Renderer: bad surface size %d x %d ignored", width, height);
        return;
    }
    config_.surfaceWidth = width;
    config_.surfaceHeight = height;
}

void Gles2Renderer::dropUpload(uint64_t textureId) {
    auto it = uploads_.find(textureId);
    if (it == uploads_.end()) return;
    if (ready_ && it->second.name) {
        // GL unbinds a deleted texture and may hand its name out again. A stale boundTexture_
        // would make bindTexture skip the bind for a new texture that got the same number.
        if (boundTexture_ == it->second.name) boundTexture_ = 0;
        glDeleteTextures(1, &it->second.name);
    }
    uploads_.erase(it);
}

// Looks the texture up by id and reuses the upload while the generations match. A changed
// generation deletes the old GL texture first, then uploads anew. A failed upload is stored as 0
// as well, so it is tried again only when the generation changes or the entry is dropped.
unsigned Gles2Renderer::textureFor(Texture2D* texture) {
    auto it = uploads_.find(texture->getId());
    if (it != uploads_.end() && it->second.generation == texture->getGeneration()) {
        return it->second.name;  // 0 for a texture that cannot be uploaded: not retried
    }
    if (it != uploads_.end()) dropUpload(texture->getId());
    Upload entry;
    entry.generation = texture->getGeneration();
    entry.name = upload(texture);
    uploads_[texture->getId()] = entry;
    return entry.name;
}

unsigned Gles2Renderer::upload(Texture2D* texture) {
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // The size is tested before getPixels, so an oversized texture never has its pixels fetched.
    if (w > maxTextureSize_ || h > maxTextureSize_) {
        log("Gles2Renderer: texture %s (%d x %d) is larger than this device's %d pixels; "
            "drawing nothing for it",
            texture->getPath().c_str(), w, h, maxTextureSize_);
        return 0;
    }
    const std::vector<uint8_t>& pixels = texture->getPixels();
    // The buffer must hold exactly four bytes per pixel, 24 for a 2 x 3 texture, because
    // glTexImage2D reads that many whatever the vector holds. Widening before multiplying keeps
    // large sizes from overflowing int.
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        log("Gles2Renderer: texture %s has no pixels; drawing nothing for it",
            texture->getPath().c_str());
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Recorded because this bind bypasses bindTexture; in submit, the bindTexture that follows
    // then has nothing left to do.
    boundTexture_ = name;
    GLint filter = config_.smoothTextures ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Any size works in GLES2 when the texture does not repeat and has no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An older error still queued would otherwise be read below as a failure of this upload.
    clearErrors();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("Gles2Renderer: cannot upload texture %s (%d x %d): GL error 0x%x",
            texture->getPath().c_str(), w, h, static_cast<unsigned>(error));
        glDeleteTextures(1, &name);
        boundTexture_ = 0;
        return 0;
    }
    ++uploadsInFrame_;
    ++uploadsTotal_;
    // Must come after glTexImage2D, which has copied the data by the time it returns; the pixels
    // reference is not used past this point.
    if (config_.discardUploadedFilePixels) texture->discardPixels();
    return name;
}

void Gles2Renderer::bindTexture(unsigned name) {
    if (name == boundTexture_) return;
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
}

void Gles2Renderer::setBlend(BlendMode mode) {
    // Skips the GL call when the mode is unchanged. This holds only while blend_ mirrors GL, so
    // code that alters blending elsewhere sets it to -1.
    if (blend_ == static_cast<int>(mode)) return;
    blend_ = static_cast<int>(mode);
    // The colour as SDL blends it; alpha as SDL keeps it (blend: a + dstA * (1 - a); add: dstA).
    if (mode == BlendMode::Additive) {
        // For a source of 200 at alpha 0.5 over 100, Additive gives 100 + 100 = 200 and the mode
        // below gives 100 + 50 = 150.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void Gles2Renderer::setPixelToClip(int width, int height) {
    // The vertex shader adds (-1, 1) after this scale. With a width of 800, x = 400 becomes 400 *
    // 0.0025 - 1 = 0, the middle; y = height becomes -2 + 1 = -1, the bottom edge.
    glUniform2f(pixelToClipLocation_, 2.0f / static_cast<float>(width),
                -2.0f / static_cast<float>(height));
}

void Gles2Renderer::onBeginFrame(const Color4B& clear) {
    glDrawCalls_ = 0;
    uploadsInFrame_ = 0;
    // A failed frame is remembered, so submit and onEndFrame make no GL calls without device
    // objects.
    frameFailed_ = !makeDeviceObjects();
    if (frameFailed_) {
        if (!loggedFailure_) log("Gles2Renderer: frames are not drawn until a context is current");
        loggedFailure_ = true;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);  // 0, the surface, when drawing into it
    glViewport(0, 0, config_.frameWidth, config_.frameHeight);
    // State the host's own drawing may have changed since the last frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    // The colour mask and the scissor test also limit glClear, so both are reset before it;
    // otherwise part of the last frame could remain.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, clear.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program_);
    setPixelToClip(config_.frameWidth, config_.frameHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // GL's binding and the cached name are reset together. blend_ is set to -1 below for the same
    // reason: the first batch must set its mode whatever the host left behind.
    boundTexture_ = 0;
    glEnable(GL_BLEND);
    blend_ = -1;
    // Buffers are bound before the attribute pointers because glVertexAttribPointer records the
    // array buffer bound at that moment. drawElements refills these same two buffers and relies on
    // both staying bound.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    // Offsets into the vertex buffer, which each batch fills anew.
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));
    // Normalised: each colour byte reaches the shader as 0 to 1, so 255 becomes 1.0.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

void Gles2Renderer::submit(const Batch& batch) {
    if (frameFailed_) return;
    // This may upload in the middle of a frame, and it happens before the clip test, so a batch
    // that is clipped away still gets its texture onto the device.
    unsigned texture = batch.texture ? textureFor(batch.texture) : white_;
    if (!texture) return;
    if (batch.clipped) {
        GLint x = 0, y = 0;
        GLsizei w = 0, h = 0;
        if (!pixelClip(batch.clip, config_.frameWidth, config_.frameHeight, &x, &y, &w, &h)) return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    } else {
        // The scissor stays on from one batch to the next, so an unclipped batch must turn it off
        // explicitly.
        glDisable(GL_SCISSOR_TEST);
    }
    bindTexture(texture);
    setBlend(batch.blend);
    drawGeometry(batch.vertices, batch.indices);
}

void Gles2Renderer::drawGeometry(const std::vector<Vertex>& vertices,
                                 const std::vector<int>& indices) {
    // Exactly 65536 vertices still fit, since their highest index is 65535.
    if (vertices.size() <= kMaxShortIndexVertices) {
        shortIndices_.resize(indices.size());
        for (size_t i = 0; i < indices.size(); ++i)
            shortIndices_[i] = static_cast<uint16_t>(indices[i]);
        drawElements(vertices.data(), vertices.size(), shortIndices_);
        return;
    }
    // More vertices than 16-bit indices reach: whole triangles in order, in as many calls as
    // needed, each with its own copy of the vertices it uses.
    splitRemap_.assign(vertices.size(), -1);
    splitVertices_.clear();
    shortIndices_.clear();
    std::vector<int> used;
    // Indices left over after the last whole triangle are ignored: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Checks room for three new vertices even if the triangle reuses some, so a triangle is
        // never cut in two. A chunk is therefore drawn once it holds 65534 vertices or more.
        if (splitVertices_.size() + 3 > kMaxShortIndexVertices) {
            drawElements(splitVertices_.data(), splitVertices_.size(), shortIndices_);
            // Only the entries this chunk touched are reset, which avoids clearing the whole table
            // for each chunk.
            for (int v : used)
                splitRemap_[static_cast<size_t>(v)] = -1;
            used.clear();
            splitVertices_.clear();
            shortIndices_.clear();
        }
        for (size_t k = 0; k < 3; ++k) {
            int v = indices[t + k];
            // Maps a vertex of the batch to its place in the current chunk, -1 while it is not
            // there. If the first triangle is 70000, 5, 70001, they become 0, 1, 2, and a later 5
            // reuses 1.
            int& local = splitRemap_[static_cast<size_t>(v)];
            if (local < 0) {
                local = static_cast<int>(splitVertices_.size());
                splitVertices_.push_back(vertices[static_cast<size_t>(v)]);
                used.push_back(v);
            }
            shortIndices_.push_back(static_cast<uint16_t>(local));
        }
    }
    drawElements(splitVertices_.data(), splitVertices_.size(), shortIndices_);
}

void Gles2Renderer::drawElements(const Vertex* vertices, size_t vertexCount,
                                 const std::vector<uint16_t>& indices) {
    if (indices.empty() || vertexCount == 0) return;
    // Orphaning each time: the driver need not wait for the previous draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(Vertex)), vertices,
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STREAM_DRAW);
    // With an index buffer bound, the last argument is an offset into it, so nullptr means its
    // start.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++glDrawCalls_;
}

void Gles2Renderer::onEndFrame() {
    // Taken before presentToSurface, whose quad also goes through drawElements and would add one.
    // A failed frame reports 0 for both counts, as onBeginFrame reset them.
    glDrawCallsLastFrame_ = glDrawCalls_;
    uploadsLastFrame_ = uploadsInFrame_;
    if (frameFailed_) return;
    glDisable(GL_SCISSOR_TEST);
    if (!config_.drawIntoSurface && config_.surfaceWidth > 0 && config_.surfaceHeight > 0)
        presentToSurface();
    // A host that never swaps (an offscreen context) would otherwise pile every frame's commands
    // and orphaned buffers up in the driver: Mesa's llvmpipe grew by about 270 KiB a frame.
    if (config_.waitForEachFrame)
        glFinish();
    else
        glFlush();
    checkErrors("drawing a frame");
    // Comes last, after the commands are flushed and errors are read, and is not reached for a
    // failed frame.
    if (config_.present) config_.present();
}

void Gles2Renderer::presentToSurface() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, config_.surfaceWidth, config_.surfaceHeight);
    // The picture replaces what the surface held, so its alpha must not mix with old contents.
    // Program, buffers and attribute pointers are still those set in onBeginFrame.
    glDisable(GL_BLEND);
    blend_ = -1;
    setPixelToClip(config_.surfaceWidth, config_.surfaceHeight);
    bindTexture(frameTexture_);
    // Pixel for pixel when the sizes match (the phone, the JVM host): the nearest texel is exact
    // there and costs a software rasteriser half of what filtering does.
    bool scaled =
        config_.surfaceWidth != config_.frameWidth || config_.surfaceHeight != config_.frameHeight;
    GLint filter = scaled ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The frame picture's first row is the bottom of the frame (GL counts rows from the bottom).
    float w = static_cast<float>(config_.surfaceWidth),
          h = static_cast<float>(config_.surfaceHeight);
    const Color4B white(255, 255, 255, 255);
    // Top corners (y = 0) take texture row 1 and bottom corners take 0, which keeps the picture
    // upright. The quad covers the whole surface, so no clear is needed.
    const Vertex quad[4] = {{{0, h}, {0, 0}, white},
                            {{w, h}, {1, 0}, white},
                            {{0, 0}, {0, 1}, white},
                            {{w, 0}, {1, 1}, white}};
    static const std::vector<uint16_t> kQuadIndices = {0, 1, 2, 2, 1, 3};
    drawElements(quad, 4, kQuadIndices);  // after the frame's count was taken
    // Unbinds the frame picture, so it is not left bound for sampling when the next frame renders
    // into it.
    bindTexture(0);
}

bool Gles2Renderer::readPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
    rgba->clear();
    *width = config_.frameWidth;
    *height = config_.frameHeight;
    if (!ready_) {
        log("Gles2Renderer: no frame to read back (no device objects in this context)");
        return false;
    }
    const size_t row = static_cast<size_t>(config_.frameWidth) * 4;
    // Read into a separate buffer, so rgba stays empty when glReadPixels fails.
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(config_.frameHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    clearErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, config_.frameWidth, config_.frameHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("Gles2Renderer: cannot read the frame back: GL error 0x%x",
            static_cast<unsigned>(error));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba->resize(bottomUp.size());
    for (int y = 0; y < config_.frameHeight; ++y) {
        // Turns the rows over: in a frame 3 high, output row 0 comes from GL row 2 and row 2 from
        // GL row 0.
        std::copy_n(bottomUp.data() + static_cast<size_t>(config_.frameHeight - 1 - y) * row, row,
                    rgba->data() + static_cast<size_t>(y) * row);
    }
    return true;
}

void Gles2Renderer::checkErrors(const char* where) {
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        // Goes on reading after the log limit is reached, so old errors are still taken off GL's
        // queue. The loop is bounded in case a driver never answers GL_NO_ERROR.
        if (loggedErrors >= kMaxLoggedErrors) continue;
        ++loggedErrors;
        log("Gles2Renderer: GL error 0x%x while %s", static_cast<unsigned>(error), where);
    }
}

bool Gles2Renderer::hasUploaded(const Texture2D* texture) const {
    auto it = uploads_.find(texture->getId());
    // Also true for a texture whose upload failed, as its entry with name 0 is kept. A changed
    // generation counts as not uploaded.
    return it != uploads_.end() && it->second.generation == texture->getGeneration();
}

void Gles2Renderer::releaseUpload(const Texture2D* texture) {
    dropUpload(texture->getId());
}

}  // namespace engine
