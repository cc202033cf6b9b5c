// The equipped items in a live game and what the play screen shows of them: the buffs of fed
// upgrade blocks with their gauges and glow, the item icon queue 40 updates apart, the early
// protection's icons, the time item at go, the double-up item's minute, the happy boost's icon,
// the quest notices, the coin reward and the time-out volcano.
#include <algorithm>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/Item.h"
#include "Data/MyInformation.h"
#include "Framework/LayoutAnimationObject.h"
#include "Framework/UI/Gauge.h"
#include "Framework/Utility.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

class ItemsTest : public PlayTest {
protected:
    /// A fresh game for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }
    void Equip(std::initializer_list<ItemCode> codes) {
        for (ItemCode code : codes) {
            Item item;
            item.SetCode(code);
            GameManager::Instance()->GetItemInventory()->AddItem(&item);
        }
    }
    /// Runs play updates until the early protection is over (15 s of play).
    void EndEarlyProtection() {
        SkipPlayTime(15100 - ElapsedNow());
        ASSERT_TRUE(RunUntil(
            [&] { return !Flags().earlyProtection[ItemFlags::PROTECT_PHYSICS_FREE]; }, 120));
    }
    /// Runs until the icon queue is empty and its counter has run out.
    void DrainIcons() {
        ASSERT_TRUE(RunUntil([&] { return play_->GetItemIconQueue().empty(); }, 2000));
        frames(41);
    }
    engine::Sprite* Icon(int type, int kind = 1) {
        return play_->GetPlayEffects()->GetIconSprite(type, kind);
    }
    int Queued(ItemCode code) {
        const std::vector<ItemCode>& queue = play_->GetItemIconQueue();
        return static_cast<int>(std::count(queue.begin(), queue.end(), code));
    }
    GameData* Data() { return GameManager::Instance()->GetGameDataFile()->GetGameData(); }
};

// A fed upgrade block of level 1 to 3: its score and satiety, the buff of x4, x8 or x16 for
// 5, 7 or 9 s (twice as long with the double-effect item), its gauge by the left animal, the
// game glow, and all of it gone when the buff ends.
TEST_F(ItemsTest, AFedUpgradeBlockRunsItsBuffWithGaugeAndGlow) {
    struct Case {
        int level;
        bool doubleEffect;
        float seconds;
        int multiplier;
        long long score;
        int satiety;
    };
    const Case cases[] = {{1, false, 5, 4, 1200, 20},
                          {1, true, 10, 4, 1200, 20},
                          {2, false, 7, 8, 4800, 30},
                          {3, true, 18, 16, 9600, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " x2 " << c.doubleEffect);
        if (&c != cases) Restart();
        if (c.doubleEffect) Equip({ITEM_DOUBLEFF});
        StartPlaying();
        EndEarlyProtection();
        DrainIcons();
        Access::GameScore(play_) = 0;
        int satiety = Enemies()->GetHealthPoint(ENEMY_RIGHT);

        FeedUpgrade(c.level);
        EXPECT_EQ(Access::GameScore(play_), c.score);
        EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT), satiety + c.satiety);
        EXPECT_EQ(play_->GetScoreMultiplier(), c.multiplier);
        EXPECT_EQ(Queued(ITEM_DOUBLEFF), c.doubleEffect ? 1 : 0);
        Gauge* gauge = play_->GetBuffGauge(c.level - 1);
        engine::Vec2 place = Enemies()->GetEnemyPosition(ENEMY_LEFT) + engine::Vec2(110, 400);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(play_->GetBuffGauge(i)->isVisible(), i == c.level - 1);
        EXPECT_FLOAT_EQ(gauge->getPositionX(), place.x);
        EXPECT_FLOAT_EQ(gauge->getPositionY(), place.y);
        EXPECT_TRUE(play_->GetBuffFrame()->isVisible());
        EXPECT_FLOAT_EQ(play_->GetBuffFrame()->getPositionX(), place.x);
        EXPECT_TRUE(gauge->IsFilling());
        EXPECT_TRUE(play_->GetPlayEffectsBack()->GetGameGlow()->isVisible());
        frames(1);
        EXPECT_EQ(Dump("play.buffLevel").asInt(), c.level);
        EXPECT_EQ(Dump("play.buffGauge").asInt(), c.level - 1);
        EXPECT_NEAR(Dump("play.buffTimeLeft").asDouble(), c.seconds * 100 - 1.7, 1.0);

        // Halfway the gauge shows half its way; the buff lasts its seconds to the frame.
        frames(static_cast<int>(c.seconds * 30));
        EXPECT_NEAR(gauge->GetPercentage(), 50, 2);
        int framesLeft = 0;
        while (play_->GetScoreMultiplier() != 1 && framesLeft < 2000) {
            frames(1);
            ++framesLeft;
        }
        EXPECT_NEAR(framesLeft, c.seconds * 30, 2);
        EXPECT_FALSE(gauge->isVisible());
        EXPECT_FALSE(play_->GetBuffFrame()->isVisible());
        EXPECT_FALSE(play_->GetPlayEffectsBack()->GetGameGlow()->isVisible());
        EXPECT_TRUE(Dump("play.buffGauge").isNull());
    }
}

