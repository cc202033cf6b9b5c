// The tower: its virtual size, its neighbourhood, the animals' push and its 20-second guard, the
// full-tower message, and the bombs' fuse switch.
#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/base/RefPtr.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

TEST_F(PlayTest, ADiamondCountsAsThreeInTheVirtualSize) {
    BlockTower tower;
    std::vector<engine::RefPtr<Block>> keep;
    for (int i = 0; i < 11; ++i)
        keep.emplace_back(ColorBlock::create(COLOR_BLUE));
    keep.emplace_back(UpgradeBlock::create(kUpgradeLevelDiamond));
    for (auto& block : keep)
        tower.GetTower().push_back(block.get());
    EXPECT_EQ(tower.GetTower().size(), 12u);
    EXPECT_EQ(tower.GetVirtualSize(), 14);
    EXPECT_EQ(tower.PriorBlock(keep[0].get()), nullptr);
    EXPECT_EQ(tower.NextBlock(keep[11].get()), nullptr);
    EXPECT_EQ(tower.NextBlock(keep[0].get()), keep[1].get());
    EXPECT_EQ(tower.PriorBlock(keep[5].get()), keep[4].get());
    engine::RefPtr<Block> stranger(ColorBlock::create(COLOR_RED));
    EXPECT_EQ(tower.PriorBlock(stranger.get()), nullptr);
    EXPECT_FALSE(tower.IsInThrowRegion(stranger.get()));
}

TEST_F(PlayTest, AFullTowerSendsGoOnlyWhenItsFourteenthBlockLands) {
    StartScreen();
    // The first fill drops from above the window: nothing touches until the blocks have landed.
    ASSERT_TRUE(RunUntil([&] { return Tower().size() == 14u; }, 10));
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_READY);
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() != PlayLayer::PLAY_STATE_READY; }, 600));
    // At that moment the top block rests on the one below it.
    EXPECT_TRUE(play_->GetBlockTower()->IsPriorBlockContacted(Tower().back()));
}

// Pushing blue with 0.4: the bottom blue block gets 0.4 m/s, one at index 7 0.2 m/s, other blocks
// keep their velocity; before 20 s of play nothing moves.
TEST_F(PlayTest, TheAnimalPushFallsWithHeightAndWaitsTwentySeconds) {
    StartPlaying();
    frames(60);
    for (size_t i = 0; i < Tower().size(); ++i) {
        auto* block = static_cast<ColorBlock*>(Tower()[i]);
        block->SetBlockColor(i == 0 || i == 7 || i == 13 ? COLOR_BLUE : COLOR_RED);
    }
    auto speed = [&](int i) {
        return Tower()[static_cast<size_t>(i)]->GetBody()->GetLinearVelocity();
    };

    Clock().SetPlayTimeMark(19999);
    play_->ApplyForceToColorBlocks(COLOR_BLUE, 0.4f);
    EXPECT_NEAR(speed(0).x, 0, 1e-3);
    EXPECT_NEAR(speed(7).x, 0, 1e-3);

    Clock().SetPlayTimeMark(20000);
    b2Vec2 red = speed(3);
    play_->ApplyForceToColorBlocks(COLOR_BLUE, 0.4f);
    EXPECT_FLOAT_EQ(speed(0).x, 0.4f);
    EXPECT_FLOAT_EQ(speed(7).x, 0.2f);
    EXPECT_FLOAT_EQ(speed(13).x, 0.4f / 14);
    EXPECT_FLOAT_EQ(speed(0).y, 0);
    EXPECT_EQ(speed(3).x, red.x);
    EXPECT_EQ(speed(3).y, red.y);
}

TEST_F(PlayTest, TheTowerStopsAndResumesItsBombs) {
    BlockTower tower;
    engine::RefPtr<BombBlock> bomb(BombBlock::create());
    engine::RefPtr<Block> plain(ColorBlock::create(COLOR_RED));
    tower.GetTower() = {plain.get(), bomb.get()};
    EXPECT_TRUE(bomb->IsFuseRunning());
    tower.BomActive(false);
    EXPECT_FALSE(bomb->IsFuseRunning());
    tower.BomActive(true);
    EXPECT_TRUE(bomb->IsFuseRunning());
}

// A bomb dropped onto the tower explodes after about 10 s of running fuse, not while the tower
// has its bombs stopped; both animals show their damage, and its removal takes 15 from the right
// animal (a block never dragged counts as sent to the right).
TEST_F(PlayTest, ABombInTheTowerExplodesAfterTenSecondsOfRunningFuse) {
    constexpr int kBombTag = 777;
    StartPlaying();
    frames(30);
    BombBlock* bomb = BombBlock::create();
    bomb->setTag(kBombTag);
    PlayLayer::BlockPlaceInfo placement;
    placement.block = bomb;
    placement.position = engine::Vec2(kWidth / 2, kHeight + 100);
    play_->AddNewBlockAtPosition(nullptr, placement, false);
    ASSERT_EQ(Tower().back(), bomb);
    auto inTower = [&] {
        for (Block* block : Tower())
            if (block->getTag() == kBombTag) return true;
        return false;
    };

    frames(9 * 60);  // 9 s of running fuse
    EXPECT_FALSE(bomb->IsExploded());
    play_->GetBlockTower()->BomActive(false);
    frames(5 * 60);  // stopped: these 5 s do not count
    EXPECT_FALSE(bomb->IsExploded());
    EXPECT_FALSE(bomb->IsFuseRunning());
    play_->GetBlockTower()->BomActive(true);
    Silent()->clearCalls();
    ASSERT_TRUE(RunUntil([&] { return bomb->IsExploded(); }, 90));  // within 1.5 s more
    int damage = 0;
    for (const std::string& e : Calls("playEffect"))
        if (e.find("Play_animal_damage.mp3") != std::string::npos) ++damage;
    EXPECT_EQ(damage, 2);
    int right = Enemies()->GetHealthPoint(ENEMY_RIGHT);
    ASSERT_TRUE(RunUntil([&] { return !inTower(); }, 60));  // removed 0.4 s later
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT), right - 15);
    EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_PLAYING);
}

}  // namespace
}  // namespace play_test
