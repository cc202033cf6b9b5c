#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// How a GLES2 renderer samples textures and shows its frames.
struct Gles2Config {
    int frameWidth = 0;   ///< frame size in pixels (what the view maps design points onto)
    int frameHeight = 0;  ///< frame size in pixels
    /// Linear texture filtering (a window, a phone); false: the nearest texel, as the software
    /// renderer samples for headless pictures.
    bool smoothTextures = true;
    /// Size in pixels of the context's default framebuffer (a window's drawable, the phone's
    /// surface). Every finished frame is drawn into it, scaled to fit. 0 x 0: frames stay in the
    /// renderer's own frame picture (offscreen runs).
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    /// Draws frames straight into the default framebuffer, which must be the frame's size (a
    /// phone's surface): no frame texture, no extra pass per frame. The last frame can then be
    /// read back only until the host swaps the surface's buffers. The surface size is ignored.
    bool drawIntoSurface = false;
    /// Called after a frame was drawn into the default framebuffer (a window swaps its buffers
    /// here); may be empty (a phone's GL thread swaps by itself after the frame).
    std::function<void()> present;
    /// Frees the memory copy of a texture loaded from a file once it is on the device. Its pixels
    /// are read from the file again when they are needed (after a context loss, or when another
    /// renderer asks).
    bool discardUploadedFilePixels = true;
    /// Waits at the end of every frame until GL has drawn it. For a context that nothing shows
    /// (an offscreen run's frames back to back): no swap paces its frames, and a driver that
    /// queues them (Mesa's llvmpipe) would hold many frames' commands at once, 36 MiB of them
    /// in a headless game, and fall behind. A window's swap and a phone's surface pace their
    /// frames by themselves.
    bool waitForEachFrame = false;
};

/// Draws the engine's triangle batches with OpenGL ES 2.0 into whatever GLES2 context is current
/// on the calling thread: a phone's GL surface (through the JNI entry points), a window's context,
/// or an EGL offscreen context. One shader program draws textured, tinted triangles (flat colour
/// samples a white texel); each batch is one draw call, unless it holds more vertices than 16-bit
/// indices reach, when it is split into as few calls as needed.
///
/// Frames are drawn into a frame-sized texture of the renderer's own (render to texture), which
/// is then drawn into the default framebuffer when there is a surface. So the last frame can be
/// read back at any time (`readPixels`, `saveFramePng`), as with the SDL backend. A phone's host,
/// whose surface is the frame, has frames drawn straight into it (`Gles2Config::drawIntoSurface`).
///
/// Textures are straight alpha (as `Texture2D` holds them) and are blended as such:
/// `BlendMode::Alpha` is src * a + dst * (1 - a), `BlendMode::Additive` src * a + dst; the frame's
/// alpha is kept as SDL keeps it. Each texture is uploaded once, cached by `Texture2D::getId()`,
/// uploaded again when its generation changes, and deleted when the texture is destroyed.
///
/// Every GL object belongs to the context. When the host loses its context (a phone going to the
/// background), `contextLost()` forgets them all without touching GL; the next frame, in the new
/// context, makes them again and uploads every texture again at its first use. Engine thread
/// only, with the context current.
class Gles2Renderer : public Renderer {
public:
    /// A renderer for the GLES2 context current on this thread. Returns null (logged) for a bad
    /// size, without a current context, or when the context cannot build the renderer's shader
    /// and frame picture.
    static std::unique_ptr<Gles2Renderer> create(const Gles2Config& config);
    /// Deletes the GL objects it made; the context must still be current (after `contextLost`
    /// nothing is deleted).
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    Size getFrameSize() const override;
    /// The last finished frame (the renderer's frame picture, or the surface when frames are drawn
    /// into it). Returns false (logged) when GL cannot read it or the device objects are gone.
    bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height) override;

    /// Waits until GL has carried out everything asked of it so far (a benchmark's clock; a host
    /// never needs it: reading a frame back waits by itself).
    void finish();
    /// The context the renderer's objects lived in is gone: forgets every GL object without
    /// calling GL. Whatever context is current at the next frame gets new ones.
    void contextLost();
    /// A new frame size (the host's new surface). The frame picture is made again at the next
    /// frame. Sizes of 0 or below, or above 8192, are refused (logged) and change nothing.
    void setFrameSize(int width, int height);
    /// A new size of the default framebuffer (0 x 0: do not draw into it).
    void setSurfaceSize(int width, int height);

    /// GL draw calls of the last finished frame (one per batch unless a batch was split).
    size_t getGlDrawCallsLastFrame() const { return glDrawCallsLastFrame_; }
    /// Textures uploaded during the last finished frame, and since the renderer was made.
    size_t getUploadsLastFrame() const { return uploadsLastFrame_; }
    size_t getUploadsTotal() const { return uploadsTotal_; }
    /// How many textures are on the device now.
    size_t getUploadedTextureCount() const { return uploads_.size(); }
    /// "OpenGL ES 3.2 Mesa 22.3.6, llvmpipe (...)": the context's version and renderer strings.
    const std::string& describeContext() const { return contextName_; }

protected:
    void onBeginFrame(const Color4B& clear) override;
    void submit(const Batch& batch) override;
    void onEndFrame() override;
    /// Uploads now when the device objects are there (after a lost context, the next frame
    /// makes them and uploads at first use).
    void uploadAhead(Texture2D* texture) override {
        if (ready_) textureFor(texture);
    }
    bool hasUploaded(const Texture2D* texture) const override;
    void releaseUpload(const Texture2D* texture) override;

private:
    struct Upload {
        unsigned name = 0;  // GL texture name; 0 for a texture that cannot be uploaded
        uint64_t generation = 0;
    };

    explicit Gles2Renderer(const Gles2Config& config);
    bool makeDeviceObjects();
    bool makeProgram();
    bool makeFramePicture();
    void deleteDeviceObjects();
    unsigned textureFor(Texture2D* texture);
    unsigned upload(Texture2D* texture);
    void dropUpload(uint64_t textureId);
    void bindTexture(unsigned name);
    void setBlend(BlendMode mode);
    void setPixelToClip(int width, int height);
    void drawGeometry(const std::vector<Vertex>& vertices, const std::vector<int>& indices);
    void drawElements(const Vertex* vertices, size_t vertexCount,
                      const std::vector<uint16_t>& indices);
    void presentToSurface();
    void checkErrors(const char* where);

    Gles2Config config_;
    bool ready_ = false;        // the device objects exist in the current context
    bool frameFailed_ = false;  // this frame cannot be drawn (no device objects)
    bool loggedFailure_ = false;
    std::string contextName_;
    int maxTextureSize_ = 0;  // pixels, from the context
    // GL object names; 0 while not made.
    unsigned program_ = 0;
    int pixelToClipLocation_ = -1;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    unsigned frameTexture_ = 0, framebuffer_ = 0;
    unsigned white_ = 0;
    // Cached state inside one frame.
    unsigned boundTexture_ = 0;
    int blend_ = -1;  // the BlendMode set, -1: none yet
    int destroyListener_ = 0;
    std::unordered_map<uint64_t, Upload> uploads_;  // by texture id
    size_t glDrawCalls_ = 0, glDrawCallsLastFrame_ = 0;
    size_t uploadsInFrame_ = 0, uploadsLastFrame_ = 0, uploadsTotal_ = 0;
    // Scratch space kept between batches.
    std::vector<uint16_t> shortIndices_;
    std::vector<Vertex> splitVertices_;
    std::vector<int> splitRemap_;
};

}  // namespace engine