TEST_F(ItemsTest, ThreeQueuedIconsAppearFortyUpdatesApart) {
    StartPlaying();
    EndEarlyProtection();
    DrainIcons();
    const int types[3] = {2, 3, 6};
    play_->ShowItemEffectAnimation(ITEM_ASHIELD);
    play_->ShowItemEffectAnimation(ITEM_DOUBLEFF);
    play_->ShowItemEffectAnimation(ITEM_ECOMBO);
    frames(1);
    EXPECT_EQ(Dump("play.iconQueue").size(), 2u);
    int shownAt[3] = {-1, -1, -1};
    for (int frame = 0; frame < 120; ++frame) {
        int visible = 0;
        for (int i = 0; i < 3; ++i) {
            bool shown = Icon(types[i])->isVisible();
            visible += shown ? 1 : 0;
            if (shown && shownAt[i] < 0) shownAt[i] = frame;
        }
        EXPECT_LE(visible, 1) << "frame " << frame;  // never two at once
        frames(1);
    }
    EXPECT_EQ(shownAt[0], 0);  // the first one at the next update
    EXPECT_EQ(shownAt[1] - shownAt[0], 40);
    EXPECT_EQ(shownAt[2] - shownAt[1], 40);
    EXPECT_TRUE(play_->GetItemIconQueue().empty());
    // The queue empty, a newly queued icon shows at the next update again.
    play_->ShowItemEffectAnimation(ITEM_ARRPLUS);
    frames(1);
    EXPECT_TRUE(Icon(9)->isVisible());
}

// Without items the first 15 s bring only the early protection's icons: the physics-free icon
// (with its buzz) at go and every 260 updates; after them, nothing. With the item it comes all
// game long, twice as often while the protection lasts.
TEST_F(ItemsTest, ThePhysicsFreeIconComesWithTheProtectionOrTheItem) {
    for (bool item : {false, true}) {
        SCOPED_TRACE(item);
        if (item) Restart();
        if (item) Equip({ITEM_PHYFREE});
        StartScreen();
        ASSERT_TRUE(
            RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 600));
        EXPECT_EQ(play_->GetItemIconQueue(), std::vector<ItemCode>{ITEM_PHYFREE});
        frames(1);
        EXPECT_TRUE(Icon(4)->isVisible());
        EXPECT_TRUE(play_->GetPlayEffects()->GetSparkleSprite(1)->isVisible());  // the buzz
        // The next one comes 260 updates later (130 with the item).
        int gap = 0;
        while (Queued(ITEM_PHYFREE) == 0 && gap < 400) {
            frames(1);
            ++gap;
        }
        EXPECT_NEAR(gap, item ? 130 : 260, 1);

        EndEarlyProtection();
        DrainIcons();
        gap = 0;
        while (Queued(ITEM_PHYFREE) == 0 && gap < 600) {
            frames(1);
            ++gap;
        }
        if (item)
            EXPECT_LE(gap, 260);
        else
            EXPECT_EQ(gap, 600);  // none after the protection without the item
        EXPECT_EQ(Dump("play.items.physicsFree").asBool(), item);
    }
}

