/*
 * Gathers triangles into one pending batch and hands it to the backend's `submit` when the
 * texture, blend mode or clip changes, or when the frame ends. Vertices and clips are converted to
 * frame pixels on the way in, so a batch holds no design points. Counts gathered between
 * `beginFrame` and `endFrame` become the last-frame figures. Texture preparation runs beside this:
 * preparing or releasing first finishes an outstanding background decode, so at most one job is
 * held.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/PngCapture.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::beginFrame(const Color4B& clear) {
    batch_ = Batch();
    countOnly_ = !drawsPixels();
    batchTriangles_ = 0;
    clips_.clear();
    drawCalls_ = triangles_ = 0;
    frameTextures_.clear();
    onBeginFrame(clear);
}

void Renderer::endFrame() {
    // Comes before the counters are copied, because submitting the last batch still adds a draw
    // call.
    flush();
    drawCallsLastFrame_ = drawCalls_;
    trianglesLastFrame_ = triangles_;
    texturesLastFrame_ = frameTextures_.size();
    onEndFrame();
}

bool Renderer::readPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
    rgba->clear();
    *width = *height = 0;
    log("Renderer: this renderer keeps no picture to read back");
    return false;
}

bool Renderer::saveFramePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(&rgba, &w, &h)) return false;
    return savePngRgba(path, w, h, rgba);
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount, BlendMode blend) {
    if (!vertices || vertexCount == 0 || indexCount < 3) return;
    bool clipped = !clips_.empty();
    Rect clip = clipped ? clips_.back() : Rect();
    // An empty clip leaves the pending batch alone, so a fully hidden call does not split its
    // neighbours.
    if (clipped && (clip.size.width <= 0 || clip.size.height <= 0)) return;
    if (texture != batch_.texture || blend != batch_.blend || clipped != batch_.clipped ||
        (clipped && clip != batch_.clip)) {
        // The old batch must go out before its texture, blend mode and clip are overwritten, since
        // `submit` reads them from `batch_`.
        flush();
        if (texture && std::find(frameTextures_.begin(), frameTextures_.end(), texture) ==
                           frameTextures_.end())
            frameTextures_.push_back(texture);
        batch_.texture = texture;
        batch_.blend = blend;
        batch_.clipped = clipped;
        batch_.clip = clip;
    }
    // Leftover indices that form no full triangle are ignored: 7 indices give 6, so 2 triangles.
    size_t whole = indexCount - indexCount % 3;
    if (countOnly_) {
        // Nothing will draw them: the batches and triangles are counted, the vertices not kept.
        for (size_t i = 0; i < whole; ++i)
            if (indices[i] >= vertexCount) return;  // dropped whole, as below
        batchTriangles_ += whole / 3;
        triangles_ += whole / 3;
        return;
    }
    // Indices are shifted past the vertices already batched: after one quad, `base` is 4 and the
    // next quad's 0, 1, 2, 2, 1, 3 become 4, 5, 6, 6, 5, 7.
    int base = static_cast<int>(batch_.vertices.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        // Transformed here rather than at the flush, so the view may change within a batch.
        v.position = view_.apply(v.position);
        batch_.vertices.push_back(v);
    }
    for (size_t i = 0; i < whole; ++i) {
        if (indices[i] >= vertexCount) {
            // A bad index would read past the vertices: drop the whole call.
            batch_.vertices.resize(static_cast<size_t>(base));
            // This call has appended exactly `i` indices so far, and `triangles_` is not yet
            // raised.
            batch_.indices.resize(batch_.indices.size() - i);
            return;
        }
        batch_.indices.push_back(base + indices[i]);
    }
    triangles_ += whole / 3;
}

void Renderer::drawQuad(Texture2D* texture, const Vertex quad[4], BlendMode blend) {
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, quad, 4, kQuadIndices, 6, blend);
}

std::vector<Texture2D*> Renderer::notUploaded(const std::vector<Texture2D*>& textures) const {
    std::vector<Texture2D*> needed;
    for (Texture2D* texture : textures)
        if (texture && !hasUploaded(texture)) needed.push_back(texture);
    return needed;
}

void Renderer::prepareTextures(const std::vector<Texture2D*>& textures) {
    if (!drawsPixels() || TextureCache::getInstance()->isEagerDecoding()) return;
    // Done first, so that what the earlier job uploads is not listed as needed again.
    finishPreparing();
    const std::vector<Texture2D*> needed = notUploaded(textures);
    // Each goes to the backend as soon as it is decoded, so that few are in memory at once.
    Texture2D::decodeAll(needed, [this](Texture2D* texture) { uploadAhead(texture); });
}

void Renderer::releaseTextures(const std::vector<Texture2D*>& textures) {
    if (!drawsPixels() || TextureCache::getInstance()->isEagerDecoding()) return;
    // A job left running could upload a texture again after its release here.
    finishPreparing();
    for (Texture2D* texture : textures)
        if (texture) releaseUpload(texture);
}

void Renderer::prepareTexturesInBackground(const std::vector<Texture2D*>& textures) {
    if (!drawsPixels() || TextureCache::getInstance()->isEagerDecoding()) return;
    finishPreparing();
    std::vector<Texture2D*> needed = notUploaded(textures);
    if (!needed.empty()) background_ = std::make_unique<BackgroundDecode>(needed);
}

void Renderer::finishPreparing() {
    if (!background_) return;
    // Taken first: an upload may not start another.
    std::unique_ptr<BackgroundDecode> job = std::move(background_);
    // One drawn meanwhile was uploaded where it was drawn: its pixels are not wanted again.
    job->finish([this](Texture2D* texture) { uploadAhead(texture); },
                [this](const Texture2D* texture) { return !hasUploaded(texture); });
}

void Renderer::pushClip(const Rect& designRect) {
    Rect pixels = view_.apply(designRect);
    // The top entry already includes the clips below it, so drawing needs only `back()`: x 0 to
    // 100, then 50 to 150, leaves 50 to 100.
    if (!clips_.empty()) pixels = pixels.intersection(clips_.back());
    clips_.push_back(pixels);
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Renderer::flush() {
    // When only counting, `indices` stays empty and `batchTriangles_` tells that a batch is
    // pending.
    if (!batch_.indices.empty() || batchTriangles_ > 0) {
        submit(batch_);
        ++drawCalls_;
    }
    // Texture, blend mode and clip stay set, so `drawTriangles` can still compare against them.
    batch_.vertices.clear();
    batch_.indices.clear();
    batchTriangles_ = 0;
}

}  // namespace engine
