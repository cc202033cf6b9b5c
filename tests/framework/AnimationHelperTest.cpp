/*
 * Builds animations from numbered frame names and plays them in a running scene, checking which
 * picture the sprite shows after a given number of frames. The fixture loads the logo sheet first,
 * because frames are looked up by name in the shared sprite-frame cache and compared by pointer.
 * One test covers the name formatting and timing, the other two an object with its own batch node
 * that plays once and a looping one placed in the caller's node.
 */
#include "Framework/AnimationHelper.h"
#include "Framework/AnimationObject.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

constexpr const char* kLogoTexture = "Animations/ProducerLogo/producerlogo.png";
constexpr float kLogoDelay = 0.11111111f;  // seconds per frame

class AnimationHelperTest : public FrameworkTest {
protected:
    // The base set-up destroys the sprite-frame cache, so the logo sheet has to be loaded after
    // it; the other way round every lookup by name would fail.
    void SetUp() override {
        FrameworkTest::SetUp();
        AssetManager::Instance()->LoadLogoAssets();
    }
    engine::SpriteFrame* Frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
};

TEST_F(AnimationHelperTest, NumberedFramesFromOneToTheCount) {
    engine::Animation* animation =
        AnimationHelper::AnimationWithFrame("logo%04d.png", 9, kLogoDelay);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 9u);
    for (int i = 1; i <= 9; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "logo%04d.png", i);
        ASSERT_NE(Frame(name), nullptr) << name;
        // Names count from 1 but the frame list from 0: logo0001.png is at index 0 and
        // logo0009.png at index 8.
        EXPECT_EQ(animation->getFrames()[i - 1].get(), Frame(name)) << name;
    }
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), kLogoDelay);
    // Nine frames of 0.11111111 s add up to 0.99999999 s, hence a tolerance instead of an exact 1.
    EXPECT_NEAR(animation->getDuration(), 1.0, 1e-5);

    // A format may also use the count; one that does not fit two numbers names nothing.
    EXPECT_EQ(AnimationHelper::FormatName("logo%04d.png", 3, 9), "logo0003.png");
    EXPECT_EQ(AnimationHelper::FormatName("f%d_of_%d", 3, 9), "f3_of_9");
    EXPECT_EQ(AnimationHelper::FormatName("bad%d%d%d", 1, 2), "");
    EXPECT_EQ(AnimationHelper::FormatName("broken%", 1, 2), "");
}

TEST_F(AnimationHelperTest, AnObjectThatDoesNotLoopPlaysItsFramesOnce) {
    AnimationObject* logo = AnimationHelper::CreateAnimationObjectAnimationObject(
        kLogoTexture, "logo", "%04d", 9, kLogoDelay, engine::Vec2(352, 528), false, false,
        AnimationHelper::kDefaultZOrder);
    ASSERT_NE(logo, nullptr);
    RunScene(logo);
    engine::Sprite* sprite = logo->GetSprite();
    EXPECT_EQ(sprite->getSpriteFrame(), Frame("logo0001.png"));
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(352, 528));
    EXPECT_FALSE(sprite->isFlipX());
    ASSERT_NE(logo->GetSpriteBatchNode(), nullptr);
    EXPECT_EQ(sprite->getParent(), logo->GetSpriteBatchNode());
    EXPECT_EQ(logo->GetSpriteBatchNode()->getParent(), logo);
    EXPECT_NE(dynamic_cast<engine::Animate*>(logo->GetAction()), nullptr);

    // Ten frames are about 0.167 s, longer than the 0.111 s each picture lasts, so an action
    // started on creation would already show the second one.
    frames(10);
    EXPECT_EQ(sprite->getSpriteFrame(), Frame("logo0001.png"));  // not before RunAction
    logo->RunAction();
    // Integer division makes this 33 frames, or 0.55 s. Divided by the delay that is 4.95, so
    // index 4, the fifth picture, is still showing; the sixth is due at about 0.556 s.
    frames(60 * 5 / 9);  // 0.555 s: the fifth frame
    EXPECT_EQ(sprite->getSpriteFrame(), Frame("logo0005.png"));
    frames(60);
    EXPECT_EQ(sprite->getSpriteFrame(), Frame("logo0009.png"));
    // The action is gone once its one second has passed, while the sprite keeps the last picture.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationHelperTest, ALoopingMirroredObjectInAGivenBatchNode) {
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(kLogoTexture);
    RunScene(batch);
    AnimationObject* logo = AnimationHelper::CreateAnimationObjectAnimationObject(
        batch, "logo", "%04d", 9, kLogoDelay, engine::Vec2(10, 20), true, true, 4);
    ASSERT_NE(logo, nullptr);
    // Its sprite lives in the caller's batch node; the caller keeps the object itself.
    engine::RefPtr<AnimationObject> keep(logo);
    EXPECT_EQ(logo->GetSpriteBatchNode(), nullptr);  // not its own
    EXPECT_EQ(logo->GetSprite()->getParent(), batch);
    EXPECT_EQ(logo->GetSprite()->getLocalZOrder(), 4);
    EXPECT_TRUE(logo->GetSprite()->isFlipX());
    EXPECT_NE(dynamic_cast<engine::RepeatForever*>(logo->GetAction()), nullptr);
    logo->RunAction();
    // This is two and a half passes of the one-second animation, so an action that played only
    // once would have ended and the count would be 0.
    frames(150);  // 2.5 s
    EXPECT_EQ(logo->GetSprite()->getNumberOfRunningActions(), 1u);
    // A RepeatForever action does not finish by itself, so it has to be stopped explicitly.
    logo->StopAction();
    EXPECT_EQ(logo->GetSprite()->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace framework_test
