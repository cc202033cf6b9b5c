#pragma once

#include <set>
#include <string>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/ui/TableView.h"

namespace engine {
class HttpClient;
class HttpResponse;
class LabelTTF;
class MenuItem;
}  // namespace engine

/// The gift mailbox, a pop-up over the equip screen: the gifts the server holds for the player,
/// each with a receive button. Receiving deletes the gift on the server and, once the server has
/// confirmed that, credits it (`GiftCredit`: gems, coins or lives, written at once) and shows
/// "已收到礼物。". A gift is credited once: only the confirmed delete of the press that is
/// pending credits, and a row already received credits nothing again.
///
/// Layout "ccb/Scenes/MessageBox.ccbi" (loader "MessageBoxLayer"): "listMessageBox" (the table's
/// parent) and the selector "onMenuItemCloseClicked" (button "messageBoxClose"). The table
/// (518 x 606.3 at (97, 215)) is named "messageBoxTable", its receive buttons "receive<row>";
/// the notices "offlineLabel", "connectingLabel", "noGiftLabel"; the hint "autoDeleteLabel".
///
/// The messages belong to the platform's `MessageBox` but live as long as the mailbox that asked
/// for them (`OnlineLists`).
class MessageBoxLayer : public PopUp<GameLayer>,
                        public LayoutScreen<MessageBoxLayer>,
                        public engine::LayoutSelectorResolver,
                        public engine::LayoutMemberAssigner,
                        public engine::TableViewDataSource,
                        public engine::TableViewDelegate {
public:
    static constexpr const char* kClassName = "MessageBoxLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/MessageBox.ccbi";
    /// The table: its view (points) and where it stands in "listMessageBox".
    static constexpr float kTableWidth = 518, kTableHeight = 606.3f;
    static constexpr float kTableX = 97, kTableY = 215;
    /// One row (points).
    static constexpr float kCellWidth = 516, kCellHeight = 150;
    /// The text of the box a received gift shows, and of the notice of an empty mailbox.
    static constexpr const char* kReceivedText = "已收到礼物。";
    static constexpr const char* kNoGiftText = "未收到礼物。";
    static constexpr const char* kAutoDeleteText = "自动删除。";

    using LayoutScreen<MessageBoxLayer>::create;
    ~MessageBoxLayer() override;

    /// The backdrop, the layout and the hint under everything the screen adds.
    void AddLayout();
    /// Gives the screens below their buttons back.
    void Remove();
    /// The table of the messages loaded, or the empty mailbox's notice.
    void SetMessageBoxList();
    /// "已收到礼物。" with the success title, without a backdrop.
    void ShowReceivedMsgBox();
    void WebServiceCallback(engine::HttpClient* client, engine::HttpResponse* response);

    engine::TableView* GetTableView() const { return tableView_.get(); }
    /// True while a receive waits for the server's answer.
    bool IsReceivePending() const { return pending_.active; }

    void OnMsgBoxCallback(MsgBox* box, int button) override;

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
    MessageBoxLayer();

private:
    friend class LayoutScreen<MessageBoxLayer>;

    /// The receive press waiting for the server: what it will credit, taken when it was pressed
    /// (the row's cell may show another message by the time the answer comes).
    struct PendingReceive {
        bool active = false;
        unsigned row = 0;
        std::string id;
        std::string sku;
        long long count = 0;
        engine::RefPtr<engine::MenuItem> button;
    };

    void onMenuItemReceiveClicked(engine::Ref* sender);
    void onMenuItemCloseClicked(engine::Ref* sender);
    /// The confirmed delete of the pending gift: credited once, its button disabled.
    void Received();
    void RemoveConnectingLabel();
    void AddNotice(const char* text, const char* name);
    bool OwnsList() const;

    engine::RefPtr<engine::Node> listMessageBox_;
    engine::RefPtr<engine::TableView> tableView_;
    engine::LabelTTF* connectingLabel_ = nullptr;  // a child while the list loads
    PendingReceive pending_;
    std::set<unsigned> received_;  // the rows credited during this visit
};

/// Makes mailboxes for the layout reader (registered as "MessageBoxLayer").
using MessageBoxLayerLoader = LayoutScreenLoader<MessageBoxLayer>;
