/*
 * Plays a fixed little show on the engine without a window and notes what happens, frame by frame.
 * runHeadlessDemo sets up the virtual clock, view, null renderer and director, builds a scene,
 * then drives the main loop by hand, queueing a touch and a scene change at set frame numbers. The
 * touch layer, the actions and the timer all report to one Recorder, which prints each line and
 * keeps it for the caller. They hold it by pointer or reference, so it has to outlive the scene.
 */
#include "host/desktop/DemoScene.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace demo {

namespace {

constexpr double kDemoStartTime = 1767225600;  // 2026-01-01 00:00:00 UTC, a fixed virtual clock

class Recorder {
public:
    void say(const std::string& line) {
        auto frame = engine::Director::getInstance()->getTotalFrames();
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "[frame %3llu] ", static_cast<unsigned long long>(frame));
        lines.push_back(prefix + line);
        std::printf("%s\n", lines.back().c_str());
    }
    std::vector<std::string> lines;
};

class TapLayer : public engine::Layer {
public:
    // The layer comes back autoreleased, so the caller must add it to a parent to keep it. The
    // recorder is only pointed to, not owned.
    static TapLayer* create(Recorder* recorder) {
        auto* layer = new TapLayer;
        layer->recorder_ = recorder;
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event*) override {
        // Reads the first touch alone, so the set must not be empty. The demo's touch at pixel
        // (264, 396) of the 528 x 792 frame arrives as (352, 528), as the 704 x 1056 design is 4/3
        // as large each way.
        engine::Vec2 p = touches.front()->getLocation();
        char text[96];
        std::snprintf(text, sizeof text, "touch began at (%.0f, %.0f) in design points", p.x, p.y);
        recorder_->say(text);
    }

private:
    Recorder* recorder_ = nullptr;
};

}  // namespace

std::vector<std::string> runHeadlessDemo(int frames) {
    using namespace engine;
    Recorder rec;
    Clock::useVirtualTime(static_cast<int64_t>(kDemoStartTime));
    static View view(528, 792);
    view.setDesignResolutionSize(704, 1056, ResolutionPolicy::ExactFit);
    Director* director = Director::getInstance();
    director->setOpenGLView(&view);
    director->setAnimationInterval(1.0 / 60);
    NullRenderer renderer(view.getFrameSize());
    director->setRenderer(&renderer);

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 60, 90, 255)));
    TapLayer* tap = TapLayer::create(&rec);
    scene->addChild(tap, 1);

    Node* block = Node::create();
    block->setContentSize(Size(64, 64));
    block->setAnchorPoint(Vec2(0.5f, 0.5f));
    block->setPosition(352, 900);
    scene->addChild(block, 2, 7);
    // 0.3 s of falling and 0.5 s of blinking end near frame 48, before the scene is replaced at
    // frame 60.
    block->runAction(Sequence::create(
        MoveTo::create(0.3f, Vec2(352, 100)),
        CallFunc::create([&rec, block] {
            char text[96];
            std::snprintf(text, sizeof text, "block landed at (%.0f, %.0f) after 0.3 s",
                          block->getPositionX(), block->getPositionY());
            rec.say(text);
        }),
        Blink::create(0.5f, 3),
        CallFunc::create([&rec] { rec.say("block finished blinking 3 times"); })));

    scene->schedule([&rec](float) { rec.say("timer: half a second passed"); }, "tick", 0.5f, 2);
    director->runWithScene(scene);
    rec.say("scene running: a colour layer, a touch layer and a falling block");

    for (int i = 0; i < frames; ++i) {
        if (i == 10) director->queueTouchBegin(1, 264, 396);  // the frame's centre, in pixels
        if (i == 11) director->queueTouchEnd(1, 264, 396);
        if (i == 60) {
            Scene* next = Scene::create();
            next->addChild(LayerColor::create(Color4B(90, 30, 30, 255)));
            director->replaceScene(TransitionFade::create(0.5f, next));
            rec.say("replacing the scene through a 0.5 s fade to black");
        }
        director->mainLoop();
        // Counts frames instead of asking the transition: 0.5 s at 60 frames a second is 30
        // frames. A run of 90 frames or fewer ends before this line.
        if (i == 60 + 30) rec.say("fade finished: the new scene is running");
    }
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "ran %d frames, virtual clock at +%.3f s, %zu engine objects alive", frames,
                  Clock::nowSeconds() - kDemoStartTime, Ref::liveCount());
    rec.say(summary);
    // Must come before the function returns: the director still points to the local renderer, and
    // the scene's callbacks to the local recorder.
    Director::destroyInstance();
    return rec.lines;
}

}  // namespace demo
