// What drawing one play-screen frame costs in each backend. The play screen of bench_play_update
// (a full tower, both animals, the head-up display) stands still; each iteration visits the
// running scene and draws it into one renderer: the null renderer (visit and batching only), the
// SDL software renderer on an offscreen surface (what headless screenshots use), and the GLES2
// backend in an EGL offscreen context (Mesa's llvmpipe here, a GPU on a phone; the iteration
// waits for GL to finish), set up as on a phone and as in a headless run. Frame sides: the window's
// 528 x 792 and a phone's 1080 x 1620. The counters give the frame's draw calls, textures and
// triangles. docs/performance.md has figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "PlayScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/egl/EglOffscreenContext.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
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
