// Block generation: the first fill, the chances by play time and obstruction count, the rule
// after an obstruction on top, and the colour rule.
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "engine/base/RefPtr.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

// Three consecutive blocks of one colour (from the bottom), or -1.
int ThreeInARow(const std::vector<Block*>& tower) {
    for (size_t i = 2; i < tower.size(); ++i) {
        auto colour = [&](size_t k) { return static_cast<ColorBlock*>(tower[k])->GetBlockColor(); };
        if (colour(i) == colour(i - 1) && colour(i) == colour(i - 2)) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(PlayTest, ANewGameDropsFourteenPlainBlocksInAColumn) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        StartScreen();
        ASSERT_TRUE(RunUntil([&] { return Tower().size() == 14u; }, 5));
        const std::vector<Block*>& tower = Tower();
        float lowest = Centre(tower[0]).y;
        // Placed at the window height + 50 and stepped at most once since.
        EXPECT_LE(lowest, kHeight + 50 + 1e-3f);
        EXPECT_GT(lowest, kHeight + 50 - 8);
        for (size_t i = 0; i < tower.size(); ++i) {
            EXPECT_EQ(tower[i]->GetBlockType(), BLOCK_COLOR);
            EXPECT_EQ(static_cast<ColorBlock*>(tower[i])->GetBlockCode(), 0);
            EXPECT_NEAR(Centre(tower[i]).x, kWidth / 2, 1e-3);
            EXPECT_NEAR(Centre(tower[i]).y - lowest, 100.0f * static_cast<float>(i), 1e-2);
            b2Vec2 v = tower[i]->GetBody()->GetLinearVelocity();
            EXPECT_NEAR(v.y, -5.0f, 0.7f);  // 5 m/s, one step of gravity and damping at most
            EXPECT_EQ(tower[i]->getZOrder(), static_cast<int>(i) + 6);
        }
        EXPECT_EQ(ThreeInARow(tower), -1);
        EXPECT_EQ(Access::FirstFillMarker(play_), 1);
        Director()->replaceScene(engine::Scene::create());
        frames(2);
    }
}

class ChancesTest : public PlayTest {
protected:
    // The share of each block type over many draws at the play-time mark `ms`.
    std::vector<int> Draw(unsigned ms, int draws) {
        Clock().SetPlayTimeMark(ms);
        std::vector<int> counts(5, 0);
        for (int i = 0; i < draws; ++i) {
            PlayLayer::BlockAddInfo info = play_->GetCreateBlockProbability();
            ++counts[info.type];
            if (info.type == BLOCK_COLOR) {
                EXPECT_TRUE(info.code == 0 || info.code == 1);
            }
            if (info.type == BLOCK_OBSTRUCTION) {
                EXPECT_TRUE(info.code >= 0 && info.code <= 2);
            }
        }
        return counts;
    }
};

TEST_F(ChancesTest, TheFirstTenSecondsBringOnlyPlainAndDamagedBlocks) {
    StartPlaying();
    for (unsigned ms : {0u, 5000u, 10999u}) {
        std::vector<int> counts = Draw(ms, 2000);
        EXPECT_EQ(counts[BLOCK_COLOR], 2000) << ms;
    }
    // After 80 s about one draw in eight is a bomb (89..100) and one in eight an obstruction.
    std::vector<int> late = Draw(85000, 4000);
    EXPECT_NEAR(late[BLOCK_BOMB] / 4000.0, 0.12, 0.025);
    EXPECT_NEAR(late[BLOCK_OBSTRUCTION] / 4000.0, 0.12, 0.025);
}

TEST_F(ChancesTest, AnObstructionOnTopBringsAColourBlockNext) {
    StartPlaying();
    engine::RefPtr<Block> obstruction(ObstructionBlock::create(0));
    Tower().push_back(obstruction.get());
    std::vector<int> counts = Draw(85000, 2000);
    Tower().pop_back();
    EXPECT_EQ(counts[BLOCK_COLOR], 2000);
}

TEST_F(ChancesTest, FourObstructionsBringNoMore) {
    StartPlaying();
    for (int i = 0; i < 4; ++i)
        Pending().requests.push_back({BLOCK_OBSTRUCTION, 0});
    std::vector<int> counts = Draw(85000, 2000);
    Pending().requests.clear();
    EXPECT_EQ(counts[BLOCK_OBSTRUCTION], 0);
    EXPECT_GT(counts[BLOCK_BOMB], 100);
}

TEST_F(PlayTest, TwoRedBlocksOnTopNeverGetAThird) {
    BlockTower tower;
    BlockGenerator generator(&tower);
    engine::RefPtr<Block> a(ColorBlock::create(COLOR_RED)), b(ColorBlock::create(COLOR_RED));
    tower.GetTower() = {a.get(), b.get()};
    int colours[4] = {};
    for (int i = 0; i < 400; ++i) {
        std::vector<Block*> made = generator.GetBlocks(BLOCK_COLOR, 0, 1);
        ASSERT_EQ(made.size(), 1u);
        ++colours[static_cast<ColorBlock*>(made[0])->GetBlockColor()];
        drain();
    }
    EXPECT_EQ(colours[COLOR_RED], 0);
    EXPECT_GT(colours[COLOR_BLUE], 0);
    EXPECT_GT(colours[COLOR_GREEN], 0);
    EXPECT_GT(colours[COLOR_YELLOW], 0);
    // A red and a blue on top allow every colour.
    engine::RefPtr<Block> c(ColorBlock::create(COLOR_BLUE));
    tower.GetTower() = {a.get(), c.get()};
    int all[4] = {};
    for (int i = 0; i < 400; ++i) {
        ++all[static_cast<ColorBlock*>(generator.GetBlocks(BLOCK_COLOR, 0, 1)[0])->GetBlockColor()];
        drain();
    }
    for (int n : all)
        EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace play_test
