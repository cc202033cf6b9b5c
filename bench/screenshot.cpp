// What writing a screenshot costs: the play screen of bench_play_update drawn by SDL's software
// renderer (as a headless screenshot is), read back once, then compressed into a PNG file's bytes
// in memory, once by SDL_image's writer (libpng's default settings: what screenshots used before)
// and once by the engine's own writer (zlib's fastest level). The counter gives the file's size.
// docs/performance.md has figures.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "PlayScreen.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/PngCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kWidth = 528, kHeight = 792;  // the headless frame (pixels)

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

// The play frame as a headless screenshot reads it back; empty when there is no play screen.
const Frame& playFrame() {
    static Frame frame = [] {
        Frame f;
        if (!bench_support::PlayScreen::instance().ready()) return f;
        engine::View view(kWidth, kHeight);
        view.setDesignResolutionSize(704, 1056, engine::ResolutionPolicy::ExactFit);
        std::unique_ptr<engine::SdlRenderer> renderer =
            engine::SdlRenderer::createOffscreen(kWidth, kHeight);
        if (!renderer) return f;
        renderer->setViewTransform(view.designToPixelsTransform());
        renderer->beginFrame(engine::Director::getInstance()->getClearColor());
        engine::Director::getInstance()->getRunningScene()->visit(renderer.get(),
                                                                  engine::DrawState());
        renderer->endFrame();
        renderer->readPixels(&f.rgba, &f.width, &f.height);
        return f;
    }();
    return frame;
}

bool frameReady(benchmark::State& state) {
    if (!playFrame().rgba.empty()) return true;
    state.SkipWithError("no play frame to write");
    return false;
}

void BM_Screenshot_SdlImage(benchmark::State& state) {
    if (!frameReady(state)) return;
    const Frame& f = playFrame();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(f.rgba.data()), f.width, f.height,
                                           32, f.width * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<uint8_t> file(f.rgba.size() * 2);
    int64_t size = 0;
    for (auto _ : state) {
        SDL_RWops* out = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
        IMG_SavePNG_RW(surface, out, 0);
        size = SDL_RWtell(out);
        SDL_RWclose(out);
    }
    SDL_FreeSurface(surface);
    state.counters["bytes"] = static_cast<double>(size);
}

void BM_Screenshot_Engine(benchmark::State& state) {
    if (!frameReady(state)) return;
    const Frame& f = playFrame();
    std::vector<uint8_t> file;
    for (auto _ : state)
        engine::encodePngRgba(f.width, f.height, f.rgba, &file);
    state.counters["bytes"] = static_cast<double>(file.size());
}

}  // namespace

BENCHMARK(BM_Screenshot_SdlImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Screenshot_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
