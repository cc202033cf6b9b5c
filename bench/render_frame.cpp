// What drawing one play-screen frame costs in each backend. The play screen of bench_play_update
// (a full tower, both animals, the head-up display) stands still; each iteration visits the
// running scene and draws it into one renderer: the null renderer (visit and batching only), the
// SDL software renderer on an offscreen surface (what headless screenshots use), and the GLES2
// backend in an EGL offscreen context (Mesa's llvmpipe here, a GPU on a phone; the iteration
// waits for GL to finish), set up as on a phone and as in a headless run. Frame sides: the window's
// 528 x 792 and a phone's 1080 x 1620. The counters give the frame's draw calls, textures and
// triangles. The yardstick for the software renderer is the same frame's batches handed to SDL
// directly, one SDL_RenderGeometry call each with SDL's alpha blending (BM_PlayFrame_SdlRaw): what
// drawing the frame cost before the renderer copied opaque rectangles without blending.
// docs/performance.md has figures.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "PlayScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/egl/EglOffscreenContext.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"

namespace {

// The frame is 1.5 times as high as wide, as the design (704 x 1056).
int frameHeight(int width) {
    return width * 3 / 2;
}

// Draws the running scene into `renderer` as the director would, with the view of a frame of
// `width` x `height` pixels.
void drawFrame(engine::Renderer* renderer, const engine::View& view) {
    engine::Director* director = engine::Director::getInstance();
    renderer->setViewTransform(view.designToPixelsTransform());
    renderer->beginFrame(director->getClearColor());
    director->getRunningScene()->visit(renderer, engine::DrawState());
    renderer->endFrame();
}

engine::View frameView(int width) {
    engine::View view(static_cast<float>(width), static_cast<float>(frameHeight(width)));
    view.setDesignResolutionSize(704, 1056, engine::ResolutionPolicy::ExactFit);
    return view;
}

void report(benchmark::State& state, const engine::Renderer& renderer) {
    state.counters["drawCalls"] = static_cast<double>(renderer.getDrawCallsLastFrame());
    state.counters["textures"] = static_cast<double>(renderer.getTexturesLastFrame());
    state.counters["triangles"] = static_cast<double>(renderer.getTrianglesLastFrame());
}

bool playScreenReady(benchmark::State& state) {
    if (bench_support::PlayScreen::instance().ready()) return true;
    state.SkipWithError("no game reached the playing state with a full tower");
    return false;
}

void BM_PlayFrame_Null(benchmark::State& state) {
    if (!playScreenReady(state)) return;
    const int width = static_cast<int>(state.range(0));
    engine::View view = frameView(width);
    engine::NullRenderer renderer(view.getFrameSize());
    for (auto _ : state)
        drawFrame(&renderer, view);
    report(state, renderer);
    engine::AutoreleasePool::getInstance()->drain();
}

// Keeps the batches of one frame as the renderer hands them to its backend.
class BatchRecorder : public engine::Renderer {
public:
    struct Recorded {
        engine::Texture2D* texture;
        engine::BlendMode blend;
        std::vector<SDL_Vertex> vertices;  // frame pixels, rounded as the software renderer does
        std::vector<int> indices;
    };
    explicit BatchRecorder(const engine::Size& frameSize) : frameSize_(frameSize) {}
    engine::Size getFrameSize() const override { return frameSize_; }
    std::vector<Recorded> batches;

protected:
    void onBeginFrame(const engine::Color4B&) override { batches.clear(); }
    void submit(const Batch& batch) override {
        Recorded r{batch.texture, batch.blend, {}, batch.indices};
        for (const engine::Vertex& v : batch.vertices)
            r.vertices.push_back(SDL_Vertex{{std::round(v.position.x), std::round(v.position.y)},
                                            {v.color.r, v.color.g, v.color.b, v.color.a},
                                            {v.texCoord.x, v.texCoord.y}});
        batches.push_back(std::move(r));
    }
    void onEndFrame() override {}

private:
    engine::Size frameSize_;
};

void BM_PlayFrame_SdlRaw(benchmark::State& state) {
    if (!playScreenReady(state)) return;
    const int width = static_cast<int>(state.range(0)), height = frameHeight(width);
    engine::View view = frameView(width);
    BatchRecorder recorder(view.getFrameSize());
    drawFrame(&recorder, view);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    std::unordered_map<engine::Texture2D*, SDL_Texture*> textures;
    for (const auto& batch : recorder.batches) {
        SDL_Texture*& t = textures[batch.texture];
        if (t) continue;
        const int w = batch.texture ? batch.texture->getPixelsWide() : 4;
        const int h = batch.texture ? batch.texture->getPixelsHigh() : 4;
        t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<uint8_t> white(64, 255);
        SDL_UpdateTexture(t, nullptr,
                          batch.texture ? batch.texture->getPixels().data() : white.data(), w * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const auto& batch : recorder.batches) {
            SDL_Texture* t = textures[batch.texture];
            SDL_SetTextureBlendMode(t, batch.blend == engine::BlendMode::Additive
                                           ? SDL_BLENDMODE_ADD
                                           : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(sdl, t, batch.vertices.data(),
                               static_cast<int>(batch.vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
        }
        SDL_RenderFlush(sdl);
    }
    state.counters["drawCalls"] = static_cast<double>(recorder.batches.size());
    for (auto& entry : textures)
        SDL_DestroyTexture(entry.second);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    engine::AutoreleasePool::getInstance()->drain();
}

void BM_PlayFrame_SdlSoftware(benchmark::State& state) {
    if (!playScreenReady(state)) return;
    const int width = static_cast<int>(state.range(0));
    engine::View view = frameView(width);
    std::unique_ptr<engine::SdlRenderer> renderer =
        engine::SdlRenderer::createOffscreen(width, frameHeight(width));
    if (!renderer) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    drawFrame(renderer.get(), view);  // uploads the textures
    for (auto _ : state)
        drawFrame(renderer.get(), view);
    report(state, *renderer);
    engine::AutoreleasePool::getInstance()->drain();
}

// As the JNI host draws on a phone (linear filtering, straight into the surface) or as a headless
// run does (nearest texel, into the renderer's frame texture).
void PlayFrameGles2(benchmark::State& state, bool asOnAPhone) {
    if (!playScreenReady(state)) return;
    const int width = static_cast<int>(state.range(0));
    engine::View view = frameView(width);
    std::string why;
    auto context = engine::EglOffscreenContext::create(width, frameHeight(width), &why);
    if (!context) {
        state.SkipWithError(("no OpenGL ES context through EGL: " + why).c_str());
        return;
    }
    engine::Gles2Config config;
    config.frameWidth = width;
    config.frameHeight = frameHeight(width);
    config.smoothTextures = asOnAPhone;
    config.drawIntoSurface = asOnAPhone;  // the pbuffer is the frame's size
    std::unique_ptr<engine::Gles2Renderer> renderer = engine::Gles2Renderer::create(config);
    if (!renderer) {
        state.SkipWithError("no GLES2 renderer in the EGL context");
        return;
    }
    drawFrame(renderer.get(), view);  // uploads the textures
    renderer->finish();
    for (auto _ : state) {
        drawFrame(renderer.get(), view);
        renderer->finish();
    }
    report(state, *renderer);
    state.counters["glDrawCalls"] = static_cast<double>(renderer->getGlDrawCallsLastFrame());
    state.counters["uploads"] = static_cast<double>(renderer->getUploadsLastFrame());
    renderer.reset();
    engine::AutoreleasePool::getInstance()->drain();
}

void BM_PlayFrame_Gles2Phone(benchmark::State& state) {
    PlayFrameGles2(state, true);
}
void BM_PlayFrame_Gles2Headless(benchmark::State& state) {
    PlayFrameGles2(state, false);
}

}  // namespace

BENCHMARK(BM_PlayFrame_Null)->Arg(528)->Arg(1080)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlayFrame_SdlRaw)->Arg(528)->Arg(1080)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlayFrame_SdlSoftware)
    ->Arg(528)
    ->Arg(1080)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_PlayFrame_Gles2Phone)
    ->Arg(528)
    ->Arg(1080)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_PlayFrame_Gles2Headless)
    ->Arg(528)
    ->Arg(1080)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
