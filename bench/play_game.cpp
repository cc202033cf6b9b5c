// A game played headless, frame after frame, as the desktop host's headless runs play one: the
// director's whole frame on the virtual clock (input, the scheduled updates, the null renderer's
// visit), with a finger that picks a tower block every half second and flings it sideways, so
// that the tower moves, merges and falls as in play; a game that ends is restarted at once. Each
// iteration is one frame. Counters:
// - updateOverPhysics: the frames' scheduled work and input (the play update with its step, the
//   blocks' and animals' updates, the actions, the touches: the frame less its drawing) over the
//   time Box2D reports for the world's steps (b2World::GetProfile): the play update against the
//   bare step of the same world, frame by frame as the world moves;
// - frameOverPhysics: the same with the whole frame, the visit into the null renderer included;
// - timesRealTime: game time over wall time.
// docs/performance.md has figures.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "PlayScreen.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesBetweenThrows = 30;  // a throw every half second
constexpr int kFlingFrames = 6;           // a fling lasts a tenth of a second
constexpr float kFlingDistance = 300;     // design points, sideways

// The null renderer, timing the frames' drawing (the visit of the scene, from the frame's start
// to its end).
class TimedNullRenderer : public engine::NullRenderer {
public:
    using engine::NullRenderer::NullRenderer;
    double seconds = 0;

protected:
    void onBeginFrame(const engine::Color4B&) override { start_ = Clock::now(); }
    void onEndFrame() override {
        seconds += std::chrono::duration<double>(Clock::now() - start_).count();
    }

private:
    Clock::time_point start_;
};

// The finger: down on a tower block, a quick move sideways, up.
class Finger {
public:
    void frame(PlayLayer* play) {
        engine::Director* d = engine::Director::getInstance();
        if (step_ == 0 && ++idle_ >= kFramesBetweenThrows) {
            std::vector<Block*>& tower = play->GetBlockTower()->GetTower();
            if (!tower.empty()) {
                idle_ = 0;
                Block* block = tower[engine::Random::below(static_cast<uint32_t>(tower.size()))];
                from_ = block->getParent()->convertToWorldSpace(block->getPosition());
                to_ = from_ +
                      engine::Vec2(engine::Random::below(2) ? kFlingDistance : -kFlingDistance, 40);
                const engine::Vec2 px = d->convertToUI(from_);
                d->queueTouchBegin(1, px.x, px.y);
                step_ = 1;
            }
            return;
        }
        if (step_ == 0) return;
        const float t = static_cast<float>(step_) / kFlingFrames;
        const engine::Vec2 px = d->convertToUI(from_ + (to_ - from_) * t);
        if (step_ < kFlingFrames) {
            d->queueTouchMove(1, px.x, px.y);
            ++step_;
        } else {
            d->queueTouchEnd(1, px.x, px.y);
            step_ = 0;
        }
    }

private:
    int idle_ = 0, step_ = 0;
    engine::Vec2 from_, to_;
};

void BM_PlayGame(benchmark::State& state) {
    bench_support::PlayScreen& screen = bench_support::PlayScreen::instance();
    if (!screen.ready()) {
        state.SkipWithError("no game reached the playing state with a full tower");
        return;
    }
    PlayLayer* play = screen.play();
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* shared = director->getRenderer();
    TimedNullRenderer drawing(shared->getFrameSize());
    director->setRenderer(&drawing);
    Finger finger;
    double physicsMs = 0, frameSeconds = 0;
    int64_t frames = 0, games = 1;
    const auto start = Clock::now();
    for (auto _ : state) {
        finger.frame(play);
        const auto frameStart = Clock::now();
        director->mainLoop();
        frameSeconds += std::chrono::duration<double>(Clock::now() - frameStart).count();
        physicsMs += play->GetWorld()->GetProfile().step;
        ++frames;
        if (play->GetPlayState() >= PlayLayer::PLAY_STATE_ENDED) {
            play->RestartGame();
            ++games;
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    director->setRenderer(shared);
    state.counters["updateOverPhysics"] = (frameSeconds - drawing.seconds) / (physicsMs / 1000);
    state.counters["frameOverPhysics"] = frameSeconds / (physicsMs / 1000);
    state.counters["timesRealTime"] = static_cast<double>(frames) / 60 / wall;
    state.counters["games"] = static_cast<double>(games);
}

}  // namespace

BENCHMARK(BM_PlayGame)->Iterations(5400 * 3)->Unit(benchmark::kMicrosecond);
