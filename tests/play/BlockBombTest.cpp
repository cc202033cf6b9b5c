/*
 * Follows a single bomb block from its creation through the countdown to the explosion and the
 * fade after it. Bomb() puts a new bomb into a running scene, Seconds() lets time pass in frames,
 * and Away() moves the clock alone. The fuse is checked about every half second against the clock,
 * and stopped periods are added up in milliseconds and left out of the count. The label and the
 * explosion both follow from the time left at such a check, so the tests look between checks and
 * not at exact moments.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Scenes/Play/BombBlock.h"
#include "engine/base/Clock.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteBatchNode.h"
#include "play/BlockTestFixture.h"

namespace {

using play_test::BlockTest;
using play_test::Frame;
using play_test::Shows;

class BlockBombTest : public BlockTest {
protected:
    /// A bomb on stage (the fuse runs only there).
    BombBlock* Bomb() {
        // Each call brings a new bomb with a full fuse, so a test may call this once per round of
        // a loop.
        BombBlock* bomb = BombBlock::create();
        RunScene(bomb);
        return bomb;
    }
    /// Time away from the game that the frames do not see (the clock moves, no frame runs).
    static void Away(double seconds) { engine::Clock::advance(seconds); }
};

TEST_F(BlockBombTest, ANewBombShowsTenAndABurningFuse) {
    BombBlock* bomb = Bomb();
    ASSERT_NE(bomb->GetCountLabel(), nullptr);
    EXPECT_EQ(bomb->GetCountLabel()->getString(), "10");
    EXPECT_EQ(bomb->GetCountLabel()->getFntFile(), "Fonts/lv_num.fnt");
    EXPECT_EQ(bomb->GetCountLabel()->getParent(), bomb);
    EXPECT_EQ(bomb->GetCountLabel()->getPosition(), engine::Vec2(30, 20));

    engine::Sprite* fire = bomb->GetFireSprite();
    ASSERT_NE(fire, nullptr);
    engine::Size picture = bomb->GetSprite()->getContentSize();
    // The fire's own top right corner is pinned to the top right corner of the bomb's picture.
    EXPECT_EQ(fire->getAnchorPoint(), engine::Vec2(1, 1));
    EXPECT_EQ(fire->getPosition(), engine::Vec2(picture.width, picture.height));
    EXPECT_EQ(fire->getParent(), bomb->GetFireBatchNode());
    EXPECT_EQ(bomb->GetFireBatchNode()->getParent(), bomb->GetSprite());
    // A batch node draws its children from one texture, so it must be the texture that holds the
    // fire's frames.
    EXPECT_EQ(bomb->GetFireBatchNode()->getTexture(), Frame("bomb_fire01.png")->getTexture());

    // Two frames of 0.15 s, for ever.
    EXPECT_TRUE(Shows(fire, "bomb_fire01.png"));
    // 0.2 s falls into the second frame's time (0.15 to 0.3 s), and 0.35 s into the first frame's
    // again.
    Seconds(0.2);
    EXPECT_TRUE(Shows(fire, "bomb_fire02.png"));
    Seconds(0.15);
    EXPECT_TRUE(Shows(fire, "bomb_fire01.png"));
    Seconds(3.0);
    // One action after all this time means that the animation repeats by itself and isn't started
    // anew on top of the old one.
    EXPECT_EQ(fire->getNumberOfRunningActions(), 1u);
}

TEST_F(BlockBombTest, TheLabelCountsTheWholeSecondsLeft) {
    BombBlock* bomb = Bomb();
    // At 0.3 s no check has run yet, so the label still shows 10. The check at 0.5 s finds 9.5 s
    // left and shows 9, the one at 5.5 s finds 4.5 and shows 4. The times must rise, since each
    // step waits only for the difference from the one before.
    struct Step {
        double at;  // seconds since creation
        const char* shown;
    };
    // Checks every 0.5 s; the whole part of 10 - elapsed.
    const Step steps[] = {{0.3, "10"}, {0.6, "9"}, {1.6, "8"}, {5.6, "4"}, {8.6, "1"}, {9.1, "1"}};
    double now = 0;
    for (const Step& step : steps) {
        Seconds(step.at - now);
        now = step.at;
        ASSERT_FALSE(bomb->IsExploded()) << step.at;
        EXPECT_EQ(bomb->GetCountLabel()->getString(), step.shown) << step.at;
    }
}

TEST_F(BlockBombTest, ABombExplodesAfterAboutTenSecondsOfRunningFuse) {
    BombBlock* bomb = Bomb();
    Seconds(9.2);
    EXPECT_FALSE(bomb->IsExploded());
    // The bomb goes off before the full ten seconds, at the check near 9.5 s, when no whole second
    // is left. This wait ends about 0.3 s after that, while the flash, which lasts 0.4 s, can
    // still be found among the children.
    Seconds(0.6);
    ASSERT_TRUE(bomb->IsExploded());

    // Flash, sound, particles; picture and mask gone transparent, fire and label removed.
    EXPECT_EQ(EffectCount("Play_Boom.mp3"), 1);
    bool boom = false, particles = false;
    for (engine::Node* child : bomb->getChildren()) {
        boom = boom || Shows(child, "boom.png");
        particles = particles || dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
    }
    EXPECT_TRUE(boom);
    EXPECT_TRUE(particles);
    EXPECT_EQ(bomb->GetSprite()->getOpacity(), 0);
    // From here on the label and the fire are null, so code that touches either must allow for an
    // exploded bomb.
    EXPECT_EQ(bomb->GetCountLabel(), nullptr);
    EXPECT_EQ(bomb->GetFireSprite(), nullptr);
    EXPECT_EQ(bomb->GetFireBatchNode()->getChildrenCount(), 0u);

    // Nothing more happens to it: no second explosion, and stop and resume do nothing.
    bomb->StopBombTimer();
    bomb->ResumeBombTimer();
    Seconds(5);
    EXPECT_EQ(EffectCount("Play_Boom.mp3"), 1);
}

TEST_F(BlockBombTest, TheFlashGrowsForPointFourSecondsThenGoes) {
    BombBlock* bomb = Bomb();
    // Goes frame by frame to catch the flash at its very start; a longer wait would miss the small
    // scale. The limit of 700 frames keeps the test from hanging if the bomb never goes off.
    for (int i = 0; i < 700 && !bomb->IsExploded(); ++i)
        frames(1);
    ASSERT_TRUE(bomb->IsExploded());
    engine::Node* boom = nullptr;
    for (engine::Node* child : bomb->getChildren())
        if (Shows(child, "boom.png")) boom = child;
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->getPosition(), engine::Vec2(50, 0));
    EXPECT_LT(boom->getScale(), 0.6f);  // from 0.5, one frame in
    Seconds(0.35);
    EXPECT_GT(boom->getScale(), 2.0f);
    Seconds(0.1);
    // Searches the children again and doesn't use the old pointer, as the flash may be destroyed
    // once it is removed.
    for (engine::Node* child : bomb->getChildren())
        EXPECT_FALSE(Shows(child, "boom.png"));
}

TEST_F(BlockBombTest, StoppedPeriodsDoNotCount) {
    // Runs and stops of the fuse, in seconds; the runs add up to 9.
    struct Period {
        double run, stopped;
    };
    // In the last case the first stop comes at 0.2 s, before any check has run, so a stop must
    // count from its own moment and not from the last check.
    const std::vector<std::vector<Period>> cases = {
        {{3, 20}, {6, 0}},
        {{1, 5}, {2, 30}, {2, 0.7}, {4, 0}},
        {{0.2, 60}, {0.3, 1}, {8.5, 0}},
    };
    for (const auto& periods : cases) {
        BombBlock* bomb = Bomb();
        double stoppedTotal = 0;
        for (const Period& p : periods) {
            Seconds(p.run);
            ASSERT_FALSE(bomb->IsExploded());
            // A period without a stop is the last run of its case and leaves the fuse burning for
            // the checks below.
            if (p.stopped <= 0) continue;
            bomb->StopBombTimer();
            // Half in frames, half away from the game: neither counts.
            Seconds(p.stopped / 2);
            Away(p.stopped / 2);
            ASSERT_FALSE(bomb->IsExploded());
            bomb->ResumeBombTimer();
            stoppedTotal += p.stopped;
        }
        // The total is in milliseconds. The tolerance covers stops that begin and end on whole
        // frames.
        EXPECT_NEAR(bomb->GetPausedTime() / 1000.0, stoppedTotal, 0.1);
        EXPECT_EQ(bomb->GetCountLabel()->getString(), "1");
        Seconds(0.8);
        EXPECT_TRUE(bomb->IsExploded());
    }
}

// The stop at 2 s and the resume at 6 s make 4 s. Had the second stop, at 5 s, replaced the first,
// the total would be 1 s and the fuse would lose the other three.
TEST_F(BlockBombTest, StoppingTwiceOrResumingARunningFuseChangesNothing) {
    BombBlock* bomb = Bomb();
    bomb->ResumeBombTimer();  // running already
    EXPECT_EQ(bomb->GetPausedTime(), 0u);
    Seconds(2);
    bomb->StopBombTimer();
    EXPECT_FALSE(bomb->IsFuseRunning());
    Seconds(3);
    bomb->StopBombTimer();  // the first stop moment stays
    Seconds(1);
    bomb->ResumeBombTimer();
    EXPECT_NEAR(bomb->GetPausedTime() / 1000.0, 4.0, 0.05);
    bomb->ResumeBombTimer();
    EXPECT_NEAR(bomb->GetPausedTime() / 1000.0, 4.0, 0.05);
    EXPECT_TRUE(bomb->IsFuseRunning());
}

TEST_F(BlockBombTest, AStoppedBombNeverExplodes) {
    BombBlock* bomb = Bomb();
    Seconds(5);
    bomb->StopBombTimer();
    Seconds(30);
    EXPECT_FALSE(bomb->IsExploded());
    EXPECT_EQ(bomb->GetCountLabel()->getString(), "5");
}

TEST_F(BlockBombTest, TheFuseRunsRightAcrossTheTickCountsWrap) {
    // The game's tick is the time of day in ms in 32 bits: start 3 s before it wraps.
    const uint64_t ms = 411ull * (1ull << 32) + (1ull << 32) - 3000;
    engine::Clock::useVirtualTime(static_cast<int64_t>(ms / 1000),
                                  static_cast<int32_t>(ms % 1000) * 1000);
    BombBlock* bomb = Bomb();
    Seconds(5);  // across the wrap
    EXPECT_FALSE(bomb->IsExploded());
    EXPECT_EQ(bomb->GetCountLabel()->getString(), "5");
    bomb->StopBombTimer();
    Seconds(2);
    bomb->ResumeBombTimer();
    // With the 5 s before the stop this makes 9.2 s of burning, just short of the last check; 0.6
    // s more takes it past.
    Seconds(4.2);
    EXPECT_FALSE(bomb->IsExploded());
    Seconds(0.6);
    EXPECT_TRUE(bomb->IsExploded());
}

// The elapsed time is now negative, and as an unsigned number it would be far beyond ten seconds
// and set the bomb off. It counts as none instead, so the label goes back up to 10.
TEST_F(BlockBombTest, AClockSetBackHoldsTheFuseInsteadOfFiringIt) {
    BombBlock* bomb = Bomb();
    Seconds(2);
    engine::Clock::advance(-3600);  // the device clock goes back an hour
    Seconds(1);
    EXPECT_FALSE(bomb->IsExploded());
    EXPECT_EQ(bomb->GetCountLabel()->getString(), "10");
}

TEST_F(BlockBombTest, TheExplosionFlingsTheBombByItsPlaceInTheTower) {
    struct Case {
        int index;
        float vy;  // m/s
    };
    // Up to index 12 these speeds fall by 9 for each place: 127 - 9 * 7 is 64, and 127 - 9 * 12 is
    // 19. Index 13, the last in a full tower of 14, breaks the row and is thrown downwards.
    const Case cases[] = {{0, 127}, {1, 118}, {7, 64}, {12, 19}, {13, -227}};
    for (const Case& c : cases) {
        b2Vec2 v = BombBlock::ExplosionVelocity(c.index);
        EXPECT_EQ(v.x, 0) << c.index;
        EXPECT_FLOAT_EQ(v.y, c.vy) << c.index;
    }
}

// The explosion only fades the bomb; taking it out of the tower is the play screen's work. On its
// own it must therefore keep its parent, at opacity 0.
TEST_F(BlockBombTest, WithoutAPlayScreenTheExplodedBombStaysFaded) {
    BombBlock* bomb = Bomb();
    Seconds(10);
    ASSERT_TRUE(bomb->IsExploded());
    Seconds(1);
    EXPECT_EQ(bomb->getOpacity(), 0);
    EXPECT_NE(bomb->getParent(), nullptr);  // nobody to remove it: it stays, harmless
}

}  // namespace
