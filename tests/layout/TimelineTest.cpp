/*
 * Steps timelines frame by frame and checks what they do to nodes, callback keys and the
 * completion delegate. The fixture puts a LayoutOwner on a running scene; load() reads a layout,
 * hangs its root under that owner and makes the owner the delegate. Tests then start a timeline,
 * advance it with frames(n) at 60 frames per second, and compare node properties and the owner's
 * records. The root has to be on stage for time to pass, and it is the root that keeps the manager
 * alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "layout/LayoutOwner.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::LayoutOwner;

namespace {

// Two frames to switch between, and a layout whose timelines animate every property.
const char* const kLayout = R"({
  "root": {"class": "Node", "children": [
    {"class": "Sprite", "id": "hero", "spriteFrame": "a.png", "position": [0, 0]},
    {"class": "Node", "name": "flag"}
  ]},
  "timelines": [
    {"name": "show", "duration": 1.0, "next": "idle",
     "tracks": [
       {"node": "hero", "property": "position", "keyframes": [
         {"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [300, 60]}]},
       {"node": "hero", "property": "scale", "keyframes": [
         {"time": 0, "value": 1, "easing": "easeIn", "rate": 2}, {"time": 0.5, "value": [3, 5]}]},
       {"node": "hero", "property": "rotation", "keyframes": [
         {"time": 0.25, "value": 0}, {"time": 0.75, "value": 90}]},
       {"node": "hero", "property": "opacity", "keyframes": [
         {"time": 0, "value": 0, "easing": "instant"}, {"time": 0.5, "value": 255}]},
       {"node": "hero", "property": "color", "keyframes": [
         {"time": 0, "value": [0, 0, 0]}, {"time": 1.0, "value": [200, 100, 50]}]},
       {"node": "flag", "property": "visible", "keyframes": [
         {"time": 0, "value": false}, {"time": 0.25, "value": true}]},
       {"node": "hero", "property": "spriteFrame", "keyframes": [
         {"time": 0.5, "value": "b.png"}]}
     ],
     "callbacks": [
       {"time": 0.5, "name": "onSecond"}, {"time": 0.1, "name": "onFirst", "node": "hero"},
       {"time": 0.5, "name": "onThird"}, {"time": 1.0, "name": "onLast"}]},
    {"name": "idle", "duration": 0.5, "next": "idle"},
    {"name": "lonely", "tracks": [{"node": "flag", "property": "visible",
       "keyframes": [{"time": 0.2, "value": false}]}]}
  ]
})";

class TimelineTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 8 x 4 pixels at 4 bytes each make 128 bytes. The left half becomes "a.png" and the right
        // half "b.png", so the two frames share a texture and differ only in their rectangles.
        Texture2D* t = Texture2D::createWithPixels(8, 4, std::vector<uint8_t>(128, 255), "ab");
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        cache->addSpriteFrame(SpriteFrame::create(t, Rect(0, 0, 4, 4)), "a.png");
        cache->addSpriteFrame(SpriteFrame::create(t, Rect(4, 0, 4, 4)), "b.png");
        owner_ = LayoutOwner::create();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        // The owner must be in the running scene, because a timeline whose root is off stage does
        // not advance.
        scene_->addChild(owner_.get());
    }
    void TearDown() override {
        owner_ = nullptr;
        scene_ = nullptr;
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        EngineTest::TearDown();
    }
    /// Reads `layout` for the owner, adds its root to the owner and returns the manager.
    LayoutAnimationManager* load(const std::string& layout = kLayout) {
        LayoutReader* reader = LayoutReader::create(NodeLoaderLibrary::createWithDefaults());
        Node* root = reader->readString(layout, "timelines.ccbi", owner_.get(), Size(704, 1056));
        if (!root) return nullptr;
        owner_->addChild(root);
        root_ = root;
        // Taken by position because "hero" has an id but no name in kLayout. The result is null
        // when the first child is not a Sprite, as in the autoplay layout.
        hero_ = dynamic_cast<Sprite*>(root->getChildren()[0]);
        flag_ = root->getChildByName("flag");
        // Set after the read, when an autoplay timeline is already running; its completion comes
        // in a later frame and is still heard.
        reader->getAnimationManager()->setDelegate(owner_.get());
        return reader->getAnimationManager();
    }

    RefPtr<LayoutOwner> owner_;
    RefPtr<Scene> scene_;
    // Borrowed pointers, good only while the root is alive. Tests that detach the root and go on
    // using it take a RefPtr first.
    Node* root_ = nullptr;
    Sprite* hero_ = nullptr;
    Node* flag_ = nullptr;
};

// Follows "show" through its one second, which is 60 frames. The checks sit one frame before a
// keyframe and exactly on it, so a key that lands early or late by a single frame is noticed.
TEST_F(TimelineTest, KeyframesLandOnTheirFramesAndTheDelegateIsToldOnce) {
    LayoutAnimationManager* m = load();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->runTimeline("show"));
    // Time 0 applies at once.
    EXPECT_EQ(hero_->getPosition(), Vec2(0, 0));
    EXPECT_EQ(hero_->getOpacity(), 0);
    EXPECT_FALSE(flag_->isVisible());

    frames(14);  // 0.2333 s
    EXPECT_FALSE(flag_->isVisible());
    EXPECT_EQ(hero_->getRotation(), 0);  // before its first keyframe: left alone
    frames(1);                           // 0.25 s: frame 15
    EXPECT_TRUE(flag_->isVisible());
    // Half way to the position keyframe; the scale eases in (t^2 at t = 0.5).
    EXPECT_FLOAT_EQ(hero_->getPositionX(), 150);
    // Half way with rate 2 the eased progress is 0.5 squared, or 0.25, so x is 1 + (3 - 1) * 0.25
    // = 1.5.
    EXPECT_NEAR(hero_->getScaleX(), 1 + 2 * 0.25f, 1e-4);
    EXPECT_EQ(hero_->getOpacity(), 0);  // "instant" holds until the next keyframe

    frames(14);  // frame 29
    // At frame 29 of 30 x is about 290, and the sprite frame has not switched yet.
    EXPECT_LT(hero_->getPositionX(), 300);
    EXPECT_TRUE(hero_->isFrameDisplayed(SpriteFrameCache::getInstance()->findSpriteFrame("a.png")));
    frames(1);  // 0.5 s: frame 30, exactly on the keyframes
    EXPECT_EQ(hero_->getPosition(), Vec2(300, 60));
    EXPECT_EQ(hero_->getScaleX(), 3);
    EXPECT_EQ(hero_->getScaleY(), 5);
    EXPECT_EQ(hero_->getOpacity(), 255);
    EXPECT_TRUE(hero_->isFrameDisplayed(SpriteFrameCache::getInstance()->findSpriteFrame("b.png")));
    // Rotation runs from 0 at 0.25 s to 90 at 0.75 s, so 0.5 s is its midpoint.
    EXPECT_NEAR(hero_->getRotation(), 45, 1e-3);

    // After its last keyframe a property is left to the game.
    hero_->setPosition(Vec2(1, 1));
    // Position had its last key at 0.5 s, so the value set by hand must survive. Rotation reaches
    // 90 at frame 45 and stays there.
    frames(29);  // frame 59
    EXPECT_EQ(hero_->getPosition(), Vec2(1, 1));
    EXPECT_EQ(hero_->getRotation(), 90);
    EXPECT_TRUE(owner_->completed.empty());
    EXPECT_EQ(m->getRunningTimelineName(), "show");
    frames(1);  // 1.0 s: frame 60
    // The last color key falls on the very end of the timeline and must still be applied in the
    // frame that completes it.
    EXPECT_EQ(hero_->getColor(), Color3B(200, 100, 50));
    EXPECT_EQ(owner_->completed, (std::vector<std::string>{"show"}));
    EXPECT_EQ(m->getRunningTimelineName(), "idle");  // the chained timeline runs now

    // "idle" chains to itself: told once per completion.
    frames(30);
    EXPECT_EQ(owner_->completed, (std::vector<std::string>{"show", "idle"}));
    // One frame short of the next 0.5 s round, so nothing new may be reported yet.
    frames(29);
    EXPECT_EQ(owner_->completed.size(), 2u);
    frames(1);
    EXPECT_EQ(owner_->completed.size(), 3u);
}

// The file lists "onSecond" before "onFirst", so the expected order can only come from sorting by
// time. Keys with equal times keep their file order.
TEST_F(TimelineTest, CallbackKeysFireInTimeOrderOnTheirFrames) {
    LayoutAnimationManager* m = load();
    m->runTimeline("show");
    frames(5);
    EXPECT_TRUE(owner_->calls.empty());
    // 0.1 s is frame 6, the first one in which a callback is due.
    frames(1);  // 0.1 s
    ASSERT_EQ(owner_->calls, (std::vector<std::string>{"onFirst"}));
    // This key names "hero" as its node, and that node is passed as the sender.
    EXPECT_EQ(owner_->senders[0], hero_);
    frames(23);
    EXPECT_EQ(owner_->calls.size(), 1u);
    frames(1);  // 0.5 s: two keys at the same time fire in file order
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"onFirst", "onSecond", "onThird"}));
    EXPECT_EQ(owner_->senders[1], root_);  // no node named: the root
    // Reaches frame 60, where a key placed at the timeline's end must still fire.
    frames(30);
    EXPECT_EQ(owner_->calls,
              (std::vector<std::string>{"onFirst", "onSecond", "onThird", "onLast"}));
}

TEST_F(TimelineTest, PausedDirectorOrOffStageRootHoldsTheTimeline) {
    LayoutAnimationManager* m = load();
    m->runTimeline("show");
    frames(15);
    // Frame 15 is half way to the keyframe, so x is 150 here.
    const float x = hero_->getPositionX();
    Director::getInstance()->pause();
    frames(60);
    EXPECT_EQ(hero_->getPositionX(), x);
    EXPECT_TRUE(owner_->completed.empty());
    Director::getInstance()->resume();
    // The owner's child list held the root, so this reference keeps it alive while it is detached.
    RefPtr<Node> root = root_;
    root->removeFromParentAndCleanup(false);  // off stage: paused, not stopped
    frames(60);
    EXPECT_EQ(hero_->getPositionX(), x);
    owner_->addChild(root.get());
    // 15 frames before the pauses and 15 after make 0.5 s, so x is exactly 300. The 120 frames
    // spent paused or off stage must not have counted.
    frames(15);
    EXPECT_EQ(hero_->getPositionX(), 300);
}

TEST_F(TimelineTest, ReplacingStoppingAndCleaningUpNeverCountAsCompletion) {
    LayoutAnimationManager* m = load();
    // The manager lives on its root, which is cleaned up further down; this reference keeps it
    // valid for the checks after that.
    RefPtr<LayoutAnimationManager> keep(m);
    m->runTimeline("show");
    frames(10);
    EXPECT_TRUE(m->runTimeline("lonely"));  // replaces "show"
    // "lonely" gives no duration, so it ends at its last keyframe: 0.2 s is 12 frames.
    frames(12);                             // 0.2 s of "lonely": it ends there
    EXPECT_EQ(owner_->completed, (std::vector<std::string>{"lonely"}));
    EXPECT_FALSE(flag_->isVisible());
    EXPECT_FALSE(m->isRunning());

    m->runTimeline("show");
    m->stopTimeline();
    // Two seconds, twice the length of "show", so a timeline that was not really stopped would
    // have completed by now.
    frames(120);
    EXPECT_EQ(owner_->completed.size(), 1u);

    LogCapture logs;
    EXPECT_FALSE(m->runTimeline("nothing"));
    EXPECT_TRUE(logs.contains("no timeline named \"nothing\""));

    m->runTimeline("show");
    root_->removeFromParentAndCleanup(true);  // clean-up stops it and ends the manager's use
    // Unlike the removal without clean-up in the previous test, this one is final: the manager
    // loses its root and refuses to run anything again.
    frames(120);
    EXPECT_FALSE(m->isRunning());
    EXPECT_EQ(m->getRootNode(), nullptr);
    EXPECT_EQ(owner_->completed.size(), 1u);
    EXPECT_FALSE(m->runTimeline("show"));
    EXPECT_TRUE(logs.contains("the layout's root was cleaned up"));
}

// Keeps only the root and lets the reader go, then drops the root and counts live objects to see
// that the manager went with it.
TEST_F(TimelineTest, RootOwnsItsManager) {
    RefPtr<Node> root;
    LayoutAnimationManager* m = nullptr;
    {
        LayoutReader* reader = LayoutReader::create(NodeLoaderLibrary::createWithDefaults());
        root = reader->readString(kLayout, "own.ccbi", owner_.get(), Size(704, 1056));
        m = reader->getAnimationManager();
    }
    frames(2);  // the reader is gone with the pool; the manager lives on with the root
    EXPECT_TRUE(m->runTimeline("idle"));
    // Counted while root, its two children and the manager are still alive.
    const size_t before = Ref::liveCount();
    root = nullptr;
    drain();
    // Strictly below before - 2 means that at least three objects were freed. From here on m must
    // not be used, since nothing retains the manager.
    EXPECT_LT(Ref::liveCount(), before - 2);  // root, children and manager all went
}

TEST_F(TimelineTest, DelegateMayRunAnotherTimelineAndAutoplayStartsOnRead) {
    const std::string layout = R"({"root": {"class": "Node", "children": [
        {"class": "Node", "name": "flag"}]},
      "autoplay": "intro",
      "timelines": [
        {"name": "intro", "duration": 0.5, "next": "idle"},
        {"name": "idle", "duration": 0.5},
        {"name": "attack", "duration": 0.25}]})";
    LayoutAnimationManager* m = load(layout);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getRunningTimelineName(), "intro");
    EXPECT_EQ(m->getAutoplayTimelineName(), "intro");
    // Runs while the completion of "intro" is being reported. The timeline started here must win
    // over the "next" entry, whichever of the two the manager handles first.
    owner_->onCompleted = [m](const std::string& name) {
        if (name == "intro") m->runTimeline("attack");  // replaces the chained "idle"
    };
    frames(30);
    EXPECT_EQ(m->getRunningTimelineName(), "attack");
    frames(15);
    // "idle" is missing because it never ran to its end. "attack" lasts 0.25 s, or 15 frames, and
    // has no "next", so nothing is running afterwards.
    EXPECT_EQ(owner_->completed, (std::vector<std::string>{"intro", "attack"}));
    EXPECT_FALSE(m->isRunning());
}

// Gives each of five tracks a different fault: an unknown node, a sprite frame on a plain node, an
// opacity of 300, an unknown property, and a key at 2 s in a timeline of 1 s. Each needs its own
// message, and the layout must still load.
TEST_F(TimelineTest, BadTracksAreLoggedAndSkipped) {
    LogCapture logs;
    LayoutAnimationManager* m = load(R"({"root": {"class": "Node", "children": [
        {"class": "Sprite", "name": "hero"}, {"class": "Node", "name": "flag"}]},
      "timelines": [{"name": "t", "duration": 1, "tracks": [
        {"node": "ghost", "property": "position", "keyframes": [{"time": 0, "value": [1, 1]}]},
        {"node": "flag", "property": "spriteFrame", "keyframes": [{"time": 0, "value": "a.png"}]},
        {"node": "hero", "property": "opacity", "keyframes": [{"time": 0, "value": 300}]},
        {"node": "hero", "property": "wobble", "keyframes": [{"time": 0, "value": 1}]},
        {"node": "hero", "property": "rotation", "keyframes": [{"time": 2, "value": 10}]}]}]})");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(logs.contains("no node has the id or name \"ghost\""));
    EXPECT_TRUE(logs.contains("only sprites have sprite frames"));
    EXPECT_TRUE(logs.contains("does not fit opacity"));
    EXPECT_TRUE(logs.contains("unknown property \"wobble\""));
    EXPECT_TRUE(logs.contains("are never reached"));
    // The timeline itself is kept, and the key at 2 s does not stretch its stated duration of 1.
    EXPECT_TRUE(m->hasTimeline("t"));
    EXPECT_EQ(m->getTimelineDuration("t"), 1);
}

}  // namespace