TEST_F(ItemsTest, TheTimeItemMakesTheClockTwoMinutesAtGo) {
    Equip({ITEM_TIME30});
    StartScreen();
    EXPECT_EQ(Dump("play.labels.time").asString(), "01:30.00");
    ASSERT_TRUE(RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_GO; }, 600));
    EXPECT_EQ(Dump("play.labels.time").asString(), "01:30.00");
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 60));
    EXPECT_EQ(Dump("play.labels.time").asString(), "02:00.00");
    EXPECT_EQ(Clock().GetTimeLimitMs(), 120000);
    EXPECT_EQ(Queued(ITEM_TIME30), 1);
    frames(1);
    EXPECT_EQ(Dump("play.labels.time").asString().substr(0, 5), "01:59");
    EXPECT_TRUE(Icon(7)->isVisible());
}

TEST_F(ItemsTest, TheDoubleUpItemLastsTheFirstMinute) {
    Equip({ITEM_DOUBLEUP});
    StartPlaying();
    EXPECT_TRUE(Flags().doubleUp);
    EXPECT_EQ(Queued(ITEM_DOUBLEUP), 1);
    frames(2);
    engine::Sprite* icon = Icon(8);
    EXPECT_TRUE(icon->isVisible());
    SkipPlayTime(50000);
    EXPECT_TRUE(Flags().doubleUp);
    SkipPlayTime(10000);
    EXPECT_FALSE(Flags().doubleUp);
    EXPECT_FALSE(Dump("play.items.doubleUp").asBool());
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
}

TEST_F(ItemsTest, EquippedItemsSetTheFlagsOfTheGame) {
    Equip({ITEM_ASHIELD, ITEM_ECOMBO, ITEM_ARRPLUS, ITEM_HAPPYBOOSTER});
    MyInformation* info = MyInformation::Instance();
    long long shields = info->GetUseItem_Shield(), times = info->GetUseItem_Time();
    StartScreen();
    frames(1);
    // Each equipped item counts as used once per game.
    EXPECT_EQ(info->GetUseItem_Shield(), shields + 1);
    EXPECT_EQ(info->GetUseItem_Time(), times);
    EXPECT_TRUE(Dump("play.items.attackShield").asBool());
    EXPECT_FALSE(Dump("play.items.doubleEffect").asBool());
    EXPECT_FALSE(Dump("play.items.physicsFree").asBool());
    EXPECT_TRUE(Dump("play.items.happyBoost").asBool());
    EXPECT_FALSE(Dump("play.items.doubleUp").asBool());
    EXPECT_TRUE(Dump("play.items.arrayPlus").asBool());
    EXPECT_DOUBLE_EQ(Dump("play.items.comboDuration").asDouble(), 5.0);
    EXPECT_EQ(Dump("play.earlyProtection").size(), 3u);
    EXPECT_TRUE(Dump("play.earlyProtection.1").asBool());
    EXPECT_FALSE(Dump("play.cakeRunning").asBool());
    EXPECT_DOUBLE_EQ(Dump("play.comboTimeLeft").asDouble(), 0.0);

    // The happy boost flashes on the side a block was thrown to, at once.
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 600));
    Block* block = Tower().back();
    play_->SendBlockToEnemy(block);  // never dragged: thrown to the right
    EXPECT_TRUE(Icon(5, 2)->isVisible());
    EXPECT_FALSE(Icon(5, 1)->isVisible());
}

TEST_F(ItemsTest, TheComboCounterShowsUntilTheComboWindowCloses) {
    Equip({ITEM_ECOMBO});
    StartPlaying();
    EndEarlyProtection();
    DrainIcons();
    engine::LabelBMFont* counter = play_->GetPlayEffects()->GetComboLabel();
    Access::ComboCount(play_) = 2;
    Clock().OpenComboWindow(Utility::GetTickCount());
    play_->ShowComboEffect(2, engine::Vec2());
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->getString(), "2C");
    EXPECT_EQ(Queued(ITEM_ECOMBO), 1);  // the extended combo's icon at every combo
    // The window lasts 5 s with the item; then the counter fades out.
    frames(290);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_GT(Dump("play.comboTimeLeft").asDouble(), 0);
    frames(30);
    EXPECT_EQ(play_->GetComboCount(), 0);
    EXPECT_FALSE(counter->isVisible());
}

