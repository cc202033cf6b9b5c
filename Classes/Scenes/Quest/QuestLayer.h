#pragma once

#include <string>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/ui/TableView.h"

class QuestMsgBox;

/// The quest screen, a child of the equip screen: the quests of the current quest level and of
/// every later one, each with its state (covered for a later level, open, succeeded with the
/// reward waiting, claimed), its progress and its detail, reward and skip buttons. The rules
/// behind the buttons are the quest records' (`QuestManager::ClaimReward`,
/// `QuestManager::PassQuestWithCoins`). While it is on stage the screens below it are locked.
///
/// Layout "ccb/Scenes/Quest.ccbi" (loader "QuestLayer"): the node "QuestList" that holds the
/// table, and the selector "onMenuItemCloseClicked" (its close button, "questClose"). The table
/// (518 x 672.1 at (105, 295)) is named "questTable"; its cells' buttons are named by row
/// (`QuestTableViewCell`). Message boxes: 16, the skip for coins (Yes skips); 5, a claim that
/// would pass the coin limit. The quest boxes (`QuestMsgBox`) and the quest-level-up pop-up
/// (`QuestLevelUpLayer`) open on it.
class QuestLayer : public PopUp<GameLayer>,
                   public LayoutScreen<QuestLayer>,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutMemberAssigner,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate {
public:
    static constexpr const char* kClassName = "QuestLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Quest.ccbi";
    /// The table: its view (points), where it stands in "QuestList", and its z-order there.
    static constexpr float kTableWidth = 518, kTableHeight = 672.1f;
    static constexpr float kTableX = 105, kTableY = 295;
    static constexpr int kTableZOrder = 12;
    /// One row (points).
    static constexpr float kCellWidth = 518, kCellHeight = 143;
    /// The message boxes' tags (the index of the text each shows).
    static constexpr int kPassBoxTag = 16;
    static constexpr int kCoinLimitBoxTag = 5;
    /// The coin shop's tag and z-order on this screen, and its coin tab.
    static constexpr int kShopTag = 101;
    static constexpr int kShopZOrder = 200;
    static constexpr int kCoinTab = 1;

    using LayoutScreen<QuestLayer>::create;
    ~QuestLayer() override;

    /// The quest shown in row `row` of the table: the current level's first quest plus `row`.
    static int QuestOfRow(unsigned row);
    /// The quest the last touched cell shows, or -1.
    int GetSelectedQuest() const { return selectQuest_; }
    engine::TableView* GetTableView() const { return tableView_.get(); }

    /// Builds the table in "QuestList" and loads it.
    void InitTableView();

    /// The answer to the skip box and the coin limit box (and the exit box, to the base).
    void OnMsgBoxCallback(MsgBox* box, int button) override;
    /// The answer of a quest box: 0 from the success box claims the selected quest's reward.
    void onQuestMsgBoxCallback(QuestMsgBox* box, int button);

    // ---- the table ------------------------------------------------------------------------------
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // ---- layout and stage ----------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    QuestLayer();

private:
    friend class LayoutScreen<QuestLayer>;

    /// A cell's detail, reward or skip button (by its tag); only right after a touch of its cell.
    void MenuItemClicked(engine::Ref* sender);
    void onMenuItemCloseClicked(engine::Ref* sender);
    /// The claim of the selected quest, after the success box.
    void ClaimSelected();
    /// The skip of the selected quest, after the skip box's Yes.
    void PassSelected();
    /// The shop on its coin tab, over this screen.
    void OpenCoinShop();
    /// Shows quest `quest`'s row again, when it is in view.
    void RefreshQuest(int quest);
    void ShowMessage(int tag, const std::string& text);

    engine::RefPtr<engine::Node> questList_;  // "QuestList", the table's parent
    engine::RefPtr<engine::TableView> tableView_;
    int selectQuest_ = -1;
    bool isTouchCell_ = false;  // a cell was touched and its button may act once
};

/// Makes quest screens for the layout reader (registered as "QuestLayer").
using QuestLayerLoader = LayoutScreenLoader<QuestLayer>;
