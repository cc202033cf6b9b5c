// The result pop-up after a game: the score breakdown, the quest count, the tip, and the way out
// through the level-up and new-record pop-ups; leaving for the main menu uses the items up.
#include "Data/Inventory.h"
#include "Data/Item.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestManager.h"
#include "Framework/GameStates.h"
#include "Framework/Utility.h"
#include "Scenes/Result/LevelUpLayer.h"
#include "Scenes/Result/NewRecordLayer.h"
#include "Scenes/Result/ResultLayer.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

// Plays a game through to its end with a chosen score and checks what the result pop-up shows and
// where its buttons lead. A test first sets up the items, experience or best score, then calls
// FinishGame, which returns the pop-up at rest, and then goes on with Press and ChildOf. The
// set-up has to come first, because the labels and the choice of follow-up pop-ups are settled
// from it when the game ends. The singletons and the play_ layer are the shared state, and play_
// must not be used once the main menu has replaced the play screen.
class ResultTest : public PlayTest {
protected:
    // Searches from the running scene, so pop-ups count only while they hang in that scene's tree.
    engine::Node* Named(const std::string& name) {
        return Director()->getRunningScene()->findNodeByName(name);
    }
    GameState* State() { return GameManager::Instance()->GetGameState(); }
    Inventory* Items() { return GameManager::Instance()->GetItemInventory(); }

    void Equip(std::initializer_list<ItemCode> codes) {
        for (ItemCode code : codes) {
            Item item;
            item.SetCode(code);
            Items()->AddItem(&item);
        }
    }

    /// Plays until "go", ends the game with `score` points and `coins` coins won, and waits for
    /// the result pop-up to stand in the middle of the window.
    ResultLayer* FinishGame(long long score, int coins = 0) {
        StartPlaying();
        // Score and coins are written straight into the play layer, after the start and directly
        // before EndPlay, so no frame runs in between that could change them.
        Access::GameScore(play_) = score;
        Access::CoinCount(play_) = coins;
        play_->EndPlay();
        // The null check comes first because the pop-up does not exist at once. Position and
        // action count are tested together, so a pop-up still sliding is not taken as ready. On a
        // timeout the result may still be null, which is why callers assert on it.
        EXPECT_TRUE(RunUntil(
            [&] {
                return play_->GetResultLayer() != nullptr &&
                       play_->GetResultLayer()->getPosition() == engine::Vec2(0, 0) &&
                       play_->GetResultLayer()->getNumberOfRunningActions() == 0;
            },
            300));
        EXPECT_EQ(State(), GameOverState::Instance());
        return play_->GetResultLayer();
    }

