// The next game on the same play screen, from the pause and from the result pop-up: what it
// starts from, what it keeps (the equipped items) and what of the game before is left (nothing).
#include "Data/Inventory.h"
#include "Data/Item.h"
#include "Data/QuestManager.h"
#include "Framework/GameStates.h"
#include "Scenes/Play/PauseLayer.h"
#include "Scenes/Result/ResultLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/MenuItem.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

class RestartTest : public PlayTest {
protected:
    engine::Node* Named(const std::string& name) {
        return Director()->getRunningScene()->findNodeByName(name);
    }
    GameState* State() { return GameManager::Instance()->GetGameState(); }
    Inventory* Items() { return GameManager::Instance()->GetItemInventory(); }

    void EquipTwo() {
        for (ItemCode code : {ITEM_ASHIELD, ITEM_ECOMBO}) {
            Item item;
            item.SetCode(code);
            Items()->AddItem(&item);
        }
    }
    std::vector<int> Slots() {
        std::vector<int> codes;
        for (int i = 0; i < Inventory::kSlotCount; ++i)
            codes.push_back(Items()->GetItem(i)->GetCode());
        return codes;
    }

    /// Opens the pause pop-up and waits for it to settle.
    void OpenPause() {
        TapNode(Named("pauseButton"));
        ASSERT_TRUE(RunUntil([&] { return Director()->isPaused(); }, 60));
    }
    /// Ends the game and waits for the result pop-up to settle.
    void OpenResult() {
        play_->EndPlay();
        ASSERT_TRUE(RunUntil(
            [&] {
                ResultLayer* result = play_->GetResultLayer();
                return result != nullptr && result->getPosition() == engine::Vec2(0, 0) &&
                       result->getNumberOfRunningActions() == 0;
            },
            300));
    }
    /// The screen's children of class T.
    template <class T>
    int CountChildren() {
        int n = 0;
        for (engine::Node* child : play_->getChildren())
            if (dynamic_cast<T*>(child) != nullptr) ++n;
        return n;
    }

    /// What must hold right after a restart, before the new game's first block falls.
    void ExpectAFreshGame() {
        EXPECT_EQ(State(), PlayState::Instance());
        EXPECT_EQ(play_->GetPlayState(), PlayLayer::PLAY_STATE_READY);
        EXPECT_EQ(Clock().GetPlayTimeMark(), 0u);
        EXPECT_EQ(Access::ComboTotal(play_), 0);
        EXPECT_EQ(Access::FullFeedCount(play_), 0);
        EXPECT_EQ(play_->GetComboCount(), 0);
        EXPECT_EQ(play_->GetGameScore(), 0);
        EXPECT_EQ(Clock().GetTimeLimitMs(), GameClock::kGameMs);
        EXPECT_FALSE(play_->IsBestScore());
        EXPECT_EQ(CountChildren<EnemyAnimationCache>(), 1);  // one pair of animals
        EXPECT_EQ(Dump("play.enemies.length").asInt(), 2);
        EXPECT_EQ(Pending().merges.size(), 0u);
        EXPECT_EQ(Pending().removals.size(), 0u);
        EXPECT_EQ(Pending().destructions.size(), 0u);
        EXPECT_EQ(Pending().insertions.size(), 0u);
        EXPECT_EQ(QuestManager::Instance()->GetNewQuestCount(), 0);
        EXPECT_FALSE(Pending().phaseBlockWanted);
        // The tower is the new game's first fill; no other block or body is left.
        EXPECT_EQ(Dump("play.blockNodes").asInt(), static_cast<int>(Tower().size()));
        EXPECT_EQ(Dump("play.bodies").asInt(), static_cast<int>(Tower().size()) + 3);
        // The chances are those of the first ten seconds: plain and damaged blocks only.
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(play_->GetCreateBlockProbability().type, BLOCK_COLOR);
    }

    /// Leaves the game a late one with a running combo, merges counted and animals fed.
    void MakeTheGameLate() {
        SkipPlayTime(45000);
        frames(70);  // the second mark takes the skipped time
        ASSERT_GE(Clock().GetPlayTimeMark(), 45000u);
        Access::ComboTotal(play_) = 7;
        Access::FullFeedCount(play_) = 3;
        Access::ComboCount(play_) = 2;
        Pending().phaseBlockWanted = true;  // earned by this game, not by the next
        QuestManager::Instance()->AddNewQuestCount();
    }
};

