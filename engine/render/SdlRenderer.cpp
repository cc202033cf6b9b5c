#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Bytes in memory R, G, B, A on every host, matching Texture2D's pixels.
constexpr Uint32 kRgbaFormat = SDL_PIXELFORMAT_RGBA32;
// Frames larger than this are refused: a typo in a size must not allocate gigabytes (pixels).
constexpr int kMaxFrameSide = 8192;
// Side of the white texture flat colour is drawn with (pixels).
constexpr int kWhiteSide = 4;

SDL_BlendMode sdlBlend(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// A clip rectangle in frame pixels, rounded to whole pixels; false when nothing is left.
bool pixelClip(const Rect& clip, int frameWidth, int frameHeight, SDL_Rect* out) {
    long x0 = std::lround(clip.getMinX()), x1 = std::lround(clip.getMaxX());
    long y0 = std::lround(clip.getMinY()), y1 = std::lround(clip.getMaxY());
    x0 = std::max(0L, x0), y0 = std::max(0L, y0);
    x1 = std::min(static_cast<long>(frameWidth), x1),
    y1 = std::min(static_cast<long>(frameHeight), y1);
    if (x1 <= x0 || y1 <= y0) return false;
    *out = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
    return true;
}

// True when the triangle's texture runs across its screen axes: two corners on one vertical
// line differ in u, or two on one horizontal line differ in v.
bool isTurnedMapping(const std::vector<SDL_Vertex>& vertices, const int* triangle) {
    for (int a = 0; a < 3; ++a) {
        const SDL_Vertex& p = vertices[static_cast<size_t>(triangle[a])];
        const SDL_Vertex& q = vertices[static_cast<size_t>(triangle[(a + 1) % 3])];
        if (p.position.x == q.position.x && p.tex_coord.x != q.tex_coord.x) return true;
        if (p.position.y == q.position.y && p.tex_coord.y != q.tex_coord.y) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window,
                                                          const Size& frameSize) {
    if (!window) {
        log("SdlRenderer: no window to draw into");
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer);
    r->window_ = window;
    r->width_ = static_cast<int>(frameSize.width);
    r->height_ = static_cast<int>(frameSize.height);
    if (r->width_ <= 0 || r->height_ <= 0 || r->width_ > kMaxFrameSide ||
        r->height_ > kMaxFrameSide) {
        log("SdlRenderer: bad frame size %d x %d", r->width_, r->height_);
        return nullptr;
    }
    r->renderer_ =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!r->renderer_) {
        log("SdlRenderer: no accelerated renderer (%s); trying any", SDL_GetError());
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r->renderer_) {
        log("SdlRenderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        log("SdlRenderer: window renderer '%s'", info.name);
        r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    if (!r->makeFrameTarget()) return nullptr;
    r->destroyListener_ =
        Texture2D::addDestroyListener([raw = r.get()](uint64_t id) { raw->dropUpload(id); });
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
        log("SdlRenderer: bad offscreen size %d x %d", width, height);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer);
    r->width_ = width;
    r->height_ = height;
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kRgbaFormat);
    if (!r->surface_) {
        log("SdlRenderer: cannot create a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        log("SdlRenderer: cannot create the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    r->software_ = true;
    r->destroyListener_ =
        Texture2D::addDestroyListener([raw = r.get()](uint64_t id) { raw->dropUpload(id); });
    return r;
}

SdlRenderer::~SdlRenderer() {
    if (destroyListener_) Texture2D::removeDestroyListener(destroyListener_);
    for (auto& entry : uploads_) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    }
    uploads_.clear();
    if (white_) SDL_DestroyTexture(white_);
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Size SdlRenderer::getFrameSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

bool SdlRenderer::makeFrameTarget() {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, kRgbaFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!target_) {
        log("SdlRenderer: cannot create the %d x %d frame picture: %s", width_, height_,
            SDL_GetError());
        return false;
    }
    // The frame is opaque; it replaces the window's pixels and is smoothed when scaled.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    return true;
}

SDL_Texture* SdlRenderer::whiteTexture() {
    if (white_) return white_;
    // 4 x 4 rather than 1 x 1: SDL's software renderer draws nothing from a clipped 1 x 1 texture.
    white_ =
        SDL_CreateTexture(renderer_, kRgbaFormat, SDL_TEXTUREACCESS_STATIC, kWhiteSide, kWhiteSide);
    if (!white_) {
        log("SdlRenderer: cannot create the flat-colour texture: %s", SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> texels(kWhiteSide * kWhiteSide * 4, 255);
    SDL_UpdateTexture(white_, nullptr, texels.data(), kWhiteSide * 4);
    return white_;
}

void SdlRenderer::resetDeviceObjects() {
    for (auto& entry : uploads_) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    }
    uploads_.clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    if (window_) makeFrameTarget();
}

void SdlRenderer::dropUpload(uint64_t textureId) {
    auto it = uploads_.find(textureId);
    if (it == uploads_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    uploads_.erase(it);
}

SDL_Texture* SdlRenderer::textureFor(Texture2D* texture) {
    auto it = uploads_.find(texture->getId());
    if (it != uploads_.end() && it->second.generation == texture->getGeneration()) {
        return it->second.texture;  // null for a texture that cannot be uploaded: not retried
    }
    if (it != uploads_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        uploads_.erase(it);
    }
    Upload upload;
    upload.generation = texture->getGeneration();
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const std::vector<uint8_t>& pixels = texture->getPixels();
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        log("SdlRenderer: texture %s has no pixels; drawing nothing for it",
            texture->getPath().c_str());
    } else {
        upload.texture = SDL_CreateTexture(renderer_, kRgbaFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!upload.texture) {
            log("SdlRenderer: cannot upload texture %s (%d x %d): %s", texture->getPath().c_str(),
                w, h, SDL_GetError());
        } else {
            SDL_UpdateTexture(upload.texture, nullptr, pixels.data(), w * 4);
            SDL_SetTextureScaleMode(upload.texture,
                                    window_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            // SDL keeps its own copy (the GPU's, or a surface of the software renderer).
            if (discardUploadedFilePixels_ && !TextureCache::getInstance()->isEagerDecoding())
                texture->discardPixels();
        }
    }
    uploads_[texture->getId()] = upload;
    return upload.texture;
}

void SdlRenderer::onBeginFrame(const Color4B& clear) {
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::submit(const Batch& batch) {
    // Flat colour is drawn with a white texel: SDL's renderers do not all honour the draw blend
    // mode for untextured geometry, while every one honours a texture's.
    SDL_Texture* texture = batch.texture ? textureFor(batch.texture) : whiteTexture();
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, sdlBlend(batch.blend));
    if (batch.clipped) {
        SDL_Rect clip;
        if (!pixelClip(batch.clip, width_, height_, &clip)) return;
        SDL_RenderSetClipRect(renderer_, &clip);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    std::vector<SDL_Vertex> vertices(batch.vertices.size());
    for (size_t i = 0; i < batch.vertices.size(); ++i) {
        const Vertex& v = batch.vertices[i];
        // The software renderer blits rectangles at whole pixels, rounding each one's corner and
        // size on its own, so neighbours that meet at a fraction of a pixel (the parts of a
        // nine-slice) could leave a gap between them. Corners at whole pixels meet exactly.
        vertices[i].position = software_
                                   ? SDL_FPoint{std::round(v.position.x), std::round(v.position.y)}
                                   : SDL_FPoint{v.position.x, v.position.y};
        vertices[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        vertices[i].tex_coord = SDL_FPoint{v.texCoord.x, v.texCoord.y};
    }
    if (!software_) {
        drawGeometry(texture, vertices, batch.indices.data(), batch.indices.size());
        return;
    }
    // SDL's software renderer blits two triangles that form an axis-aligned rectangle, and a
    // blit cannot turn the picture: a quarter-turned mapping (a rotated sheet frame, a sprite
    // at 90 degrees) would come out transposed. Such triangles go in calls of their own, where
    // no rectangle can form. A rectangle that shows only opaque texels at full alpha replaces
    // what lies below whether it is blended or not, and SDL copies it several times as fast
    // unblended (a full-screen background was two thirds of a play frame), so it goes alone
    // too, without blending. The drawing order stays as it was.
    const std::vector<int>& indices = batch.indices;
    size_t runStart = 0;
    for (size_t i = 0; i + 2 < indices.size();) {
        if (isTurnedMapping(vertices, &indices[i])) {
            drawGeometry(texture, vertices, indices.data() + runStart, i - runStart);
            drawGeometry(texture, vertices, indices.data() + i, 3);
            i += 3;
            runStart = i;
        } else if (opaqueBlits_ && batch.blend == BlendMode::Alpha && i + 5 < indices.size() &&
                   showsOnlyOpaqueTexels(batch.texture, vertices, &indices[i])) {
            drawGeometry(texture, vertices, indices.data() + runStart, i - runStart);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            drawGeometry(texture, vertices, indices.data() + i, 6);
            SDL_SetTextureBlendMode(texture, sdlBlend(batch.blend));
            i += 6;
            runStart = i;
        } else {
            i += 3;
        }
    }
    drawGeometry(texture, vertices, indices.data() + runStart, indices.size() - runStart);
}

bool SdlRenderer::showsOnlyOpaqueTexels(Texture2D* texture, const std::vector<SDL_Vertex>& vertices,
                                        const int* quad) {
    // Four distinct corners of an axis-aligned rectangle, each at full alpha, with the texture
    // upright across it (u grows with x, v with y, each along its own axis only).
    int corners[4];
    int n = 0;
    for (int k = 0; k < 6; ++k) {
        if (std::find(corners, corners + n, quad[k]) != corners + n) continue;
        if (n == 4) return false;
        corners[n++] = quad[k];
    }
    if (n != 4) return false;
    const SDL_Vertex& first = vertices[static_cast<size_t>(corners[0])];
    float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
    for (int c : corners) {
        const SDL_Vertex& v = vertices[static_cast<size_t>(c)];
        if (v.color.a != 255) return false;
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    if (!(x0 < x1 && y0 < y1)) return false;
    // Texture coordinates by side: u of the left and right edges, v of the top and bottom ones.
    float u[2] = {NAN, NAN}, v[2] = {NAN, NAN};
    bool seen[4] = {false, false, false, false};
    for (int c : corners) {
        const SDL_Vertex& p = vertices[static_cast<size_t>(c)];
        const int right = p.position.x == x1, bottom = p.position.y == y1;
        if ((!right && p.position.x != x0) || (!bottom && p.position.y != y0)) return false;
        seen[right + 2 * bottom] = true;
        if (std::isnan(u[right])) u[right] = p.tex_coord.x;
        if (std::isnan(v[bottom])) v[bottom] = p.tex_coord.y;
        if (u[right] != p.tex_coord.x || v[bottom] != p.tex_coord.y) return false;
    }
    if (!(seen[0] && seen[1] && seen[2] && seen[3]) || !(u[0] < u[1] && v[0] < v[1])) return false;
    if (!texture) return true;  // flat colour: the white texture is opaque
    // Every texel the rectangle can sample, rounded outwards.
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    const int tx0 = static_cast<int>(std::floor(u[0] * w));
    const int tx1 = static_cast<int>(std::ceil(u[1] * w));
    const int ty0 = static_cast<int>(std::floor(v[0] * h));
    const int ty1 = static_cast<int>(std::ceil(v[1] * h));
    auto upload = uploads_.find(texture->getId());
    if (upload == uploads_.end() || tx0 < 0 || ty0 < 0 || tx1 > 0xffff || ty1 > 0xffff)
        return texture->isOpaque(tx0, ty0, tx1, ty1);
    const uint64_t key = static_cast<uint64_t>(tx0) << 48 | static_cast<uint64_t>(ty0) << 32 |
                         static_cast<uint64_t>(tx1) << 16 | static_cast<uint64_t>(ty1);
    auto known = upload->second.opaqueAreas.find(key);
    if (known != upload->second.opaqueAreas.end()) return known->second;
    const bool opaque = texture->isOpaque(tx0, ty0, tx1, ty1);
    upload->second.opaqueAreas.emplace(key, opaque);
    return opaque;
}

void SdlRenderer::drawGeometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                               const int* indices, size_t count) {
    if (count == 0) return;
    if (SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices, static_cast<int>(count)) != 0 &&
        !loggedGeometryFailure_) {
        loggedGeometryFailure_ = true;  // once: a broken device would flood the log every frame
        log("SdlRenderer: SDL_RenderGeometry failed: %s", SDL_GetError());
    }
}

void SdlRenderer::onEndFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!target_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::readPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
    rgba->assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    *width = width_;
    *height = height_;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, kRgbaFormat, rgba->data(), width_ * 4);
    if (target_) SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        log("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
        rgba->clear();
        return false;
    }
    return true;
}

bool SdlRenderer::hasUploaded(const Texture2D* texture) const {
    auto it = uploads_.find(texture->getId());
    return it != uploads_.end() && it->second.generation == texture->getGeneration();
}

void SdlRenderer::releaseUpload(const Texture2D* texture) {
    dropUpload(texture->getId());
}

}  // namespace engine
