#pragma once

#include <string>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Platform/WebService.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/ui/TableView.h"

namespace engine {
class HttpClient;
class HttpResponse;
class LabelTTF;
class Layer;
}  // namespace engine

/// The leaderboard, a sub-screen of the main menu: the first page of the all-time leaderboard
/// in a scrolling table, the player's own line above it, and a play button that leads to the
/// equip screen. Viewing it reports quest 9 and raises the local best score to the server's
/// (at most to the statistics' cap).
///
/// Layout "ccb/Scenes/Leaderboard.ccbi" (loader "LeaderboardLayer"): "listLeaderboard" (the
/// table's parent), "layermsg" (a layer, hidden when the layout offers any other member) and the
/// selector "onMenuItemPlayClicked" (button "leaderboardPlay"). The table (518 x 500 at
/// (95, 190)) is named "leaderboardTable"; the notices "offlineLabel" and "connectingLabel"; the
/// player's line "myNickname", "myScore" and "myRank".
///
/// The entries belong to the platform's `Leaderboard` but live as long as the screen that asked
/// for them (`OnlineLists`): an answer that reaches a screen whose list it no longer is (one
/// closed before its answer came, while another has opened) is dropped.
class LeaderboardLayer : public GameLayer,
                         public LayoutScreen<LeaderboardLayer>,
                         public engine::LayoutSelectorResolver,
                         public engine::LayoutMemberAssigner,
                         public engine::TableViewDataSource,
                         public engine::TableViewDelegate {
public:
    static constexpr const char* kClassName = "LeaderboardLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Leaderboard.ccbi";
    /// The table: its view (points) and where it stands in "listLeaderboard".
    static constexpr float kTableWidth = 518, kTableHeight = 500;
    static constexpr float kTableX = 95, kTableY = 190;
    /// One row (points).
    static constexpr float kCellWidth = 518, kCellHeight = 125;
    /// The quest viewing one's rank reports, with the value 1.
    static constexpr int kRankQuest = 9;

    using LayoutScreen<LeaderboardLayer>::create;
    ~LeaderboardLayer() override;

    /// Clears the main menu's current sub-screen and removes this screen.
    void Close() override;
    /// The equip screen in this screen's place on the main menu (the home button enabled).
    void PushEquip();
    /// Builds the table of the entries loaded, then the player's line.
    void SetLeaderboardList();
    /// The player's line (rank and score from the platform's `Score`), the local best raised to
    /// the server's, and quest 9 reported.
    void SetMyRanking();
    void WebServiceCallback(engine::HttpClient* client, engine::HttpResponse* response);

    engine::TableView* GetTableView() const { return tableView_.get(); }
    engine::LabelTTF* GetConnectingLabel() const { return connectingLabel_; }

    // ---- the table ------------------------------------------------------------------------------
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // ---- layout and stage ----------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    LeaderboardLayer();

private:
    friend class LayoutScreen<LeaderboardLayer>;

    void onMenuItemPlayClicked(engine::Ref* sender);
    /// Asks for the player's entry and the first page.
    void RequestScores();
    void RemoveConnectingLabel();
    /// Removes the screen from its parent; it stays alive to the end of the frame.
    void RemoveSelf();
    /// True while the platform's list is this screen's.
    bool OwnsList() const;

    engine::RefPtr<engine::Node> listLeaderboard_;
    engine::RefPtr<engine::Layer> layermsg_;
    engine::LabelTTF* connectingLabel_ = nullptr;  // a child while a request is pending
    engine::RefPtr<engine::TableView> tableView_;
    bool myRankingShown_ = false;
    WebService webService_;
    std::string baseUrl_;
};

/// Makes leaderboards for the layout reader (registered as "LeaderboardLayer").
using LeaderboardLayerLoader = LayoutScreenLoader<LeaderboardLayer>;
