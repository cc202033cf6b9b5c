/*
 * Tests the layer that shows the two animals beside the tower and plays their animations, on its
 * own without a play screen. Sprites belong to the four kinds, not to the two sides, so replacing
 * an animal changes which sprite a side refers to. Each test seeds the random generator where the
 * kinds matter, creates the layer and usually runs it in a scene. It then tells the current action
 * by comparing the frame a sprite shows with the names of that action's frames. The tests cover
 * the setup, the idle and attack cycle, replacement, satiety and the push on the tower.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "Scenes/Play/EnemyAnimationCache.h"
#include "engine/base/Random.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/SpriteBatchNode.h"
#include "play/BlockTestFixture.h"

namespace {

using play_test::BlockTest;
using play_test::Frame;
using play_test::Shows;

class EnemyAnimationCacheTest : public BlockTest {
protected:
    // The sheets have to be loaded before a layer is created, because its sprites and animations
    // are made from their frames.
    void SetUp() override {
        BlockTest::SetUp();
        LoadAnimalSheets();
    }
    /// A layer of animals on stage, chosen with `seed`.
    EnemyAnimationCache* Animals(uint64_t seed = 7) {
        // Seeding comes before create(), which already picks the two kinds. Seeding afterwards
        // would leave the first pair to whatever ran earlier.
        engine::Random::seed(seed);
        EnemyAnimationCache* animals = EnemyAnimationCache::create();
        RunScene(animals);
        return animals;
    }
    /// The frame name `number` of the animation of `kind` and `action`.
    static std::string FrameOf(int kind, enemyActionType action, int number) {
        // Frame numbers start at 1 and have four digits: number 1 of the bird's angry animation
        // gives bird_angry0001.png.
        char name[64];
        std::snprintf(name, sizeof name, "%s%04d.png", EnemyAnimation(kind, action).name, number);
        return name;
    }
    /// True when the side's sprite shows one of the frames of `action`.
    static bool Plays(EnemyAnimationCache* animals, enemyDirection side, enemyActionType action) {
        // The kind is read at each call, so after enemyChanged() this looks at the new animal's
        // frames.
        int kind = animals->GetEnemyColor(side);
        for (int i = 1; i <= EnemyAnimation(kind, action).frameCount; ++i)
            if (Shows(animals->GetEnemySprite(side), FrameOf(kind, action, i))) return true;
        return false;
    }
};

TEST_F(EnemyAnimationCacheTest, SetUpBuildsFourKindsAndShowsTwoAnimalsAtTheirAnchors) {
    EnemyAnimationCache* animals = Animals();
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        SCOPED_TRACE(kEnemyKinds[kind].prefix);
        engine::Sprite* sprite = animals->GetKindSprite(kind);
        ASSERT_NE(sprite, nullptr);
        auto* batch = dynamic_cast<engine::SpriteBatchNode*>(sprite->getParent());
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->getParent(), animals);
        EXPECT_EQ(batch->getLocalZOrder(), 1000);
        // A batch node draws from one texture, so each kind sits in its own batch, with the sheet
        // that holds its frames.
        EXPECT_EQ(batch->getTexture(), Frame(kEnemyKinds[kind].firstFrame)->getTexture());
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.315f);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.315f);
        bool inUse = kind == animals->GetEnemyColor(ENEMY_LEFT) ||
                     kind == animals->GetEnemyColor(ENEMY_RIGHT);
        // Every kind has a sprite from the start; the two kinds not on stage are only hidden.
        EXPECT_EQ(sprite->isVisible(), inUse);
    }

    engine::Sprite* left = animals->GetEnemySprite(ENEMY_LEFT);
    engine::Sprite* right = animals->GetEnemySprite(ENEMY_RIGHT);
    // Both animals stand at the same height with their outer bottom corner on the screen edge, the
    // left one at x 0 and the right one at x 704, so scaling makes them grow inwards. The tag
    // holds the side.
    EXPECT_EQ(left->getPosition(), engine::Vec2(0, 375));
    EXPECT_EQ(left->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(left->getTag(), 0);
    EXPECT_TRUE(left->isFlipX());  // facing the tower
    EXPECT_EQ(right->getPosition(), engine::Vec2(704, 375));
    EXPECT_EQ(right->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_EQ(right->getTag(), 1);
    EXPECT_FALSE(right->isFlipX());
    EXPECT_EQ(animals->GetEnemyPosition(ENEMY_RIGHT), engine::Vec2(704, 375));
    EXPECT_EQ(animals->GetHealthPoint(ENEMY_LEFT), 40);
    EXPECT_EQ(animals->GetHealthPoint(ENEMY_RIGHT), 40);
    EXPECT_TRUE(Plays(animals, ENEMY_LEFT, ENEMY_IDLE));
    EXPECT_TRUE(Plays(animals, ENEMY_RIGHT, ENEMY_IDLE));
}

TEST_F(EnemyAnimationCacheTest, EveryAnimationIsRegisteredWithItsFramesAndDelay) {
    Animals();
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // Four kinds times six actions. The count is exact, so no other animation may be in the cache.
    EXPECT_EQ(cache->count(), 24u);
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        // Relies on the action values being consecutive from ENEMY_ANGRY to ENEMY_IDLE, as they
        // also index kEnemyActions.
        for (int a = ENEMY_ANGRY; a <= ENEMY_IDLE; ++a) {
            auto action = static_cast<enemyActionType>(a);
            const EnemyAnimationInfo& info = EnemyAnimation(kind, action);
            SCOPED_TRACE(info.name);
            EXPECT_EQ(std::string(info.name),
                      std::string(kEnemyKinds[kind].prefix) + "_" + kEnemyActions[a].word);
            engine::Animation* animation = cache->animationByName(info.name);
            ASSERT_NE(animation, nullptr);
            ASSERT_EQ(animation->getFrames().size(), static_cast<size_t>(info.frameCount));
            EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.08f);
            EXPECT_EQ(animation->getFrames().front().get(), Frame(FrameOf(kind, action, 1)));
            EXPECT_EQ(animation->getFrames().back().get(),
                      Frame(FrameOf(kind, action, info.frameCount)));
        }
    }
    EXPECT_EQ(EnemyAnimation(0, ENEMY_ANGRY).frameCount, 14);  // bird_angry0001 to 0014
    EXPECT_EQ(EnemyAnimation(1, ENEMY_IDLE).frameCount, 25);
    EXPECT_EQ(EnemyAnimation(2, ENEMY_ATTACK).frameCount, 8);
    EXPECT_EQ(EnemyAnimation(3, ENEMY_HAPPY).frameCount, 20);
}

TEST_F(EnemyAnimationCacheTest, TheTwoSidesNeverShareAKindThroughAnyNumberOfReplacements) {
    std::set<std::pair<int, int>> firstChoices;
    // 60 seeds with 40 replacements each give 2400 changes to check.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::seed(seed);
        EnemyAnimationCache* animals = EnemyAnimationCache::create();
        int left = animals->GetEnemyColor(ENEMY_LEFT), right = animals->GetEnemyColor(ENEMY_RIGHT);
        ASSERT_NE(left, right);
        firstChoices.insert({left, right});
        for (int change = 0; change < 40; ++change) {
            auto side = static_cast<enemyDirection>(engine::Random::below(2));
            // A value other than 40, so that the later check proves enemyChanged() resets the
            // satiety.
            animals->SetHealthPoint(side, 115);
            animals->enemyChanged(side);
            int newLeft = animals->GetEnemyColor(ENEMY_LEFT);
            int newRight = animals->GetEnemyColor(ENEMY_RIGHT);
            int fresh = side == ENEMY_LEFT ? newLeft : newRight;
            // left and right still hold the kinds from before the change. The newcomer may be
            // neither the other side's kind nor the one that just left, which leaves two of the
            // four to choose from.
            ASSERT_NE(fresh, left);  // neither current kind
            ASSERT_NE(fresh, right);
            // The side that was not replaced keeps its kind.
            ASSERT_EQ(side == ENEMY_LEFT ? newRight : newLeft, side == ENEMY_LEFT ? right : left);
            ASSERT_EQ(animals->GetHealthPoint(side), 40);
            ASSERT_EQ(animals->GetEnemySprite(side), animals->GetKindSprite(fresh));
            int visible = 0;
            for (int kind = 0; kind < kEnemyKindCount; ++kind)
                visible += animals->GetKindSprite(kind)->isVisible() ? 1 : 0;
            ASSERT_EQ(visible, 2);
            left = newLeft;
            right = newRight;
        }
    }
    // Four kinds for the left times three remaining for the right.
    EXPECT_EQ(firstChoices.size(), 12u);  // every ordered pair of different kinds comes up
}

TEST_F(EnemyAnimationCacheTest, AnAnimalLeftAloneIdlesFourLoopsThenAttacks) {
    EnemyAnimationCache* animals = Animals();
    // Follow the left animal (the right one runs its own cycle at its own pace).
    int kind = animals->GetEnemyColor(ENEMY_LEFT);
    // Idle counts as four loops: 25 frames of 0.08 s last 2 s, so that animal idles for 8 s before
    // it attacks.
    const double idle = EnemyAnimation(kind, ENEMY_IDLE).frameCount * 0.08 * 4;
    const double attack = EnemyAnimation(kind, ENEMY_ATTACK).frameCount * 0.08;
    EXPECT_NEAR(EnemyAnimationCache::ActionDuration(kind, ENEMY_IDLE), idle, 1e-5);

    double now = 0;
    // Takes times counted from the start of the test and runs only the part not yet covered.
    auto until = [&](double t) {
        Seconds(t - now);
        now = t;
    };
    for (int cycle = 0; cycle < 2; ++cycle) {
        double start = cycle * (idle + attack);
        until(start + idle - 0.05);
        EXPECT_TRUE(Plays(animals, ENEMY_LEFT, ENEMY_IDLE)) << cycle;
        // The margin of 0.03 s is shorter than the 0.08 s of one picture, so the new action must
        // still be on its first frame.
        until(start + idle + 0.03);
        EXPECT_TRUE(Shows(animals->GetEnemySprite(ENEMY_LEFT), FrameOf(kind, ENEMY_ATTACK, 1)))
            << cycle;
        until(start + idle + attack - 0.05);
        EXPECT_TRUE(Plays(animals, ENEMY_LEFT, ENEMY_ATTACK)) << cycle;
        until(start + idle + attack + 0.03);
        EXPECT_TRUE(Shows(animals->GetEnemySprite(ENEMY_LEFT), FrameOf(kind, ENEMY_IDLE, 1)))
            << cycle;
    }
}

TEST_F(EnemyAnimationCacheTest, TheBirdIdlesFourPointEightSecondsAndAttacksWithItsSounds) {
    // A seed that puts the bird (15 idle frames) on the left.
    uint64_t seed = 1;
    EnemyAnimationCache* animals = nullptr;
    // The kinds are known right after create(), so seeds can be tried without running a scene;
    // only the matching layer is put on stage.
    for (; seed < 100; ++seed) {
        engine::Random::seed(seed);
        animals = EnemyAnimationCache::create();
        if (animals->GetEnemyColor(ENEMY_LEFT) == COLOR_BLUE) break;
    }
    ASSERT_EQ(animals->GetEnemyColor(ENEMY_LEFT), COLOR_BLUE);
    RunScene(animals);
    int attacksBefore = EffectCount("Play_animal_attack.mp3");
    // 15 frames of 0.08 s looped four times last 4.8 s. This stops just before that, and the next
    // step goes to 4.85 s.
    Seconds(4.75);
    EXPECT_TRUE(Plays(animals, ENEMY_LEFT, ENEMY_IDLE));
    Seconds(0.1);
    EXPECT_TRUE(Plays(animals, ENEMY_LEFT, ENEMY_ATTACK));
    // At least one, because the right animal runs its own cycle and may have attacked in the
    // meantime.
    EXPECT_GE(EffectCount("Play_animal_attack.mp3"), attacksBefore + 1);
    EXPECT_GE(EffectCount("Play_pushed_box.mp3"), 1);  // attacks push (no screen: no effect)
}

TEST_F(EnemyAnimationCacheTest, EveryActionIsFollowedByIdleAndPlaysItsSound) {
    EnemyAnimationCache* animals = Animals();
    int kind = animals->GetEnemyColor(ENEMY_RIGHT);
    for (enemyActionType action : {ENEMY_EAT, ENEMY_ANGRY, ENEMY_HAPPY, ENEMY_DAMAGE}) {
        SCOPED_TRACE(kEnemyActions[action].word);
        int sounds = EffectCount(kEnemyActions[action].sound);
        animals->runChangeAnimation(ENEMY_RIGHT, action);
        // The sound starts in the call itself. No frame has run since the count was taken, so the
        // other animal cannot have added one.
        EXPECT_EQ(EffectCount(kEnemyActions[action].sound), sounds + 1);
        frames(1);
        EXPECT_TRUE(Shows(animals->GetEnemySprite(ENEMY_RIGHT), FrameOf(kind, action, 1)));
        // With the frame already run this stops about 0.053 s before the action ends. The next
        // 0.08 s goes about 0.027 s past the end, when idling must have begun.
        Seconds(EnemyAnimationCache::ActionDuration(kind, action) - 0.07);
        EXPECT_TRUE(Plays(animals, ENEMY_RIGHT, action));
        Seconds(0.08);
        EXPECT_TRUE(Plays(animals, ENEMY_RIGHT, ENEMY_IDLE));
        EXPECT_FALSE(animals->GetEnemySprite(ENEMY_RIGHT)->isFlipX());
    }
}

TEST_F(EnemyAnimationCacheTest, OnlyAngerAndAttacksPushTheTower) {
    EnemyAnimationCache* animals = Animals();
    for (int a = ENEMY_ANGRY; a <= ENEMY_IDLE; ++a) {
        auto action = static_cast<enemyActionType>(a);
        int pushes = EffectCount("Play_pushed_box.mp3");
        animals->runChangeAnimation(ENEMY_LEFT, action);
        // No frames run in this loop, so every push sound counted comes from the call just made.
        EXPECT_EQ(EffectCount("Play_pushed_box.mp3") - pushes, kEnemyActions[a].pushes ? 1 : 0)
            << kEnemyActions[a].word;
    }
}

TEST_F(EnemyAnimationCacheTest, ThePushForceByTheSideAndHunger) {
    struct Case {
        enemyDirection side;
        int satiety;
        float force;  // m/s at the bottom of the tower
    };
    const Case cases[] = {
        {ENEMY_LEFT, 40, 0.4f},  {ENEMY_RIGHT, 40, -0.4f}, {ENEMY_LEFT, 1, 0.4f},
        {ENEMY_RIGHT, 1, -0.4f}, {ENEMY_LEFT, 0, 0.9f},    {ENEMY_RIGHT, 0, 0.1f},
        {ENEMY_LEFT, -15, 0.9f}, {ENEMY_RIGHT, -15, 0.1f}, {ENEMY_RIGHT, 120, -0.4f},
    };
    // A satiety of 0 or less adds 0.5 on either side: 0.4 becomes 0.9 and -0.4 becomes 0.1. At 1
    // the normal force still applies, and being overfed (120) does not change it.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(EnemyAnimationCache::PushForce(c.side, c.satiety), c.force)
            << c.side << " " << c.satiety;
}

TEST_F(EnemyAnimationCacheTest, FeedingIsNotClampedAndNeedsNoScreen) {
    EnemyAnimationCache* animals = Animals();
    struct Case {
        int start, delta, after;
    };
    const Case cases[] = {{40, 25, 65}, {40, -25, 15}, {90, 25, 115}, {10, -25, -15}, {40, 0, 40}};
    for (const Case& c : cases) {
        animals->SetHealthPoint(ENEMY_LEFT, c.start);
        animals->AddHealthPoint(ENEMY_LEFT, c.delta);
        // Satiety may leave the range of 0 to 100: 90 + 25 stays 115 and 10 - 25 stays -15.
        EXPECT_EQ(animals->GetHealthPoint(ENEMY_LEFT), c.after) << c.start << "+" << c.delta;
    }
    EXPECT_EQ(animals->GetHealthPoint(ENEMY_RIGHT), 40);
}

TEST_F(EnemyAnimationCacheTest, AReplacedAnimalStopsAndTheNewOneIdles) {
    EnemyAnimationCache* animals = Animals();
    engine::Sprite* leaving = animals->GetEnemySprite(ENEMY_LEFT);
    animals->runChangeAnimation(ENEMY_LEFT, ENEMY_EAT);
    animals->enemyChanged(ENEMY_LEFT);
    engine::Sprite* coming = animals->GetEnemySprite(ENEMY_LEFT);
    ASSERT_NE(coming, leaving);
    EXPECT_FALSE(leaving->isVisible());
    // A running action left on the hidden sprite could still report its end later.
    EXPECT_EQ(leaving->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(Plays(animals, ENEMY_LEFT, ENEMY_IDLE));
    EXPECT_TRUE(coming->isFlipX());
    EXPECT_EQ(coming->getPosition(), engine::Vec2(0, 375));
    EXPECT_EQ(coming->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(coming->getTag(), ENEMY_LEFT);

    // The leaving sprite's late end (if it had one) would not drive the new animal.
    int attacks = EffectCount("Play_animal_attack.mp3");
    // Reports an end by hand for a sprite that is on neither side. The end of an idle normally
    // starts an attack, so an unchanged attack count shows that the call was ignored.
    animals->OnAnimationFinished(leaving, "bird_idle");
    EXPECT_EQ(EffectCount("Play_animal_attack.mp3"), attacks);
    EXPECT_TRUE(Plays(animals, ENEMY_LEFT, ENEMY_IDLE));
}

TEST_F(EnemyAnimationCacheTest, ASpriteLastUsedOnTheLeftIsShownUnmirroredOnTheRight) {
    // Replace the left animal until the kind that started there comes back on the right.
    EnemyAnimationCache* animals = Animals(3);
    int firstLeft = animals->GetEnemyColor(ENEMY_LEFT);
    animals->enemyChanged(ENEMY_LEFT);  // firstLeft is free now, mirrored from its time left
    // Leaving does not clear the mirroring, so it has to be set anew each time a sprite enters.
    EXPECT_TRUE(animals->GetKindSprite(firstLeft)->isFlipX());
    // Each replacement draws from the two free kinds, and firstLeft is one of them until it comes
    // up. The limit of 50 keeps the loop finite, and the assertion after it catches a miss.
    for (int i = 0; i < 50 && animals->GetEnemyColor(ENEMY_RIGHT) != firstLeft; ++i)
        animals->enemyChanged(ENEMY_RIGHT);
    ASSERT_EQ(animals->GetEnemyColor(ENEMY_RIGHT), firstLeft);
    engine::Sprite* sprite = animals->GetEnemySprite(ENEMY_RIGHT);
    EXPECT_FALSE(sprite->isFlipX());
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(704, 375));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_EQ(sprite->getTag(), ENEMY_RIGHT);
}

}  // namespace
