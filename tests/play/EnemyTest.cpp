/*
 * Checks how an animal's state machine and its animation timelines drive each other. Entering a
 * state starts the timeline of that action, and the timeline manager reports to the enemy as its
 * delegate. In display mode the end of a timeline enters the same state again, which replays it;
 * eating is the exception, and outside display mode the timeline simply stops. The tests build
 * animals through the factory, let time pass with Seconds, and then read the state machine and the
 * manager side by side.
 */
#include <gtest/gtest.h>

#include <string>

#include "Framework/LayoutAnimationObject.h"
#include "Framework/UI/GameObjectFactory.h"
#include "Scenes/Play/Enemy.h"
#include "Scenes/Play/EnemyStates.h"
#include "Scenes/Play/EnemyTypes.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "play/BlockTestFixture.h"

namespace {

using play_test::BlockTest;

class EnemyTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        LoadAnimalSheets();
    }

    /// The gallery's animal on stage: ID 2, display mode.
    Enemy* Gallery(const std::string& kind = "bird") {
        Enemy* enemy = factory_.CreateEnemy(2, kind, COLOR_BLUE, true);
        RunScene(enemy);
        return enemy;
    }
    // Goes through the animation object without a null check, so it can be used only for a kind
    // that has a layout; for an unknown kind GetAnimationObject returns null.
    static engine::LayoutAnimationManager* Manager(Enemy* enemy) {
        return enemy->GetAnimationObject()->GetAnimationManager();
    }

    GameObjectFactory factory_;
};

TEST_F(EnemyTest, AnAnimalStartsInIdleWithoutEnteringIt) {
    Enemy* enemy = factory_.CreateEnemy(5, "frog", COLOR_GREEN, false);
    EXPECT_EQ(enemy->GetID(), 5);
    EXPECT_EQ(enemy->GetEnemyColor(), COLOR_GREEN);
    EXPECT_EQ(enemy->GetKindName(), "frog");
    EXPECT_EQ(enemy->GetHealthPoint(), 40);
    EXPECT_TRUE(enemy->GetFSM()->IsInState(Enemy_Idle::Instance()));
    EXPECT_EQ(enemy->GetFSM()->GetPreviousState(), nullptr);
    // Asserted rather than expected, because the lines after it dereference the animation object.
    ASSERT_NE(enemy->GetAnimationObject(), nullptr);
    EXPECT_EQ(enemy->GetAnimationObject()->getParent(), enemy);
    EXPECT_EQ(enemy->GetAnimationObject()->getLocalZOrder(), 2);
    EXPECT_EQ(enemy->GetAnimationObject()->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(Manager(enemy)->isRunning());  // Enter did not run: nothing plays
    EXPECT_EQ(Manager(enemy)->getDelegate(), enemy);
}

TEST_F(EnemyTest, InDisplayModeItIdlesAtOnce) {
    Enemy* enemy = Gallery();
    EXPECT_EQ(Manager(enemy)->getRunningTimelineName(), "idle");
}

TEST_F(EnemyTest, EachGalleryLayoutHoldsTheSixActionsAtTheirFrameCounts) {
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        SCOPED_TRACE(kEnemyKinds[kind].name);
        Enemy* enemy = factory_.CreateEnemy(2, kEnemyKinds[kind].name, COLOR_NONE, false);
        ASSERT_NE(enemy->GetAnimationObject(), nullptr);
        // Walks the enum from first to last action, so it relies on ENEMY_ANGRY and ENEMY_IDLE
        // enclosing the other actions without gaps.
        for (int a = ENEMY_ANGRY; a <= ENEMY_IDLE; ++a) {
            const EnemyAnimationInfo& info = EnemyAnimation(kind, static_cast<enemyActionType>(a));
            // A frame lasts 0.08 s, so an action of 10 frames must give a timeline of 0.8 s.
            EXPECT_NEAR(Manager(enemy)->getTimelineDuration(kEnemyActions[a].word),
                        info.frameCount * 0.08, 1e-6)
                << kEnemyActions[a].word;
        }
    }
}

TEST_F(EnemyTest, EveryFrameOfTheGalleryLayoutsExists) {
    // Opened before the first animal is created, so that messages from loading a layout are
    // captured along with those from playing it.
    engine::LogCapture log;
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        Enemy* enemy = factory_.CreateEnemy(2, kEnemyKinds[kind].name, COLOR_NONE, false);
        RunScene(enemy);
        for (int a = ENEMY_ANGRY; a <= ENEMY_IDLE; ++a) {
            enemy->RunAction(kEnemyActions[a].word);
            // Runs slightly past the end so that the last frame is reached too before the next
            // action starts.
            Seconds(Manager(enemy)->getTimelineDuration(kEnemyActions[a].word) + 0.02);
        }
    }
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("frame"), std::string::npos) << line;
}

