// The play screen's side of the animals: a departure after the cut-in, its bonus, the phase
// block every fourth full animal, and the kinds' names.
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

TEST_F(PlayTest, AFullAnimalLeavesAfterTheCutInWithItsBonus) {
    StartPlaying();
    int left = Enemies()->GetEnemyColor(ENEMY_LEFT);
    int right = Enemies()->GetEnemyColor(ENEMY_RIGHT);
    Enemies()->SetHealthPoint(ENEMY_RIGHT, 90);
    Access::GameScore(play_) = 500;
    // 90 + 25 passes 100, which starts the cut-in. The animal itself changes only when that ends.
    Enemies()->AddHealthPoint(ENEMY_RIGHT, 25);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT), 115);
    // 25 frames are about 0.417 s, still inside the cut-in; the 3 frames below bring it to about
    // 0.467 s.
    frames(25);  // the cut-in takes 0.45 s
    EXPECT_EQ(Access::ChangeCount(play_), 0);
    EXPECT_EQ(Enemies()->GetEnemyColor(ENEMY_RIGHT), right);
    frames(3);
    EXPECT_EQ(Access::ChangeCount(play_), 1);
    EXPECT_EQ(play_->GetGameScore(), 500 + 1 + 8000);
    EXPECT_EQ(play_->GetEnemyChangeCount(), 1);
    EXPECT_NE(Enemies()->GetEnemyColor(ENEMY_RIGHT), right);
    EXPECT_NE(Enemies()->GetEnemyColor(ENEMY_RIGHT), left);
    EXPECT_EQ(Enemies()->GetEnemyColor(ENEMY_LEFT), left);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT), 40);
}

TEST_F(PlayTest, AHungryAnimalLeavesWithTheSmallerBonus) {
    StartPlaying();
    Enemies()->SetHealthPoint(ENEMY_LEFT, 10);
    // Falling below 0 also makes the animal leave, but for 2000 points instead of 8000, and it
    // does not count as a full animal.
    Enemies()->AddHealthPoint(ENEMY_LEFT, -25);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_LEFT), -15);
    frames(28);
    EXPECT_EQ(play_->GetGameScore(), 1 + 2000);
    EXPECT_EQ(play_->GetEnemyChangeCount(), 0);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_LEFT), 40);
}

TEST_F(PlayTest, EveryFourthFullAnimalAsksForAPhaseBlock) {
    StartPlaying();
    for (int n = 1; n <= 4; ++n) {
        Enemies()->SetHealthPoint(ENEMY_LEFT, 99);
        // Reaching exactly 100 is enough to count as full.
        Enemies()->AddHealthPoint(ENEMY_LEFT, 1);
        // Lets the cut-in finish, so that the next round feeds the new animal.
        frames(28);
        EXPECT_EQ(play_->GetEnemyChangeCount(), n);
        // The request must be absent after the first three animals and present after the fourth.
        EXPECT_EQ(Pending().phaseBlockWanted, n == 4) << n;
    }
}

TEST_F(PlayTest, EachKindHasItsNameAndGauge) {
    StartPlaying();
    using Names = std::vector<std::string>;
    EXPECT_EQ(play_->GetEnemyFrameName(COLOR_BLUE), (Names{"bird", "satiety-guage_blue.png"}));
    EXPECT_EQ(play_->GetEnemyFrameName(COLOR_GREEN), (Names{"frog", "satiety-guage_green.png"}));
    EXPECT_EQ(play_->GetEnemyFrameName(COLOR_RED), (Names{"foxmonkey", "satiety-guage_red.png"}));
    EXPECT_EQ(play_->GetEnemyFrameName(COLOR_YELLOW), (Names{"fox", "satiety-guage_yellow.png"}));
    // A colour without an animal gives an empty list, so callers must check it before taking the
    // name or the gauge.
    EXPECT_TRUE(play_->GetEnemyFrameName(COLOR_NONE).empty());
    EXPECT_TRUE(play_->GetEnemyFrameName(static_cast<BlockColor>(-1)).empty());
}

}  // namespace
}  // namespace play_test
