// A bomb in a live game's tower: the explosion flings it by its place, hurts both animals, and the
// play screen removes it 0.4 s later (feeding the right animal -15), unless a merge took it over.
#include "Scenes/Play/BombBlock.h"
#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

class BlockBombPlayTest : public PlayTest {
protected:
    void Seconds(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    /// The fuse's ten seconds pass at once, and its check runs.
    static void BurnFuse(BombBlock* bomb) {
        engine::Clock::advance(10);
        bomb->UpdateTime(0);
    }
    static bool ShowsDamage(EnemyAnimationCache* animals, enemyDirection side) {
        int kind = animals->GetEnemyColor(side);
        char name[64];
        std::snprintf(name, sizeof name, "%s0001.png", EnemyAnimation(kind, ENEMY_DAMAGE).name);
        return animals->GetEnemySprite(side)->displayFrame() ==
               engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    }
    int IndexOf(const Block* block) { return play_->GetBlockTower()->IndexOf(block); }
};

TEST_F(BlockBombPlayTest, TheExplosionFlingsTheBombByItsIndexInTheTower) {
    StartPlaying();
    frames(30);
    struct Case {
        size_t index;
        float vy;  // m/s
    };
    for (const Case& c : {Case{0, 127}, Case{12, 19}, Case{13, -227}}) {
        SCOPED_TRACE(c.index);
        ASSERT_EQ(Tower().size(), 14u);
        BombBlock* bomb = BombAt(c.index);
        ASSERT_EQ(IndexOf(bomb), static_cast<int>(c.index));
        BurnFuse(bomb);
        ASSERT_TRUE(bomb->IsExploded());
        b2Vec2 v = bomb->GetBody()->GetLinearVelocity();
        EXPECT_FLOAT_EQ(v.x, 0);
        EXPECT_FLOAT_EQ(v.y, c.vy);
        EXPECT_FLOAT_EQ(bomb->GetBody()->GetAngularVelocity(), 3);
        // The next case needs a full tower again.
        play_->DestroyBlock(bomb, true);
        play_->GenerateBlocks();
        ASSERT_TRUE(RunUntil([&] { return Tower().size() == 14u; }, 30));
        frames(30);
    }
}

TEST_F(BlockBombPlayTest, TheExplodedBombHurtsBothAnimalsAndLeavesAfterPointFourSeconds) {
    StartPlaying();
    frames(30);
    BombBlock* bomb = BombAt(5);
    Enemies()->SetHealthPoint(ENEMY_RIGHT, 50);
    Enemies()->SetHealthPoint(ENEMY_LEFT, 50);
    BurnFuse(bomb);
    frames(1);
    EXPECT_TRUE(ShowsDamage(Enemies(), ENEMY_LEFT));
    EXPECT_TRUE(ShowsDamage(Enemies(), ENEMY_RIGHT));
    frames(20);  // 0.33 s: still there, fading
    EXPECT_EQ(IndexOf(bomb), 5);
    frames(10);
    for (Block* block : Tower())
        EXPECT_NE(block->getTag(), 4243);
    // A bomb that was never dragged counts as thrown to the right.
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT), 35);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_LEFT), 50);
    EXPECT_TRUE(RunUntil([&] { return Tower().size() == 14u; }, 30));
}

TEST_F(BlockBombPlayTest, ABombThatJoinedAMergeIsLeftToTheMerge) {
    StartPlaying();
    frames(30);
    BombBlock* bomb = BombAt(3);
    BurnFuse(bomb);
    bomb->SetIsUpgrading(true);  // taken into a merge while it fades
    frames(40);
    EXPECT_EQ(IndexOf(bomb), 3);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT), 40);
    play_->DestroyBlock(bomb, true);  // what the merge does with it
}

TEST_F(BlockBombPlayTest, TheTowerStopsTheFuseForAsLongAsItWants) {
    StartPlaying();
    frames(30);
    Flags().attackShield = true;  // no push may topple the tower meanwhile
    BombBlock* bomb = BombAt(2);
    Seconds(4);
    play_->GetBlockTower()->BomActive(false);
    Seconds(12);
    EXPECT_FALSE(bomb->IsExploded());
    play_->GetBlockTower()->BomActive(true);
    Seconds(5);
    EXPECT_FALSE(bomb->IsExploded());
    Seconds(1.2);
    EXPECT_TRUE(bomb->IsExploded());
}

}  // namespace
}  // namespace play_test
