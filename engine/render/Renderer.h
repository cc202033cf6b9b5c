#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class BackgroundDecode;
class Texture2D;

/// The backends that draw pictures (the null renderer aside): SDL's renderer (a window's, or its
/// software renderer offscreen) and OpenGL ES 2.0 (a phone's GL surface, a window's GL context,
/// or an EGL offscreen context).
enum class RendererBackend { Sdl, Gles2 };

/// How a triangle's colour combines with what is already drawn.
enum class BlendMode {
    Alpha,     ///< straight alpha: src * a + dst * (1 - a)
    Additive,  ///< src * a + dst
};

/// One vertex of a textured, coloured triangle. `position` is in design points (world space);
/// `texCoord` is in 0..1 of the texture; `color` multiplies the texel.
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

/// Draws the scene's triangles. Nodes hand in triangles in design points; the renderer maps them
/// onto the frame with the view transform and batches consecutive triangles that share texture,
/// blend mode and clip rectangle into one draw call.
class Renderer {
public:
    Renderer();
    virtual ~Renderer();

    /// Starts a frame cleared to `clear`.
    void beginFrame(const Color4B& clear);
    /// Ends the frame: flushes the last batch and presents it.
    void endFrame();

    /// Maps design points to frame pixels (y down); set by the director each frame.
    void setViewTransform(const AffineTransform& designToPixels) { view_ = designToPixels; }
    const AffineTransform& getViewTransform() const { return view_; }

    /// Draws `indexCount / 3` triangles from `vertices` by `indices`. `texture` may be null for
    /// flat colour.
    void drawTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend);
    /// Draws a quad from four vertices in the order bottom-left, bottom-right, top-left, top-right.
    void drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend);

    /// Restricts drawing to `designRect` (intersected with the current clip) until `popClip`.
    void pushClip(const Rect& designRect);
    void popClip();

    /// Draw calls (batches) and triangles of the last finished frame.
    size_t getDrawCallsLastFrame() const { return drawCallsLastFrame_; }
    size_t getTrianglesLastFrame() const { return trianglesLastFrame_; }
    /// Distinct textures the last finished frame drew with (flat colour not counted). A frame
    /// needs at least this many draw calls; more when textures alternate.
    size_t getTexturesLastFrame() const { return texturesLastFrame_; }

    /// Gets textures ready before anything draws them, so that no frame waits for a picture:
    /// decodes every one whose pixels are not in memory, on every core at once, and uploads them
    /// now where the backend keeps its own copy (which lets ours go). The null renderer does
    /// nothing: it never needs pixels; nor does any with eager decoding (`TextureCache`).
    /// Engine thread, outside a frame.
    void prepareTextures(const std::vector<Texture2D*>& textures);
    /// Lets go of the backend's copies of `textures` (on the device, or in SDL's textures) while
    /// no screen shows them. A texture released here and drawn or prepared again is uploaded again
    /// as at its first use, its pixels read from its file again where we let ours go. Nothing to
    /// do for the null renderer, nor with eager decoding (every picture stays for the run).
    /// Engine thread, outside a frame.
    void releaseTextures(const std::vector<Texture2D*>& textures);
    /// `prepareTextures` with the decoding on a worker thread, for pictures that may be drawn
    /// soon but not at once: starts now and returns; `finishPreparing` (or the next
    /// `prepareTextures`, `releaseTextures` or `prepareTexturesInBackground`) uploads them. A
    /// texture drawn before that is decoded where it is drawn, as always. Engine thread.
    void prepareTexturesInBackground(const std::vector<Texture2D*>& textures);
    /// True when the backend holds its own copy of the texture as it is now.
    virtual bool hasUploaded(const Texture2D*) const { return false; }
    /// Waits for the pictures `prepareTexturesInBackground` started (at once if they are done)
    /// and uploads them. Engine thread, outside a frame.
    void finishPreparing();

    /// Frame size in pixels of the target drawn into.
    virtual Size getFrameSize() const = 0;

    /// The last finished frame as straight RGBA bytes, rows top to bottom (`width * height * 4`
    /// bytes). Returns false (logged) when the renderer keeps no picture (the null renderer) or
    /// cannot read it back.
    virtual bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height);
    /// Writes the last finished frame to a PNG file at `path` (folders are created). Returns
    /// false (logged) when there is no picture or the file cannot be written.
    bool saveFramePng(const std::string& path);

protected:
    /// One batch: triangles in frame pixels, with the clip in pixels (`clipped` false: none).
    struct Batch {
        Texture2D* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        bool clipped = false;
        Rect clip;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    virtual void onBeginFrame(const Color4B& clear) = 0;
    virtual void submit(const Batch& batch) = 0;
    virtual void onEndFrame() = 0;
    /// False for a renderer that never reads a texture's pixels.
    virtual bool drawsPixels() const { return true; }
    /// Uploads one texture now, as its first draw would (`prepareTextures`); nothing by default.
    virtual void uploadAhead(Texture2D*) {}
    /// Drops the backend's copy of one texture, if it has one (`releaseTextures`).
    virtual void releaseUpload(const Texture2D*) {}

private:
    /// The non-null ones among `textures` that the backend has not uploaded.
    std::vector<Texture2D*> notUploaded(const std::vector<Texture2D*>& textures) const;

    AffineTransform view_;
    Batch batch_;
    std::unique_ptr<BackgroundDecode> background_;
    std::vector<Rect> clips_;  // in pixels
    size_t drawCalls_ = 0, triangles_ = 0;
    size_t drawCallsLastFrame_ = 0, trianglesLastFrame_ = 0, texturesLastFrame_ = 0;
    // A renderer that draws no pixels keeps no vertices: its batches are counted only (this
    // frame's current batch holds `batchTriangles_`).
    bool countOnly_ = false;
    size_t batchTriangles_ = 0;
    std::vector<const Texture2D*> frameTextures_;  // distinct, in first use order

    void flush();
};

/// Draws nothing; counts batches, triangles and textures as a drawing renderer would, without
/// keeping vertices. For headless runs that need no pictures.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(const Size& frameSize) : frameSize_(frameSize) {}
    Size getFrameSize() const override { return frameSize_; }

protected:
    void onBeginFrame(const Color4B&) override {}
    void submit(const Batch&) override {}
    void onEndFrame() override {}
    bool drawsPixels() const override { return false; }

private:
    Size frameSize_;
};

}  // namespace engine
