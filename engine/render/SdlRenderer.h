#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

/// Draws the engine's triangle batches with SDL_RenderGeometry, either into a window through the
/// window's SDL renderer, or into an offscreen surface through SDL's software renderer (no
/// display needed; headless screenshots use it).
///
/// Frames are always drawn into a frame-sized picture that outlives the frame: the offscreen
/// surface, or a render-target texture that the window shows scaled to its drawable size. So the
/// last frame can be read back at any time (`readPixels`, `saveFramePng`).
///
/// Textures are uploaded on first use, cached by `Texture2D::getId()`, uploaded again when the
/// texture's generation changes, and dropped when the texture is destroyed. Flat colour is drawn
/// with a small white texture, so that both blend modes behave alike on every SDL renderer; on
/// SDL's software renderer, triangles whose texture is turned a quarter against the screen go in
/// draw calls of their own (its rectangle shortcut would show them transposed). Engine thread only.
class SdlRenderer : public Renderer {
public:
    /// A renderer for `window` (not owned; it must outlive the renderer) drawing frames of
    /// `frameSize` pixels. Returns null (logged) when SDL cannot create one.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, const Size& frameSize);
    /// A software renderer on an offscreen RGBA surface of `width` x `height` pixels. Returns
    /// null (logged) for a bad size or when SDL cannot create one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Frame size in pixels.
    Size getFrameSize() const override;

    /// The last finished frame as straight RGBA bytes, rows top to bottom (`width * height * 4`
    /// bytes). Returns false (logged) when SDL cannot read it.
    bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height) override;

    /// Forgets every uploaded texture, and remakes the window's frame picture, after the render
    /// device or its targets were lost; textures are uploaded again at their next use.
    void resetDeviceObjects();
    /// How many textures are uploaded now.
    size_t getUploadedTextureCount() const { return uploads_.size(); }
    /// With SDL's software renderer, rectangles of opaque texels at full alpha are copied without
    /// blending, which gives the same pixels several times as fast (on by default; off to compare).
    void setOpaqueBlits(bool on) { opaqueBlits_ = on; }
    /// Whether a texture loaded from a file lets its pixels go once SDL has its own copy (on by
    /// default; they are read from the file again when needed).
    void setDiscardUploadedFilePixels(bool on) { discardUploadedFilePixels_ = on; }
    /// True for the offscreen software renderer.
    bool isOffscreen() const { return surface_ != nullptr; }

protected:
    void onBeginFrame(const Color4B& clear) override;
    void submit(const Batch& batch) override;
    void onEndFrame() override;
    void uploadAhead(Texture2D* texture) override { textureFor(texture); }
    bool hasUploaded(const Texture2D* texture) const override;
    void releaseUpload(const Texture2D* texture) override;

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        uint64_t generation = 0;
        // Texel rectangles asked about (x0, y0, x1, y1 in 16 bits each) -> all opaque.
        std::unordered_map<uint64_t, bool> opaqueAreas;
    };

    SdlRenderer() = default;
    bool makeFrameTarget();
    SDL_Texture* textureFor(Texture2D* texture);
    SDL_Texture* whiteTexture();
    void drawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                      const int* indices, size_t count);
    void dropUpload(uint64_t textureId);
    // True when the two triangles `quad` (six indices) form an upright rectangle at full alpha
    // over texels of `texture` (null: flat colour) that are all opaque.
    bool showsOnlyOpaqueTexels(Texture2D* texture, const std::vector<SDL_Vertex>& vertices,
                               const int* quad);

    SDL_Window* window_ = nullptr;      // not owned
    SDL_Renderer* renderer_ = nullptr;  // owned
    SDL_Surface* surface_ = nullptr;    // owned; the offscreen frame
    SDL_Texture* target_ = nullptr;     // owned; the window's frame picture
    SDL_Texture* white_ = nullptr;      // owned; a small white texture for flat colour
    int width_ = 0, height_ = 0;        // frame size in pixels
    bool software_ = false;             // SDL's software renderer, with its rectangle blit shortcut
    bool opaqueBlits_ = true;
    bool discardUploadedFilePixels_ = true;
    bool loggedGeometryFailure_ = false;
    int destroyListener_ = 0;
    std::unordered_map<uint64_t, Upload> uploads_;  // by texture id
};

}  // namespace engine
