#pragma once

// One play screen in the playing state with a full tower of 14 blocks, on the build's asset pack,
// shared by the benchmarks of one run (bench_play_update, bench_render_frame).
#include <box2d/box2d.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"

namespace bench_support {

class PlayScreen {
public:
    static constexpr double kFrame = 1.0 / 60;         // seconds
    static constexpr int64_t kStartTime = 1767225600;  // the virtual clock's start
    static constexpr int kMaxFramesToPlay = 1200;      // frames a game may take to reach "go"

    static PlayScreen& instance() {
        static PlayScreen* bench = new PlayScreen;  // lives for the process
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
    PlayScreen() {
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

}  // namespace bench_support
