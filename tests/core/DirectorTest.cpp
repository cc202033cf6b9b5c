/*
 * Drives the Director through the fixture's frames() and checks scene changes, pausing, touches,
 * time and shutdown. Scene tests watch lifecycle calls through a journal that JournalScene fills,
 * so one comparison checks both which calls came and in what order. A frame is 1/60 s of a virtual
 * clock, so frame counts stand for durations: 15 frames are 0.25 s. Queued touches and the release
 * of old scenes take effect within a frame, so a test has to run frames before it checks them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class DirectorTest : public testing_support::EngineTest {
protected:
    // Outlives the scenes, which the fixture frees after the test body.
    std::vector<std::string> journal;
};

/// A scene that writes its lifecycle calls into a shared journal.
class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* s = new JournalScene;
        s->init();
        s->name_ = name;
        s->journal_ = journal;
        // The caller gets no ownership: unless the director or a parent retains the scene, the
        // pool frees it.
        s->autorelease();
        return s;
    }
    void onEnter() override {
        // Entering is noted after the base class has done its part, leaving is noted before it.
        Scene::onEnter();
        journal_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal_->push_back(name_ + ".enterFinished");
    }
    void onExit() override {
        journal_->push_back(name_ + ".exit");
        Scene::onExit();
    }
    ~JournalScene() override { journal_->push_back(name_ + ".freed"); }

private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

// Counts calls of the handler, not the touches inside a set.
class TouchCounter : public Layer {
public:
    static TouchCounter* create() {
        auto* l = new TouchCounter;
        l->init();
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    void ccTouchesBegan(const TouchSet&, Event*) override { ++began; }
    int began = 0;
};

TEST_F(DirectorTest, ReplaceSceneWithFadeExitsOldThenEntersNewOnceEach) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("old", &journal));
    // "old" has already entered by now; clearing leaves just what the replacement causes.
    journal.clear();
    d->replaceScene(TransitionFade::create(0.5f, JournalScene::create("new", &journal)));
    frames(1);
    EXPECT_TRUE(journal.empty()) << "the old scene stays until the screen is black";
    frames(14);  // 0.25 s: halfway
    // The old scene leaves, the new one enters; the old one is freed when the frame ends.
    EXPECT_EQ(journal, (std::vector<std::string>{"old.exit", "new.enter", "old.freed"}));
    // 30 frames in all, the full 0.5 s of the fade.
    frames(15);
    EXPECT_EQ(journal.back(), "new.enterFinished");
    frames(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"old.exit", "new.enter", "old.freed",
                                                 "new.enterFinished"}));
    // The fade is a scene too; once finished it must have handed over to the real one.
    EXPECT_NE(dynamic_cast<JournalScene*>(d->getRunningScene()), nullptr);
}

TEST_F(DirectorTest, ReplaceDuringATransitionFinishesTheTransitionFirst) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("a", &journal));
    d->replaceScene(TransitionFade::create(0.5f, JournalScene::create("b", &journal)));
    // 0.05 s is before the halfway point, so "b" has not entered yet. The replacement has to
    // complete that fade first, which is why "b" enters, finishes and exits before "c" enters.
    frames(3);
    d->replaceScene(JournalScene::create("c", &journal));
    frames(1);
    journal.erase(journal.begin(), journal.begin() + 2);  // a.enter, a.enterFinished
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.exit", "b.enter", "b.enterFinished", "b.exit", "c.enter",
                                        "c.enterFinished", "a.freed", "b.freed"}));
}

TEST_F(DirectorTest, PausedDirectorStopsActionsAndSchedulesButStillDispatchesTouches) {
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    TouchCounter* layer = TouchCounter::create();
    scene->addChild(layer);
    d->runWithScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "tick");
    layer->runAction(MoveBy::create(1, Vec2(60, 0)));

    d->pause();
    frames(30);
    // Half a second passed without a tick or any movement.
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0);
    d->queueTouchBegin(1, 100, 100);
    d->queueTouchEnd(1, 100, 100);
    frames(1);
    EXPECT_EQ(layer->began, 1);

    d->resume();
    frames(30);
    // One tick per frame, and 30 of the 60 points after half of the one-second move. The paused
    // frames are not caught up.
    EXPECT_EQ(ticks, 30);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 30);
}

TEST_F(DirectorTest, TouchesAreConvertedFromFramePixelsToDesignPoints) {
    view_->setFrameSize(352, 528);  // half size: exact fit scales by 0.5 in x and y
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    struct Probe : Layer {
        Vec2 seen;
        void ccTouchesBegan(const TouchSet& t, Event*) override { seen = t.front()->getLocation(); }
    };
    auto* probe = new Probe;
    probe->init();
    probe->setTouchEnabled(true);
    probe->autorelease();
    scene->addChild(probe);
    d->runWithScene(scene);
    d->queueTouchBegin(3, 35.2f, 0);  // top-left region in pixels, y down
    frames(1);
    // 35.2 / 0.5 is 70.4; pixel row 0 is the top, which in design points with y up is the full
    // height, 1056.
    EXPECT_FLOAT_EQ(probe->seen.x, 70.4f);
    EXPECT_FLOAT_EQ(probe->seen.y, 1056);
    EXPECT_EQ(d->getWinSize(), Size(704, 1056));
}

TEST_F(DirectorTest, VirtualClockMovesByExactlyOneIntervalPerFrame) {
    double start = Clock::nowSeconds();
    Director::getInstance()->runWithScene(Scene::create());
    frames(600);
    // 600 frames of 1/60 s; the tolerance takes up the rounding of that many additions.
    EXPECT_NEAR(Clock::nowSeconds() - start, 10.0, 1e-6);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 600u);
}

TEST_F(DirectorTest, EndTakesTheSceneOffStage) {
    Director* d = Director::getInstance();
    d->runWithScene(JournalScene::create("only", &journal));
    d->end();
    // The scene is released with the frame, so its destructor's entry comes last.
    frames(1);
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(journal.back(), "only.freed");
}

}  // namespace