    /// Presses a button on screen (it must be visible and enabled) and runs `after` frames.
    void Press(const char* name, int after = 2) {
        // The cast gives null both for a missing node and for one that is not a menu item. A
        // failed ASSERT ends only this helper, so the calling test goes on.
        auto* item = dynamic_cast<engine::MenuItem*>(Named(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        TapNode(item);
        frames(after);
    }

    // Looks at direct children only and returns the first of the wanted type; the tests read null
    // as "this pop-up is not open".
    template <class Popup>
    Popup* ChildOf(ResultLayer* result) {
        for (engine::Node* child : result->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
        return nullptr;
    }
};

TEST_F(ResultTest, TheResultShowsTheScoreBreakdownCoinsAndExperience) {
    // The shield alone gives 5 % in the level-up test; the two items together give the 10 %
    // checked below.
    Equip({ITEM_ASHIELD, ITEM_HAPPYBOOSTER});
    ResultLayer* result = FinishGame(123456, 1234);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getLocalZOrder(), 105);
    EXPECT_EQ(play_->getChildByTag(102)->getLocalZOrder(), 102);  // the dark layer
    // Item bonus 10 % = 12345.6, level bonus 0.5 % = 617.28, total 136418.88 rounded down.
    EXPECT_EQ(result->GetGameScoreLabel()->getString(), "123,456");
    EXPECT_EQ(result->GetItemBonusLabel()->getString(), "12,345(10%)");
    EXPECT_EQ(result->GetLevelBonusLabel()->getString(), "617(0.5%)");
    // Each part is cut to a whole number by itself. The lost fractions, 0.6 and 0.28, stay below 1
    // together, so the parts shown still add up: 123456 + 12345 + 617 = 136418.
    EXPECT_EQ(result->GetTotalScoreLabel()->getString(), "136,418");
    EXPECT_EQ(result->GetHighScoreLabel()->getString(), "136,418");
    EXPECT_EQ(result->GetCoinLabel()->getString(), "1,234");
    EXPECT_EQ(result->GetExpLabel()->getString(), "150");
    // Which tip appears is left open, so any of the three passes.
    const std::string tip = result->GetTipsLabel()->getString();
    EXPECT_TRUE(tip == ResultLayer::GetTip(0) || tip == ResultLayer::GetTip(1) ||
                tip == ResultLayer::GetTip(2))
        << tip;
    // The state dump shows the pop-up and its labels' texts.
    EXPECT_EQ(Dump("play.popup.top").asString(), "ResultLayer");
    EXPECT_EQ(Dump("play.popup.stack.0.labels.totalScoreLabel").asString(), "136,418");
    EXPECT_EQ(Dump("play.popup.stack.0.labels.itemBonusLabel").asString(), "12,345(10%)");
    // Every running action is held while the result is up.
    EXPECT_FALSE(Access::IsUpdatePlayScheduled(play_));
    EXPECT_EQ(play_->GetPauseTickCount(), Utility::GetTickCount());
}

TEST_F(ResultTest, TheTipsAreTheThreeTextsInTheirOrder) {
    EXPECT_STREQ(ResultLayer::GetTip(0), "Tips:喂食高级甜品可获得大量积分");
    EXPECT_STREQ(ResultLayer::GetTip(1), "Tips:购买道具进行游戏对提高分数有很大帮助");
    EXPECT_STREQ(ResultLayer::GetTip(2), "Tips:使用时间+30可额外获得时间增加效果");
    EXPECT_STREQ(ResultLayer::GetTip(3), "");
}

TEST_F(ResultTest, TheQuestCountShowsOnlyWhenAQuestWasCompletedInTheGame) {
    struct Case {
        int completed;
        bool shown;
        const char* text;
    };
    StartPlaying();
    // With no quest completed the label is hidden and keeps its unfilled format, so the first case
    // expects the raw %d.
    for (Case c : {Case{0, false, "本局完成了%d个任务"}, Case{2, true, "本局完成了2个任务"}}) {
        SCOPED_TRACE(c.completed);
        // Clears what the case before it counted; the count must stand before the pop-up is
        // created.
        QuestManager::Instance()->InitQuestCount();
        for (int i = 0; i < c.completed; ++i)
            QuestManager::Instance()->AddNewQuestCount();
        ResultLayer* result = ResultLayer::create();
        play_->addChild(result);
        EXPECT_EQ(result->GetQuestCount()->isVisible(), c.shown);
        EXPECT_EQ(result->GetQuestCntBg()->isVisible(), c.shown);
        EXPECT_EQ(result->GetQuestCount()->getString(), c.text);
        result->removeFromParent();
    }
}

TEST_F(ResultTest, TheQuestCountsFormatIsFilledWithoutPrintf) {
    struct Case {
        const char* format;
        const char* text;
    };
    // Only the first %d takes the number and %% becomes one percent sign; everything else is
    // copied as it is. So "100%% %d %d" with 3 gives "100% 3 %d", and %s or %n never reads an
    // argument.
    for (Case c : {Case{"本局完成了%d个任务", "本局完成了3个任务"}, Case{"%d", "3"},
                   Case{"%s and %n %d", "%s and %n 3"}, Case{"100%% %d %d", "100% 3 %d"},
                   Case{"no count", "no count"}, Case{"ends with %", "ends with %"}}) {
        EXPECT_EQ(ResultLayer::FormatCount(c.format, 3), c.text) << c.format;
    }
}

TEST_F(ResultTest, ALevelUpAndARecordShowLevelUpThenNewRecordThenTheMainMenu) {
    Equip({ITEM_ASHIELD});
    PlayerDataManager::Instance()->SetPlayerExp(300);  // a game's 100 reach level 2 (400)
    ResultLayer* result = FinishGame(5000);
    ASSERT_NE(result, nullptr);
    // Both must hold for the full chain: without a level-up the button opens the record pop-up
    // directly, and without either it leaves at once, as the next two tests show.
    ASSERT_TRUE(PlayerDataManager::Instance()->IsLevelUp());
    ASSERT_TRUE(play_->IsBestScore());

    Press("resultMainMenu");
    LevelUpLayer* levelUp = ChildOf<LevelUpLayer>(result);
    ASSERT_NE(levelUp, nullptr);
    // The pop-ups come one at a time; the record waits until the level-up is confirmed.
    EXPECT_EQ(ChildOf<NewRecordLayer>(result), nullptr);
    EXPECT_EQ(levelUp->GetLevelLabel()->getString(), "2");
    EXPECT_EQ(levelUp->GetLevelRateLabel()->getString(), "1.0%");
    EXPECT_EQ(levelUp->GetRewardLabel()->getString(), "120");
    EXPECT_EQ(Calls("playEffect").back(), "Audio/SFX/Play_levelup.mp3");
    // The result's own buttons are off under it.
    EXPECT_FALSE(static_cast<engine::MenuItem*>(Named("resultMainMenu"))->isEnabled());
    EXPECT_FALSE(static_cast<engine::MenuItem*>(Named("resultRestart"))->isEnabled());
    EXPECT_EQ(Dump("play.popup.top").asString(), "LevelUpLayer");
    // Index 0 of the stack is the result and index 1 the pop-up opened over it.
    EXPECT_EQ(Dump("play.popup.stack.1.labels.rewardLabel").asString(), "120");

    Press("levelUpConfirm");
    EXPECT_EQ(ChildOf<LevelUpLayer>(result), nullptr);
    // The score keeps the bonus of the level the game was played at: 5000 + 25 + 250 = 5275. The
    // 1.0 % of the new level would give 5300.
    NewRecordLayer* record = ChildOf<NewRecordLayer>(result);
    ASSERT_NE(record, nullptr);
    // 5000 with the level bonus of level 1 (0.5 %) and the item bonus (5 %).
    EXPECT_EQ(record->GetBestScoreLabel()->getString(), "5,275");
    EXPECT_EQ(Calls("playEffect").back(), "Audio/SFX/Play_newrecord.mp3");
    // The game stays in its over state until the last pop-up is confirmed.
    EXPECT_EQ(State(), GameOverState::Instance());

    Press("newRecordConfirm");
    EXPECT_EQ(State(), MainMenuState::Instance());
    // Read here because the play layer is gone after the frames below.
    EXPECT_FALSE(play_->IsOpenLeaderboard());
    // The main menu fades in over the play screen, which goes with its game.
    play_ = nullptr;
    frames(40);
    EXPECT_EQ(GameManager::Instance()->GetPlayLayer(), nullptr);
    EXPECT_NE(GameManager::Instance()->GetMainMenuLayer(), nullptr);
    EXPECT_EQ(Dump("play"), Json::Value());
    EXPECT_EQ(Items()->GetItem(0)->GetCode(), ITEM_NONE);  // used up
    EXPECT_FALSE(Dump("hub.mainMenu.rankingScheduled").asBool());
}

TEST_F(ResultTest, TheNewRecordsSecondButtonLeavesForTheLeaderboard) {
    ResultLayer* result = FinishGame(5000);
    ASSERT_NE(result, nullptr);
    // A level-up would put its own pop-up before the record and the steps below would not fit.
    ASSERT_FALSE(PlayerDataManager::Instance()->IsLevelUp());
    Press("resultMainMenu");
    ASSERT_NE(ChildOf<NewRecordLayer>(result), nullptr);
    // The tags tell the two buttons apart: 0 leaves the leaderboard flag off, as in the test
    // above, and 1 turns it on.
    EXPECT_EQ(static_cast<engine::MenuItem*>(Named("newRecordConfirm"))->getTag(), 0);
    EXPECT_EQ(static_cast<engine::MenuItem*>(Named("newRecordRanking"))->getTag(), 1);
    Press("newRecordRanking");
    EXPECT_EQ(State(), MainMenuState::Instance());
    EXPECT_TRUE(play_->IsOpenLeaderboard());
    // The main menu that arrives opens the leaderboard a second later.
    play_ = nullptr;
    frames(40);
    EXPECT_NE(GameManager::Instance()->GetMainMenuLayer(), nullptr);
    EXPECT_TRUE(Dump("hub.mainMenu.rankingScheduled").asBool());
    EXPECT_FALSE(Dump("hub.mainMenu.bottomMenuEnabled").asBool());
}

TEST_F(ResultTest, WithoutALevelUpOrARecordTheButtonLeavesAtOnce) {
    // Far above what 5000 points and their bonus can reach, so the game sets no record.
    MyInformation::Instance()->SetBestScore(1000000);
    ResultLayer* result = FinishGame(5000);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetHighScoreLabel()->getString(), "1,000,000");
    Press("resultMainMenu");
    EXPECT_EQ(ChildOf<LevelUpLayer>(result), nullptr);
    EXPECT_EQ(ChildOf<NewRecordLayer>(result), nullptr);
    EXPECT_EQ(State(), MainMenuState::Instance());
    EXPECT_FALSE(result->IsMenuEnabled());  // one choice: the pop-up slides away
}

}  // namespace
}  // namespace play_test
