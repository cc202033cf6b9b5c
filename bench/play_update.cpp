// What one play update costs beside the bare physics step it contains. A play screen runs a game
// with a full tower of 14 blocks on the build's asset pack; each iteration is one frame's
// scheduled work: the play update (physics step, picture sync, throw test, pending lists, timer,
// merge search), the blocks' own updates and the animals' frame animations. The bare step is
// the same world's b2World::Step with the same settings and nothing else. Each pair runs with
// the tower at rest (its bodies asleep, as between throws) and with every body woken before each
// frame (as after a push or a throw). docs/performance.md gives the ratios.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"

namespace {

constexpr double kFrame = 1.0 / 60;         // seconds
constexpr int64_t kStartTime = 1767225600;  // the virtual clock's start
constexpr int kMaxFramesToPlay = 1200;      // frames a game may take to reach "go"

// One play screen in the playing state, shared by the benchmarks of the run.
class PlayBench {
public:
    static PlayBench& instance() {
        static PlayBench* bench = new PlayBench;  // lives for the process
        return *bench;
    }
    bool ready() const { return play_ != nullptr; }
    PlayLayer* play() const { return play_; }

    // One frame of scheduled work. The clock stands still, so the game's timer never runs out:
    // every iteration sees the same game.
    void frame() { engine::Director::getInstance()->getScheduler()->update(kFrame); }

    void wakeAll() {
        for (b2Body* body = play_->GetWorld()->GetBodyList(); body; body = body->GetNext())
            if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
    }

private:
    PlayBench() {
        engine::setLogToStderr(false);
        std::string dir = (std::filesystem::temp_directory_path() / "tovaro-bench-XXXXXX").string();
        if (!::mkdtemp(dir.data())) return;
        engine::FileUtils::getInstance()->setWritablePath(dir);
        engine::Clock::useVirtualTime(kStartTime);
        engine::Random::seed(7);
        view_ = std::make_unique<engine::View>(704, 1056);
        view_->setDesignResolutionSize(704, 1056, engine::ResolutionPolicy::ExactFit);
        renderer_ = std::make_unique<engine::NullRenderer>(view_->getFrameSize());
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(view_.get());
        director->setAnimationInterval(kFrame);
        director->setRenderer(renderer_.get());
        GameManager::Instance();
        AssetManager::Instance()->LoadImages();

        PlayLayer* play = PlayLayer::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(play);
        director->runWithScene(scene);
        for (int i = 0; i < kMaxFramesToPlay; ++i) {
            director->mainLoop();
            if (play->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING) break;
        }
        // Let the tower come to rest with the clock running, then stop the clock.
        for (int i = 0; i < 120; ++i)
            director->mainLoop();
        if (play->GetPlayState() != PlayLayer::PLAY_STATE_PLAYING ||
            play->GetBlockTower()->GetTower().size() != 14)
            return;
        play_ = play;
    }

    std::unique_ptr<engine::View> view_;
    std::unique_ptr<engine::NullRenderer> renderer_;
    PlayLayer* play_ = nullptr;  // a child of the running scene
};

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