TEST_F(ItemsTest, AnAnimalLeavingFlashesItsCutIn) {
    StartPlaying();
    PlayEffects* effects = play_->GetPlayEffects();
    int left = Enemies()->GetEnemyColor(ENEMY_LEFT), right = Enemies()->GetEnemyColor(ENEMY_RIGHT);
    Enemies()->AddHealthPoint(ENEMY_LEFT, 100 - Enemies()->GetHealthPoint(ENEMY_LEFT));
    engine::Sprite* happy = effects->GetCutinSprite(left, false);
    EXPECT_TRUE(happy->isVisible());
    EXPECT_TRUE(happy->isFlipX());  // the left animal's cut-in faces the tower
    EXPECT_FALSE(effects->GetCutinSprite(left, true)->isVisible());
    Enemies()->AddHealthPoint(ENEMY_RIGHT, -Enemies()->GetHealthPoint(ENEMY_RIGHT));
    engine::Sprite* angry = effects->GetCutinSprite(right, true);
    EXPECT_TRUE(angry->isVisible());
    EXPECT_FALSE(angry->isFlipX());
    frames(28);  // both are gone as the animals are replaced
    EXPECT_FALSE(happy->isVisible());
    EXPECT_FALSE(angry->isVisible());
}

TEST_F(ItemsTest, QuestNoticesAndRewardsShowBehindTheTower) {
    StartPlaying();
    PlayEffectsBack* back = play_->GetPlayEffectsBack();
    play_->ShowQuestNoti("第一个任务");
    play_->ShowQuestNoti("第二个任务");
    EXPECT_EQ(play_->GetQuestNoticeQueue().size(), 2u);
    frames(1);
    EXPECT_TRUE(back->GetQuestPicture()->isVisible());
    EXPECT_EQ(back->GetQuestLabel()->getString(), "第一个任务");
    frames(39);
    EXPECT_EQ(back->GetQuestLabel()->getString(), "第一个任务");
    frames(1);
    EXPECT_EQ(back->GetQuestLabel()->getString(), "第二个任务");
    EXPECT_TRUE(play_->GetQuestNoticeQueue().empty());

    // The 30th animal change's reward: 30 coins for the game and the player, and its notice.
    long long coins = Data()->GetCoin();
    Access::ChangeCount(play_) = 29;
    play_->ChangeEnemy(nullptr, const_cast<char*>("left"));
    EXPECT_EQ(play_->GetCoin(), 30);
    EXPECT_EQ(Data()->GetCoin(), coins + 30);
    EXPECT_TRUE(back->GetRewardPicture()->isVisible());
    EXPECT_EQ(back->GetRewardLabel()->getString(), "30");
    // A reward without its notice only counts.
    frames(150);
    play_->ShowRewardAnimation(false, 25);
    EXPECT_EQ(play_->GetCoin(), 55);
    EXPECT_FALSE(back->GetRewardPicture()->isVisible());
}

TEST_F(ItemsTest, TheTimeOutRaisesTheVolcano) {
    StartPlaying();
    LayoutAnimationObject* volcano = play_->GetVolcano();
    ASSERT_NE(volcano, nullptr);
    EXPECT_FALSE(volcano->isVisible());
    EXPECT_EQ(volcano->getZOrder(), 102);
    EXPECT_FLOAT_EQ(volcano->getPositionX(), kWidth / 2);
    EXPECT_FLOAT_EQ(volcano->getPositionY(), kHeight / 2);
    FeedUpgrade(1);  // a buff's gauge is showing
    Data()->SetTopaz(0);
    LeaveTimeMs(0);
    frames(2);
    EXPECT_TRUE(volcano->isVisible());
    EXPECT_EQ(volcano->GetAnimationManager()->getRunningTimelineName(), "volcano");
    EXPECT_FALSE(Access::IsUpdatePlayScheduled(play_));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(play_->GetBuffGauge(i)->isVisible());
    EXPECT_FALSE(play_->GetBuffFrame()->isVisible());
    std::vector<std::string> effects = Calls("playEffect");
    EXPECT_NE(std::find_if(effects.begin(), effects.end(),
                           [](const std::string& e) {
                               return e.find("Play_volcano.mp3") != std::string::npos;
                           }),
              effects.end());
    // The game ends a second later; the next game hides the volcano.
    ASSERT_TRUE(RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_ENDED; }, 70));
    EXPECT_TRUE(volcano->isVisible());
}

}  // namespace
}  // namespace play_test