TEST_F(RestartTest, RestartFromThePauseStartsAFreshGameAndKeepsTheItems) {
    EquipTwo();
    StartPlaying();
    MakeTheGameLate();
    engine::RefPtr<Block> old(Tower()[5]);  // kept alive to see that it left the screen
    OpenPause();
    TapNode(Named("pauseRestart"));
    ExpectAFreshGame();
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->GetBody(), nullptr);
    EXPECT_EQ(Slots(), (std::vector<int>{ITEM_ASHIELD, ITEM_ECOMBO, ITEM_NONE, ITEM_NONE}));

    // The pop-up slides away over the new game, which then runs on to "go"; pause pressed
    // meanwhile is refused and leaves the new game as it was.
    ASSERT_NE(play_->GetPauseLayer(), nullptr);
    {
        engine::LogCapture log;
        TapNode(Named("pauseButton"));
        EXPECT_TRUE(log.contains("pause is refused"));
    }
    EXPECT_EQ(State(), PlayState::Instance());
    EXPECT_FALSE(play_->IsPauseShown());
    frames(30);
    EXPECT_EQ(play_->GetPauseLayer(), nullptr);
    EXPECT_EQ(play_->getChildByTag(102), nullptr);
    EXPECT_FALSE(Director()->isPaused());
    EXPECT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 600));
    OpenPause();  // and pause works again
    EXPECT_EQ(State(), PauseState::Instance());
}

TEST_F(RestartTest, RestartFromTheResultStartsAFreshGameAndLetsItRun) {
    EquipTwo();
    StartPlaying();
    MakeTheGameLate();
    OpenResult();
    const std::string before = Dump("play.popup.top").asString();
    TapNode(Named("resultRestart"));
    EXPECT_EQ(before, "ResultLayer");
    ExpectAFreshGame();
    EXPECT_EQ(Slots(), (std::vector<int>{ITEM_ASHIELD, ITEM_ECOMBO, ITEM_NONE, ITEM_NONE}));
    frames(30);
    EXPECT_EQ(play_->GetResultLayer(), nullptr);
    EXPECT_FALSE(play_->IsResultShown());
    EXPECT_TRUE(Dump("play.popup.top").isNull());
    // The actions the result held go on: the new game reaches "go" and its clock runs.
    ASSERT_TRUE(
        RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 600));
    const long long timeLeft = Clock().GetMsLeft();
    frames(60);
    EXPECT_LT(Clock().GetMsLeft(), timeLeft);
}

TEST_F(RestartTest, LeavingForTheMainMenuUsesTheItemsUpAndRestartKeepsThem) {
    struct Case {
        const char* name;
        bool fromPause;
        const char* button;
        bool itemsKept;
    };
    const Case cases[] = {
        {"pause, main menu", true, "pauseMainMenu", false},
        {"pause, restart", true, "pauseRestart", true},
        {"result, main menu", false, "resultMainMenu", false},
        {"result, restart", false, "resultRestart", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EquipTwo();
        StartPlaying();
        if (c.fromPause)
            OpenPause();
        else
            OpenResult();
        TapNode(Named(c.button));
        frames(30);
        const std::vector<int> kept{ITEM_ASHIELD, ITEM_ECOMBO, ITEM_NONE, ITEM_NONE};
        const std::vector<int> none(4, ITEM_NONE);
        EXPECT_EQ(Slots(), c.itemsKept ? kept : none);
        EXPECT_EQ(State(), c.itemsKept ? static_cast<GameState*>(PlayState::Instance())
                                       : static_cast<GameState*>(MainMenuState::Instance()));
        if (c.itemsKept) {
            EXPECT_EQ(play_->GetPauseLayer(), nullptr);
            EXPECT_EQ(play_->GetResultLayer(), nullptr);
        } else {
            // The main menu has replaced the play screen, which went with its game.
            EXPECT_EQ(GameManager::Instance()->GetPlayLayer(), nullptr);
            EXPECT_NE(GameManager::Instance()->GetMainMenuLayer(), nullptr);
            play_ = nullptr;
        }
        Director()->replaceScene(engine::Scene::create());
        frames(2);
        for (int i = 0; i < Inventory::kSlotCount; ++i)
            Items()->RemoveItem(i);
        Items()->SetItemCount(0);
    }
}

}  // namespace
}  // namespace play_test
