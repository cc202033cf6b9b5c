// The autoplay bot on painted towers: it feeds an upgraded block before any colour block, and it
// leaves blocks that blink before a merge alone.
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/Autoplay.h"
#include "play/MergeFixture.h"

namespace play_test {
namespace {

class AutoplayTest : public MergeTest {
protected:
    void SetUp() override {
        MergeTest::SetUp();
        bot_ = std::make_unique<desktop::Autoplay>(
            [this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        bot_.reset();
        MergeTest::TearDown();
    }
    /// The bot looks and acts before each of `n` frames.
    void Play(int n) {
        for (int i = 0; i < n; ++i) {
            bot_->beforeFrame();
            frames(1);
        }
    }

    std::unique_ptr<desktop::Autoplay> bot_;
    std::vector<std::string> lines_;
};

TEST_F(AutoplayTest, AnUpgradedBlockIsFedFirstAndStartsItsBuff) {
    StartPlaying();
    Enemies()->SetEnemyColor(ENEMY_LEFT, COLOR_GREEN);
    Enemies()->SetEnemyColor(ENEMY_RIGHT, COLOR_YELLOW);
    Paint({G, Y, G, Y, Bronze});  // green and yellow above it too: every block could be fed
    Block* bronze = Tower()[4];
    std::vector<desktop::Autoplay::SeenBlock> seen =
        desktop::Autoplay::seeBlocks(Director()->getRunningScene());
    ASSERT_EQ(seen.size(), 14u);
    int upgraded = 0;
    for (const auto& block : seen)
        if (block.level == kUpgradeLevelBronze) ++upgraded;
    EXPECT_EQ(upgraded, 1);

    Play(1);
    ASSERT_EQ(bot_->dragCount(), 1);
    EXPECT_NE(lines_.back().find("block_bronze.png"), std::string::npos) << lines_.back();
    ASSERT_TRUE(RunUntil(
        [&] {
            bot_->beforeFrame();
            return play_->GetBlockTower()->IndexOf(bronze) < 0;
        },
        60));
    EXPECT_EQ(play_->GetScoreMultiplier(), 4);  // the x4 buff runs
}

TEST_F(AutoplayTest, BlinkingBlocksAreLeftAlone) {
    StartPlaying();
    // Only blue is eaten, and the only blues are about to merge.
    Enemies()->SetEnemyColor(ENEMY_LEFT, COLOR_BLUE);
    Enemies()->SetEnemyColor(ENEMY_RIGHT, COLOR_RED);
    Paint({B, B, B});
    play_->UpdateAI();
    ASSERT_EQ(FirstMerge(), (std::vector<int>{0, 1, 2}));
    int blinking = 0;
    for (const auto& block : desktop::Autoplay::seeBlocks(Director()->getRunningScene()))
        if (block.blinking) ++blinking;
    EXPECT_EQ(blinking, 3);
    Play(20);  // the merge is still to come
    EXPECT_FALSE(play_->GetPendingLists().merges.empty());
    EXPECT_EQ(bot_->dragCount(), 0);
}

}  // namespace
}  // namespace play_test
