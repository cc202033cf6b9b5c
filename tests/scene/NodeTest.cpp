/*
 * Builds small node trees and reads back their state to check child order, lifetime, timers,
 * actions, transforms, opacity and scene arrival. Tests that depend on time start a scene on the
 * shared Director and move it on with frames(n), where 60 frames count as one second. Created
 * nodes belong to the autorelease pool at first, so past a frame a node lives only while a parent
 * or an explicit retain() holds it. A test that reads a node after removing it from its parent
 * must therefore retain it first and release it at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using NodeTest = testing_support::EngineTest;

/// Sets a flag when it is freed.
class Tracked : public Node {
public:
    // autorelease() hands the creation reference to the pool, so the node dies when the pool
    // drains unless a parent has taken a reference of its own. The destructor writes through the
    // pointer, so the flag must outlive the node.
    static Tracked* create(bool* freed) {
        auto* n = new Tracked;
        n->freed_ = freed;
        n->autorelease();
        return n;
    }
    ~Tracked() override { *freed_ = true; }

private:
    bool* freed_ = nullptr;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndFoundByTagAndName) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    // a and c share z 5, so only their arrival settles their order; b and d share tag 2, so the
    // lookup by tag has to choose between them.
    parent->addChild(a, 5, 1);
    parent->addChild(b, -1, 2);
    parent->addChild(c, 5, 3);
    parent->addChild(d, 0, 2);
    c->setName("c");
    ASSERT_EQ(parent->getChildrenCount(), 4u);
    EXPECT_EQ(parent->getChildren()[0], b);
    EXPECT_EQ(parent->getChildren()[1], d);
    EXPECT_EQ(parent->getChildren()[2], a);
    EXPECT_EQ(parent->getChildren()[3], c);
    EXPECT_EQ(parent->getChildByTag(2), b) << "the first in drawing order wins";
    EXPECT_EQ(parent->getChildByName("c"), c);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    parent->reorderChild(a, 5);  // moves after c, which arrived later at the same z
    EXPECT_EQ(parent->getChildren()[3], a);
    // Going from -1 to 10 takes b from the first slot past both nodes at z 5: the order is now d,
    // c, a, b.
    parent->reorderChild(b, 10);
    EXPECT_EQ(parent->getChildren()[3], b);
}

TEST_F(NodeTest, RemovedNodeIsFreedAtTheEndOfTheFrameNotBefore) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    bool freed = false;
    Node* child = Tracked::create(&freed);
    scene->addChild(child);
    frames(1);  // the pool's creation reference is gone; the parent holds the only one
    ASSERT_EQ(child->getReferenceCount(), 1u);
    // The removal runs inside an action so that it falls in the middle of a frame. If the child
    // were freed at once, the setPosition below would touch freed memory.
    scene->runAction(CallFunc::create([&] {
        scene->removeChild(child, true);
        EXPECT_FALSE(freed) << "still usable for the rest of the frame";
        child->setPosition(1, 1);
    }));
    frames(1);
    EXPECT_TRUE(freed);
}

TEST_F(NodeTest, CleanupStopsActionsAndSchedulesOfTheWholeSubtree) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    // The timer and the action sit on the grandchild, so cleanup of the removed parent has to walk
    // down the tree to reach them.
    child->schedule([&](float) { ++ticks; }, "t");
    child->runAction(MoveBy::create(1, Vec2(10, 0)));
    child->retain();
    scene->removeChild(parent, true);
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    child->release();
}

TEST_F(NodeTest, RemovalWithoutCleanupPausesAndReaddingResumes) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    n->retain();
    // Passing false keeps the action but pauses it: x stays at 30 for the 30 frames outside the
    // scene, and the second half of the move takes it to 60 afterwards.
    scene->removeChild(n, false);
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    scene->addChild(n);
    n->release();
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
}

TEST_F(NodeTest, TransformsConvertBetweenWorldAndNodeSpace) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 50));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(200, 300);
    parent->setRotation(90);  // clockwise
    parent->setScale(2);
    // The node's bottom-left corner is 50 x 25 points from its anchor.
    Vec2 corner = parent->convertToWorldSpace(Vec2(0, 0));
    // From the anchor the corner is (-50, -25), scaled by 2 it is (-100, -50), and a clockwise
    // quarter turn maps (x, y) to (y, -x), which gives (-50, 100).
    EXPECT_NEAR(corner.x, 200 - 50, 1e-3);
    EXPECT_NEAR(corner.y, 300 + 100, 1e-3);
    Vec2 back = parent->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // Scaled, the node is 200 x 100; the quarter turn swaps the sides and leaves the centre on the
    // anchor.
    Rect box = parent->boundingBox();
    EXPECT_NEAR(box.size.width, 100, 1e-3);
    EXPECT_NEAR(box.size.height, 200, 1e-3);
    EXPECT_NEAR(box.getMidX(), 200, 1e-3);
}

TEST_F(NodeTest, RectsThatTouchAtAnEdgeIntersect) {
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersectsRect(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersectsRect(Rect(10, 10, 5, 5)));
    EXPECT_FALSE(Rect(0, 0, 10, 10).intersectsRect(Rect(10.01f, 0, 5, 5)));
}

TEST_F(NodeTest, OpacityCascadesToChildrenExceptThroughColourLayers) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, SchedulingInsideACallbackIsSafe) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::string order;
    scene->schedule(
        [&](float) {
            order += "a";
            scene->unschedule("a");
            // Interval 0 fires on each frame and repeat 1 adds one run to the first: a runs in
            // frame 1, b in frames 2 and 3, and nothing in frame 4.
            scene->schedule([&](float) { order += "b"; }, "b", 0, 1);
        },
        "a");
    frames(4);
    EXPECT_EQ(order, "abb") << "a once; b added by a runs from the next frame, twice";
}

TEST_F(NodeTest, TimersHonourIntervalDelayAndRepeat) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<uint64_t> fired;
    // The numbers after the key are interval, repeats after the first firing, and delay. Frames
    // count from 0, so the sixtieth is 59, and running 180 frames would expose a fourth firing at
    // 149.
    scene->schedule([&](float) { fired.push_back(Director::getInstance()->getTotalFrames()); }, "t",
                    0.5f, 2, 1.0f);
    frames(180);
    // First after the 1 s delay (frame 60), then every 0.5 s, three times in all.
    EXPECT_EQ(fired, (std::vector<uint64_t>{59, 89, 119}));
}

// A scene hears once that it has arrived: at the end of the fade that brings it in, when the scene
// it replaced is gone, or at once when it replaces a scene without a transition.
TEST_F(NodeTest, ASceneHearsOnceThatItHasArrivedWhenTheSceneBeforeIsGone) {
    Director* d = Director::getInstance();
    Scene* first = Scene::create();
    bool firstFreed = false;
    first->addChild(Tracked::create(&firstFreed));
    d->runWithScene(first);
    frames(1);

    Scene* faded = Scene::create();
    int arrivals = 0;
    bool beforeWasGone = false;
    // Copying firstFreed inside the callback records the order of events, which a check after the
    // frames could not show.
    faded->setOnArrival([&] {
        ++arrivals;
        beforeWasGone = firstFreed;
    });
    // The fade takes 30 frames with its midpoint at 15, so 20 frames end in its second half and 40
    // lie past its end.
    d->replaceScene(TransitionFade::create(0.5f, faded));
    frames(20);  // past halfway: the old scene has left and been freed
    EXPECT_TRUE(firstFreed);
    EXPECT_EQ(arrivals, 0) << "not while the fade runs";
    frames(20);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(beforeWasGone);
    faded->onEnterTransitionDidFinish();
    frames(30);
    EXPECT_EQ(arrivals, 1) << "once";

    Scene* direct = Scene::create();
    int directArrivals = 0;
    direct->setOnArrival([&] { ++directArrivals; });
    d->replaceScene(direct);
    frames(1);
    EXPECT_EQ(directArrivals, 1);
}

}  // namespace