TEST_F(EnemyTest, TheEndOfAnActionEntersItsStateAgainAndReplaysIt) {
    Enemy* enemy = Gallery("fox");
    struct Case {
        State<Enemy>* state;
        const char* timeline;
    };
    const Case cases[] = {{Enemy_Attack::Instance(), "attack"},
                          {Enemy_Angry::Instance(), "angry"},
                          {Enemy_Happy::Instance(), "happy"},
                          {Enemy_Damage::Instance(), "damage"},
                          {Enemy_Idle::Instance(), "idle"}};
    // Each case changes to a state other than the current one, starting from idle and ending with
    // it, so a previous state equal to the current one can come only from the replay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        enemy->GetFSM()->ChangeState(c.state);
        EXPECT_EQ(Manager(enemy)->getRunningTimelineName(), c.timeline);
        double duration = Manager(enemy)->getTimelineDuration(c.timeline);
        // With a timeline of 0.8 s this stops at 0.75 s, still in the first run; the next 0.1 s
        // leads to 0.85 s, about 0.05 s into the second run, hence the limit of 0.1 below.
        Seconds(duration - 0.05);
        EXPECT_GT(Manager(enemy)->getElapsed(), duration - 0.1);  // not replayed yet
        Seconds(0.1);
        // Replayed: the same state again (its previous state is now itself), from the start.
        EXPECT_TRUE(enemy->GetFSM()->IsInState(c.state));
        EXPECT_EQ(enemy->GetFSM()->GetPreviousState(), c.state);
        EXPECT_EQ(Manager(enemy)->getRunningTimelineName(), c.timeline);
        EXPECT_LT(Manager(enemy)->getElapsed(), 0.1);
    }
}

TEST_F(EnemyTest, TheEndOfEatingLeavesTheAnimalStill) {
    Enemy* enemy = Gallery("frog");
    enemy->GetFSM()->ChangeState(Enemy_Eat::Instance());
    EXPECT_EQ(Manager(enemy)->getRunningTimelineName(), "eat");
    Seconds(Manager(enemy)->getTimelineDuration("eat") + 0.1);
    EXPECT_FALSE(Manager(enemy)->isRunning());
    // The state stays on eating although its timeline has stopped; leaving it takes another
    // ChangeState.
    EXPECT_TRUE(enemy->GetFSM()->IsInState(Enemy_Eat::Instance()));
}

TEST_F(EnemyTest, OutsideDisplayModeATimelinePlaysOnce) {
    Enemy* enemy = factory_.CreateEnemy(2, "bird", COLOR_BLUE, false);
    RunScene(enemy);
    enemy->GetFSM()->ChangeState(Enemy_Attack::Instance());
    Seconds(Manager(enemy)->getTimelineDuration("attack") + 0.1);
    EXPECT_FALSE(Manager(enemy)->isRunning());
    // Still idle, the state before the attack: a second entry would have made attack its own
    // previous state.
    EXPECT_EQ(enemy->GetFSM()->GetPreviousState(), Enemy_Idle::Instance());
}

TEST_F(EnemyTest, IdTwoFacesAsDrawnAndAnyOtherIsMirrored) {
    for (int id : {2, 0, 1, 3}) {
        Enemy* enemy = factory_.CreateEnemy(id, "bird", COLOR_BLUE, true);
        EXPECT_FLOAT_EQ(enemy->GetAnimationObject()->getScaleX(), id == 2 ? 1.0f : -1.0f) << id;
    }
}

TEST_F(EnemyTest, AHiddenAnimalPlaysNothing) {
    // Display mode is off so that no idle timeline is already running when the hidden animal is
    // told to attack.
    Enemy* enemy = factory_.CreateEnemy(2, "bird", COLOR_BLUE, false);
    RunScene(enemy);
    enemy->setVisible(false);
    enemy->RunAction("attack");
    EXPECT_FALSE(Manager(enemy)->isRunning());
}

TEST_F(EnemyTest, TheGallerySoundsNothingWithoutALiveGame) {
    Enemy* enemy = Gallery();
    enemy->RunAction("happy");
    EXPECT_EQ(EffectCount("Play_animal_"), 0);
}

TEST_F(EnemyTest, AfterRemoveTheAnimalNoLongerHearsItsTimelines) {
    Enemy* enemy = Gallery();
    enemy->Remove();
    EXPECT_EQ(Manager(enemy)->getDelegate(), nullptr);
    // Long enough for the idle timeline to run out; a replay would be about 0.1 s in and still
    // running at the check.
    Seconds(Manager(enemy)->getTimelineDuration("idle") + 0.1);
    EXPECT_FALSE(Manager(enemy)->isRunning());  // nobody replays it
}

TEST_F(EnemyTest, AKindWithoutALayoutIsLoggedAndShowsNothing) {
    engine::LogCapture log;
    Enemy* enemy = factory_.CreateEnemy(2, "unicorn", COLOR_NONE, true);
    RunScene(enemy);
    EXPECT_EQ(enemy->GetAnimationObject(), nullptr);
    EXPECT_TRUE(log.contains("unicorn"));
    // The state machine must work without an animation object: the change is accepted, and with no
    // timeline to end, the state is still attack a second later.
    enemy->GetFSM()->ChangeState(Enemy_Attack::Instance());
    Seconds(1);
    EXPECT_TRUE(enemy->GetFSM()->IsInState(Enemy_Attack::Instance()));
}

}  // namespace
