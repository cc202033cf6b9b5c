// What one play update costs beside the bare physics step it contains. A play screen runs a game
// with a full tower of 14 blocks on the build's asset pack; each iteration is one frame's
// scheduled work: the play update (physics step, picture sync, throw test, pending lists, timer,
// merge search), the blocks' own updates and the animals' frame animations. The bare step is
// the same world's b2World::Step with the same settings and nothing else. Each pair runs with
// the tower at rest (its bodies asleep, as between throws) and with every body woken before each
// frame (as after a push or a throw). docs/performance.md gives the ratios.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "PlayScreen.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/AutoreleasePool.h"

namespace {

using PlayBench = bench_support::PlayScreen;

void PlayUpdate(benchmark::State& state, bool moving) {
    PlayBench& bench = PlayBench::instance();
    if (!bench.ready()) {
        state.SkipWithError("no game reached the playing state with a full tower");
        return;
    }
    for (auto _ : state) {
        if (moving) bench.wakeAll();
        bench.frame();
    }
    engine::AutoreleasePool::getInstance()->drain();
}

void BareStep(benchmark::State& state, bool moving) {
    PlayBench& bench = PlayBench::instance();
    if (!bench.ready()) {
        state.SkipWithError("no game reached the playing state with a full tower");
        return;
    }
    b2World* world = bench.play()->GetWorld();
    for (auto _ : state) {
        if (moving) bench.wakeAll();
        world->Step(PlayLayer::kPhysicsStep, PlayLayer::kVelocityIterations,
                    PlayLayer::kPositionIterations);
        world->ClearForces();
    }
}

void BM_PlayUpdate_TowerAtRest(benchmark::State& state) {
    PlayUpdate(state, false);
}
void BM_BareStep_TowerAtRest(benchmark::State& state) {
    BareStep(state, false);
}
void BM_PlayUpdate_TowerMoving(benchmark::State& state) {
    PlayUpdate(state, true);
}
void BM_BareStep_TowerMoving(benchmark::State& state) {
    BareStep(state, true);
}

}  // namespace

BENCHMARK(BM_PlayUpdate_TowerAtRest);
BENCHMARK(BM_BareStep_TowerAtRest);
BENCHMARK(BM_PlayUpdate_TowerMoving);
BENCHMARK(BM_BareStep_TowerMoving);
