// The animals in a live game: the happy boost on gains only, the pushes of anger and attacks on
// the animal's own colour (none in the first 20 s, none with the attack shield), and the gallery
// animal's sounds outside the ready phase.
#include <algorithm>

#include "Framework/UI/GameObjectFactory.h"
#include "Framework/Utility.h"
#include "Scenes/Play/Enemy.h"
#include "Scenes/Play/EnemyStates.h"
#include "engine/base/Log.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

class EnemyPlayTest : public PlayTest {
protected:
    /// Every block of the tower red but those at `blue`.
    void PaintTower(std::initializer_list<size_t> blue) {
        for (size_t i = 0; i < Tower().size(); ++i)
            static_cast<ColorBlock*>(Tower()[i])->SetBlockColor(COLOR_RED);
        for (size_t i : blue)
            static_cast<ColorBlock*>(Tower()[i])->SetBlockColor(COLOR_BLUE);
    }
    float SpeedX(size_t i) { return Tower()[i]->GetBody()->GetLinearVelocity().x; }
};

TEST_F(EnemyPlayTest, TheHappyBoostRaisesGainsOnly) {
    StartPlaying();
    struct Case {
        bool boost;
        int delta, after;  // from 40
    };
    const Case cases[] = {{false, 25, 65}, {true, 25, 85},  {true, 1, 61},
                          {true, 0, 40},   {true, -25, 15}, {false, -25, 15}};
    for (const Case& c : cases) {
        Flags().happyBoost = c.boost;
        Enemies()->SetHealthPoint(ENEMY_LEFT, 40);
        Enemies()->AddHealthPoint(ENEMY_LEFT, c.delta);
        EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_LEFT), c.after) << c.boost << " " << c.delta;
    }
}

TEST_F(EnemyPlayTest, AngerAndAttacksPushTheAnimalsColourOnceTwentySecondsHavePassed) {
    StartPlaying();
    frames(60);
    struct Case {
        enemyDirection side;
        enemyActionType action;
        int satiety;
        float bottom, middle;  // m/s of the blue blocks at index 0 and 7
    };
    const Case cases[] = {
        {ENEMY_LEFT, ENEMY_ATTACK, 40, 0.4f, 0.2f},   {ENEMY_RIGHT, ENEMY_ATTACK, 40, -0.4f, -0.2f},
        {ENEMY_LEFT, ENEMY_ANGRY, 40, 0.4f, 0.2f},    {ENEMY_RIGHT, ENEMY_ANGRY, 0, 0.1f, 0.05f},
        {ENEMY_LEFT, ENEMY_ATTACK, -10, 0.9f, 0.45f}, {ENEMY_LEFT, ENEMY_EAT, 40, 0, 0},
    };
    Clock().SetPlayTimeMark(20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.action << " " << c.satiety);
        PaintTower({0, 7});
        for (Block* block : Tower())
            block->GetBody()->SetLinearVelocity(b2Vec2(0, 0));
        Enemies()->SetEnemyColor(c.side, COLOR_BLUE);
        Enemies()->SetHealthPoint(c.side, c.satiety);
        Enemies()->runChangeAnimation(c.side, c.action);
        EXPECT_FLOAT_EQ(SpeedX(0), c.bottom);
        EXPECT_FLOAT_EQ(SpeedX(7), c.middle);
        EXPECT_FLOAT_EQ(SpeedX(3), 0);  // red: not this animal's colour
    }
}

TEST_F(EnemyPlayTest, PushesWaitTwentySecondsAndNeverComeThroughTheShield) {
    StartPlaying();
    frames(60);
    Enemies()->SetEnemyColor(ENEMY_LEFT, COLOR_BLUE);
    struct Case {
        const char* name;
        bool late;  // past 20 s of play
        bool shield;
        bool pushed, icon;  // the icon shows during the first 15 s and with the shield
    };
    const Case cases[] = {{"early", false, false, false, true},
                          {"late", true, false, true, false},
                          {"shielded", false, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.late) {
            // Through the end of the early protection (15 s), then past 20 s.
            SkipPlayTime(15200 - ElapsedNow());
            ASSERT_TRUE(RunUntil([&] { return Clock().GetPlayTimeMark() >= 15000; }, 90));
            SkipPlayTime(5000);
            ASSERT_TRUE(RunUntil([&] { return Clock().GetPlayTimeMark() >= 20000; }, 90));
            EXPECT_FALSE(play_->IsAttackShield_t());  // the early protection is over
        }
        Flags().attackShield = c.shield;
        PaintTower({0, 7});
        for (Block* block : Tower())
            block->GetBody()->SetLinearVelocity(b2Vec2(0, 0));
        Silent()->clearCalls();
        auto shields = [&] {
            const std::vector<ItemCode>& queue = play_->GetItemIconQueue();
            return std::count(queue.begin(), queue.end(), ITEM_ASHIELD);
        };
        long shieldsBefore = shields();
        Enemies()->runChangeAnimation(ENEMY_LEFT, ENEMY_ATTACK);
        EXPECT_FLOAT_EQ(SpeedX(0), c.pushed ? 0.4f : 0);
        EXPECT_FLOAT_EQ(SpeedX(7), c.pushed ? 0.2f : 0);
        // The attack always animates and sounds; the push sounds unless the shield stops it.
        int pushes = 0, attacks = 0;
        for (const std::string& effect : Calls("playEffect")) {
            pushes += effect.find("Play_pushed_box.mp3") != std::string::npos;
            attacks += effect.find("Play_animal_attack.mp3") != std::string::npos;
        }
        EXPECT_EQ(attacks, 1);
        EXPECT_EQ(pushes, c.shield ? 0 : 1);
        EXPECT_EQ(shields() - shieldsBefore, c.icon ? 1 : 0);  // the icon is queued
    }
}

TEST_F(EnemyPlayTest, TheGalleryAnimalSoundsOnlyPastTheReadyPhase) {
    StartScreen();
    ASSERT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_READY);
    GameObjectFactory factory;
    Enemy* enemy = factory.CreateEnemy(2, "fox", COLOR_YELLOW, true);
    play_->addChild(enemy);
    Silent()->clearCalls();
    enemy->RunAction("happy");
    EXPECT_TRUE(Calls("playEffect").empty());
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 600));
    Silent()->clearCalls();
    enemy->RunAction("happy");
    ASSERT_EQ(Calls("playEffect").size(), 1u);
    EXPECT_NE(Calls("playEffect")[0].find("Play_animal_happy.mp3"), std::string::npos);
}

}  // namespace
}  // namespace play_test
