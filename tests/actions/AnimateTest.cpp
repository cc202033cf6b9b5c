/*
 * Plays sprite-frame animations at 60 frames per second and checks which picture the sprite shows,
 * when the action ends and what stays on display. The first test plays the same frames twice, once
 * keeping the last picture and once restoring the original. The second takes its animation from
 * the shared cache, repeats it inside a sequence, and then checks that unknown names are logged
 * and leave the animation unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/ResourceFixtures.h"

using namespace engine;
using testing_support::blankTexture;

namespace {

using AnimateTest = testing_support::ResourceTest;

TEST_F(AnimateTest, FramesShowInTurnForEveryLoopAndTheLastStaysOrTheOriginalReturns) {
    Texture2D* sheet = blankTexture(30, 10);
    std::vector<SpriteFrame*> f;
    std::vector<RefPtr<SpriteFrame>> keep;  // the frames outlive the first animation
    for (int i = 0; i < 3; ++i) {
        f.push_back(SpriteFrame::create(sheet, Rect(10.0f * i, 0, 10, 10)));
        keep.emplace_back(f.back());
    }
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);

    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        // Covers the whole sheet, unlike the 10-pixel-wide frames, so a restored original cannot
        // be mistaken for one of them.
        SpriteFrame* original = SpriteFrame::create(sheet, Rect(0, 0, 30, 10));
        Sprite* sprite = Sprite::createWithSpriteFrame(original);
        scene->addChild(sprite);
        // 3 frames of 0.1 s in 2 loops give the 0.6 s expected below.
        Animation* animation = Animation::create(f, 0.1f, 2);
        animation->setRestoreOriginalFrame(restore);
        Animate* animate = Animate::create(animation);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
        sprite->runAction(animate);

        // At 60 frames per second each picture shows for 6 frames.
        const int expected[] = {0, 1, 2, 0, 1, 2};
        for (int slot = 0; slot < 6; ++slot) {
            // Samples at frames 1, 7, 13, 19, 25 and 31, which is one frame after each change of
            // picture and so clear of rounding at the change itself.
            frames(slot == 0 ? 1 : 6);
            EXPECT_TRUE(sprite->isFrameDisplayed(f[expected[slot]])) << "slot " << slot;
        }
        frames(5);  // frame 36 ends the action
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        // Both outcomes are checked after the action has ended, when nothing drives the sprite any
        // more.
        EXPECT_TRUE(sprite->isFrameDisplayed(restore ? original : f[2]));
    }
}

TEST_F(AnimateTest, RepeatedAnimationFromTheCacheCallsBackWhenItEnds) {
    Texture2D* sheet = blankTexture(30, 10);
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* idle = Animation::create();
    for (int i = 0; i < 3; ++i)
        idle->addSpriteFrame(SpriteFrame::create(sheet, Rect(10.0f * i, 0, 10, 10)));
    idle->setDelayPerUnit(0.08f);
    cache->addAnimation(idle, "bird_idle");

    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* bird = Sprite::createWithTexture(sheet);
    scene->addChild(bird);
    int calls = 0;
    // Four loops of 3 x 0.08 s: 0.96 s, frame 58 (57.6 frames rounded up).
    bird->runAction(
        Sequence::create(Repeat::create(Animate::create(cache->animationByName("bird_idle")), 4),
                         CallFunc::create([&] { ++calls; })));
    // 57 frames are 0.95 s, just short of the 0.96 s.
    frames(57);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    // This animation was not told to restore the original, so its last picture stays.
    EXPECT_TRUE(bird->isFrameDisplayed(idle->getFrames().back().get()));

    // Starts only now, so the messages found come from the two failed look-ups below and not from
    // the playback.
    LogCapture logs;
    EXPECT_EQ(cache->animationByName("fox_idle"), nullptr);
    EXPECT_TRUE(logs.contains("fox_idle"));
    idle->addSpriteFrameWithName("missing0001.png");
    EXPECT_TRUE(logs.contains("missing0001.png"));
    // The missing frame was skipped, not stored as a null entry: still the three added at the top.
    EXPECT_EQ(idle->getFrames().size(), 3u);
}

}  // namespace
