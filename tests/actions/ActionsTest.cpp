/*
 * Runs actions on a node in a live scene and checks the node's state after an exact number of
 * frames. The fixture starts each test with a running scene and one child node, and frames(n)
 * advances the engine by n frames, so a duration in seconds times 60 gives the frame at which an
 * action must end. The compositions share one parameterised test, which wants the action still
 * running one frame before its end and gone on the last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ActionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        node_ = Node::create();
        // The node must be in the running scene, since actions of a node outside it do not
        // advance.
        scene_->addChild(node_);
    }
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

TEST_F(ActionsTest, MoveLandsExactlyOnItsLastFrameAndStays) {
    node_->runAction(MoveTo::create(0.3f, Vec2(100, 200)));
    // 17 frames are about 0.283 s, so the move must still be short of its target.
    frames(17);
    EXPECT_NE(node_->getPosition(), Vec2(100, 200));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames(1);  // frame 18 at 60 frames per second is 0.3 s
    EXPECT_EQ(node_->getPosition(), Vec2(100, 200));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // Half a second more would expose an action that goes on writing the position after its end.
    frames(30);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 200));
}

struct Composition {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    int framesToEnd;  // at 60 frames per second
    // Counted from the start at (10, 10) that the test sets, not from the origin.
    Vec2 endPosition;
    float endScale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Composition. Failure messages then show the name instead of raw bytes.
void PrintTo(const Composition& c, std::ostream* os) {
    *os << c.name;
}

class CompositionTest : public ActionsTest, public ::testing::WithParamInterface<Composition> {};

TEST_P(CompositionTest, EndsOnTimeAtItsEndValue) {
    const Composition& c = GetParam();
    // A start away from the origin tells relative moves from absolute ones: MoveBy adds to (10,
    // 10), MoveTo ignores it.
    node_->setPosition(10, 10);
    node_->runAction(c.make());
    frames(c.framesToEnd - 1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u) << "ended early";
    frames(1);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u) << "did not end on time";
    // Compared with a tolerance of a few units in the last place, because relative steps add up
    // rounded floats.
    EXPECT_FLOAT_EQ(node_->getPositionX(), c.endPosition.x);
    EXPECT_FLOAT_EQ(node_->getPositionY(), c.endPosition.y);
    EXPECT_FLOAT_EQ(node_->getScale(), c.endScale);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CompositionTest,
    ::testing::Values(
        Composition{"sequence",
                    [] {
                        // 0.5 + 0.25 + 0.25 s make 60 frames, and (10, 10) + (30, 0) + (0, 20)
                        // makes (40, 30).
                        return Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)),
                                                DelayTime::create(0.25f),
                                                MoveBy::create(0.25f, Vec2(0, 20)));
                    },
                    60, Vec2(40, 30), 1},
        Composition{"spawn",
                    [] {
                        // A spawn lasts as long as its longest part, here 1 s. The move is done
                        // after 30 frames and must hold its end value for the other 30.
                        return Spawn::create(MoveTo::create(0.5f, Vec2(50, 60)),
                                             ScaleTo::create(1.0f, 3));
                    },
                    60, Vec2(50, 60), 3},
        Composition{"repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(5, 0)), 4); },
                    24, Vec2(30, 10), 1},
        Composition{"reverse of a sequence",
                    [] {
                        // Reversing flips both the order and the parts: first scale by 1/2, then
                        // move by (-10, 0). That takes x from 10 to 0 and the scale from 1 to 0.5
                        // in 30 frames.
                        return Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)),
                                                ScaleBy::create(0.3f, 2))
                            ->reverse();
                    },
                    30, Vec2(0, 10), 0.5f},
        Composition{"nested repeat of a sequence",
                    [] {
                        // One round takes 0.2 s and moves the node by (0, 1) in total, so three
                        // rounds take 36 frames and bring y from 10 to 13.
                        return Repeat::create(Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)),
                                                               MoveBy::create(0.1f, Vec2(-1, 1))),
                                              3);
                    },
                    36, Vec2(10, 13), 1},
        Composition{"eased move",
                    [] { return EaseBackOut::create(MoveTo::create(0.4f, Vec2(70, 80))); }, 24,
                    Vec2(70, 80), 1}),
    [](const ::testing::TestParamInfo<Composition>& info) {
        // GoogleTest allows only letters, digits and underscores here, so "reverse of a sequence"
        // becomes "reverse_of_a_sequence". Names must still differ after the replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(ActionsTest, SequenceRunsItsCallbacksInOrderOnce) {
    std::string calls;
    node_->runAction(
        Sequence::create(CallFunc::create([&] { calls += "a"; }), DelayTime::create(0.1f),
                         CallFuncN::create([&](Node* n) { calls += n == node_ ? "b" : "?"; }),
                         CallFunc::create([&] { calls += "c"; })));
    // A callback takes no time, so the first frame runs "a" and then stops in the delay.
    frames(1);
    EXPECT_EQ(calls, "a");
    // Far more than the 6 frames of the delay, so a callback that ran twice would show up in the
    // string.
    frames(20);
    EXPECT_EQ(calls, "abc");
}

TEST_F(ActionsTest, BlinkTogglesVisibilityOverTimeAndRestoresIt) {
    // 1 s with 2 blinks: hidden in the first half of each 0.5 s slice, shown in the second.
    node_->runAction(Blink::create(1.0f, 2));
    std::string seen;
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        // Sample away from the switching points: 0.05, 0.15, 0.35, 0.45, 0.55, ... s.
        if (frame % 6 == 3 && frame != 15 && frame != 45) seen += node_->isVisible() ? 'V' : '-';
    }
    EXPECT_EQ(seen, "--VV--VV");
    EXPECT_TRUE(node_->isVisible()) << "the visibility it had comes back at the end";

    // Starting hidden proves that the earlier visibility is restored, rather than the node simply
    // being shown at the end.
    node_->setVisible(false);
    node_->runAction(Blink::create(0.5f, 1));
    frames(30);
    EXPECT_FALSE(node_->isVisible()) << "a hidden node is hidden again after blinking";
}

TEST_F(ActionsTest, RepeatForeverKeepsLoopingWithoutDrift) {
    node_->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(4, 0)), MoveBy::create(0.25f, Vec2(-4, 0)))));
    frames(585);  // 9.75 s: 19 loops of 0.5 s and the first half of the next one
    // Time lost or gained at each restart would add up over 19 loops and push the position out of
    // this tolerance.
    EXPECT_NEAR(node_->getPositionX(), 4, 1e-3);
    frames(15);
    EXPECT_NEAR(node_->getPositionX(), 0, 1e-3);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ToActionsHaveNoReverse) {
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    // MoveBy can be reversed but FadeTo cannot, and one such part leaves the whole sequence
    // without a reverse.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2(1, 1)), FadeTo::create(1, 3))->reverse(),
              nullptr);
    ASSERT_NE(FadeIn::create(1)->reverse(), nullptr);
    // Starts opaque, so that an opacity of 0 can only come from the reversed fade.
    node_->setOpacity(255);
    node_->runAction(FadeIn::create(0.1f)->reverse());
    frames(6);
    EXPECT_EQ(node_->getOpacity(), 0);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    Node* offStage = Node::create();
    offStage->runAction(MoveTo::create(0.1f, Vec2(5, 5)));
    // Longer than the 6 frames the move needs: had time counted off stage, the node would have
    // arrived. After entering, it needs the full 6 frames.
    frames(10);
    EXPECT_EQ(offStage->getPosition(), Vec2(0, 0));
    scene_->addChild(offStage);
    frames(6);
    EXPECT_EQ(offStage->getPosition(), Vec2(5, 5));
}

TEST_F(ActionsTest, PausingAllRunningActionsResumesExactlyThoseTargets) {
    Node* other = Node::create();
    scene_->addChild(other);
    node_->runAction(MoveBy::create(1, Vec2(60, 0)));
    other->runAction(MoveBy::create(1, Vec2(60, 0)));
    other->pauseSchedulerAndActions();  // paused on its own before
    // The result lists only the targets that this call paused. other was paused already and is
    // left out, so resuming the list cannot wake it.
    auto paused = Director::getInstance()->getActionManager()->pauseAllRunningActions();
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].get(), node_);
    frames(30);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 0);
    Director::getInstance()->getActionManager()->resumeTargets(paused);
    frames(30);
    // Half of the 1 s move; the 30 paused frames do not count.
    EXPECT_FLOAT_EQ(node_->getPositionX(), 30);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0) << "a target paused before stays paused";
}

TEST_F(ActionsTest, RemoveSelfInsideASequenceIsSafe) {
    bool after = false;
    node_->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
                                      CallFunc::create([&] { after = true; })));
    // The delay ends at frame 3, so the node is gone by frame 4. The checks from here on use
    // scene_ and after but not node_, which may no longer exist.
    frames(4);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    frames(2);
    EXPECT_FALSE(after) << "removal with clean-up stops the rest of the node's actions";
}

}  // namespace
