/*
 * Runs the mailbox from opening to credit. Entering the stage takes the shared message list and
 * asks the server for it; the answer fills the list and then the table, whose cells are built and
 * refilled on demand. A receive press only records the gift in `pending_` and asks for its
 * deletion; the credit waits for that answer. Rows are the key throughout: `received_` remembers
 * the credited ones, and list ownership is checked before a row is used to read a message.
 */
#include "Scenes/MessageBox/MessageBoxLayer.h"

#include "Framework/GameManager.h"
#include "Framework/OnlineLists.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/ListTable.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/UI/ScreenNotice.h"
#include "Platform/GamePlatform.h"
#include "Platform/Message.h"
#include "Platform/MessageBox.h"
#include "Platform/Network.h"
#include "Scenes/MessageBox/GiftCredit.h"
#include "Scenes/MessageBox/MessageBoxTableViewCell.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace {

// Out of 255: the black backdrop covers about 78 %.
constexpr int kBackdropOpacity = 200;
// The hint's place and look.
constexpr float kAutoDeleteX = 150, kAutoDeleteY = 833, kAutoDeleteFontSize = 20;
const engine::Color3B kAutoDeleteColor{164, 114, 81};
// Above the layout: the backdrop is under it, the notices over it.
constexpr int kBackdropZOrder = -1;
constexpr int kOverlayZOrder = 10;

// The messages behind this pointer are shared by all mailboxes, so check `OwnsList` before reading
// them by row.
GamePlatforms::MessageBox* Mailbox() {
    return GameManager::Instance()->GetGamePlatform()->GetMessageBox();
}

}  // namespace

MessageBoxLayer::MessageBoxLayer() = default;

// The table's parent may still hold a reference to it, so its data source and delegate are cleared
// here; otherwise a table outliving this object would call into freed memory.
MessageBoxLayer::~MessageBoxLayer() {
    RestoreDisable();
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    OnlineLists::Release(OnlineLists::kMailboxMessages, this);
}

// When this is false the list must be treated as empty: its rows may be another mailbox's
// messages, and a row number kept here would point at the wrong gift.
bool MessageBoxLayer::OwnsList() const {
    return OnlineLists::Owns(OnlineLists::kMailboxMessages, this);
}

void MessageBoxLayer::onEnter() {
    PopUp::onEnter();  // the screens below are locked before the layout adds this one's buttons
    // Returning here also avoids a second request, and keeps `received_` matched to the rows it
    // was filled from.
    if (IsLayoutLoaded()) return;  // back on the stage: it keeps what it shows
    AddLayout();
    // Ownership is taken before the request goes out, because the answer is dropped when
    // `OwnsList` is false.
    OnlineLists::Take(OnlineLists::kMailboxMessages, this);  // each opening starts empty
    if (!Network::IsNetworkConnection()) {
        AddNotice(ScreenNotice::kOfflineText, "offlineLabel");
        return;
    }
    connectingLabel_ = ScreenNotice::Create(ScreenNotice::kConnectingText, "connectingLabel");
    addChild(connectingLabel_, kOverlayZOrder);
    Mailbox()->LoadMessages(this, WebService::Handler(&MessageBoxLayer::WebServiceCallback));
}

// `LoadLayout` is what fills `listMessageBox_`, through `onAssignMemberVariable`, so this has to
// run before the table is added.
void MessageBoxLayer::AddLayout() {
    auto* backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, kBackdropOpacity));
    backdrop->setName("messageBoxBackdrop");
    addChild(backdrop, kBackdropZOrder);
    LoadLayout(this);
    engine::LabelTTF* hint =
        engine::LabelTTF::create(kAutoDeleteText, "Helvetica", kAutoDeleteFontSize);
    hint->setAnchorPoint(engine::Vec2(0, 0));
    hint->setPosition(kAutoDeleteX, kAutoDeleteY);
    hint->setColor(kAutoDeleteColor);
    hint->setName("autoDeleteLabel");
    addChild(hint, kOverlayZOrder);
}

// The connecting notice goes even when no answer has come yet, so a mailbox that returns to the
// stage does not show it again.
void MessageBoxLayer::onExit() {
    RemoveConnectingLabel();
    Remove();
    PopUp::onExit();
}

void MessageBoxLayer::Remove() {
    RestoreDisable();
}

void MessageBoxLayer::AddNotice(const char* text, const char* name) {
    addChild(ScreenNotice::Create(text, name), kOverlayZOrder);
}

// Both leaving the stage and an answer end up here; clearing the pointer makes the second call do
// nothing.
void MessageBoxLayer::RemoveConnectingLabel() {
    if (connectingLabel_ == nullptr) return;
    connectingLabel_->removeFromParentAndCleanup(true);
    connectingLabel_ = nullptr;
}

// Serves both requests, telling their answers apart by tag. A list that arrives after ownership is
// lost is not read, but a confirmed delete is credited without asking who owns the list, since
// `pending_` holds all that is needed.
void MessageBoxLayer::WebServiceCallback(engine::HttpClient* /*client*/,
                                         engine::HttpResponse* response) {
    WebService::Answer answer;
    if (!WebService::ReadAnswer(response, &answer)) return;  // nothing credited, nothing shown
    if (answer.tag == "getMessages") {
        engine::log("------------- getMessages responseData : %s", answer.body.c_str());
        if (OwnsList()) {
            Mailbox()->ReadMessages(answer.body);
            SetMessageBoxList();
        } else {
            engine::log(
                "MessageBoxLayer: a mailbox closed before its answer came; the messages "
                "are dropped");
        }
    } else if (answer.tag == "deleteMessage") {
        if (pending_.active) Received();
    } else {
        return;
    }
    RemoveConnectingLabel();
    engine::log("------------------ messageboxlayer webservicecallback end");
}

// The pending press is copied and cleared first, so the next press is accepted whichever way this
// returns, and a repeated answer finds nothing to credit. The copy also keeps the button alive. If
// row 2 was pressed and its cell has since been reused for row 7, `RowOf` gives 7 and the button
// is left enabled for row 7.
void MessageBoxLayer::Received() {
    PendingReceive done = pending_;
    pending_ = PendingReceive();
    engine::log("-------------- deleteMessage Index : %u", done.row);
    // The button, unless its cell shows another row by now (that row's cell is refreshed below).
    if (done.button && MessageBoxTableViewCell::RowOf(done.button.get()) == done.row)
        done.button->setEnabled(false);
    // `insert` reports false for a row already in the set. The row has to go in before the cell is
    // updated below, because `tableCellAtIndex` reads this set to decide whether the button is
    // enabled.
    if (!received_.insert(done.row).second) {
        engine::log(
            "MessageBoxLayer: the gift of row %u was received already; nothing more is "
            "credited",
            done.row);
        return;
    }
    GiftCredit::Credit(done.sku, done.count);
    if (tableView_) tableView_->updateCellAtIndex(done.row);  // its button shows it received
    // The answer may come when the mailbox is off the stage; the gift is still credited, but no
    // box is opened.
    if (isRunning()) ShowReceivedMsgBox();
}

// An empty list gets the notice and no table, so `tableView_` can stay null for the whole visit. A
// table that exists already is reloaded, not added twice.
void MessageBoxLayer::SetMessageBoxList() {
    const size_t count = OwnsList() ? Mailbox()->GetMessages().size() : 0;
    engine::log("--------- messagebox size : %zu", count);
    if (count == 0) {
        AddNotice(kNoGiftText, "noGiftLabel");
        return;
    }
    if (tableView_) {
        tableView_->reloadData();
        return;
    }
    // A layout without "listMessageBox" still gets its table, placed on the mailbox itself.
    engine::Node* parent =
        listMessageBox_ ? listMessageBox_.get() : static_cast<engine::Node*>(this);
    tableView_ = ListTable::Add(parent, this, this, engine::Size(kTableWidth, kTableHeight),
                                engine::Vec2(kTableX, kTableY), "messageBoxTable");
}

// Passing `this` brings the press on OK back to `OnMsgBoxCallback`, which destroys the box.
void MessageBoxLayer::ShowReceivedMsgBox() {
    MsgBox* box = MsgBox::create();
    box->Init(MSGBOX_OK, kReceivedText, MSGBOX_TITLE_SUCCESS, this, false, nullptr);
}

// The exit box is left to the base class; any other box here only informs, so whichever button was
// pressed just closes it.
void MessageBoxLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    if (IsExitMsgBox(box)) {
        GameLayer::OnMsgBoxCallback(box, button);
        return;
    }
    box->Destroy();
}

engine::Size MessageBoxLayer::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned MessageBoxLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return OwnsList() ? static_cast<unsigned>(Mailbox()->GetMessages().size()) : 0;
}

// `dequeueCell` gives null when no cell is free for reuse; only then is one built. Its callback
// holds a plain pointer to this mailbox. Row and texts come from `Refresh` alone, so a reused cell
// keeps its button and callback but changes the gift it stands for.
engine::TableViewCell* MessageBoxLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<MessageBoxTableViewCell*>(table->dequeueCell());
    const bool reused = cell != nullptr;
    if (!reused)
        cell = MessageBoxTableViewCell::create(
            [this](engine::Ref* sender) { onMenuItemReceiveClicked(sender); });
    const auto& messages = Mailbox()->GetMessages();
    // Without this test a lost or shortened list would be indexed out of range; the cell is
    // returned with its contents as they were.
    if (!OwnsList() || idx >= messages.size()) return cell;
    const GamePlatforms::Message& message = *messages[idx];
    if (reused) engine::log("--------------- time_t date %lld", message.GetDateCreated() / 1000);
    cell->Refresh(idx, message, received_.count(idx) > 0);
    return cell;
}

void MessageBoxLayer::tableCellTouched(engine::TableView* /*table*/,
                                       engine::TableViewCell* /*cell*/) {}
void MessageBoxLayer::scrollViewDidScroll(engine::ScrollView* /*view*/) {}
void MessageBoxLayer::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

// Nothing is credited here. The row is read from the button, which its cell renumbers on reuse,
// and a row in `received_` is refused because nothing here takes a received gift out of the list.
void MessageBoxLayer::onMenuItemReceiveClicked(engine::Ref* sender) {
    if (pending_.active) return;  // one receive at a time
    auto* button = dynamic_cast<engine::MenuItem*>(sender);
    const auto& messages = Mailbox()->GetMessages();
    if (button == nullptr || !OwnsList()) return;
    const unsigned row = MessageBoxTableViewCell::RowOf(button);
    if (row >= messages.size() || received_.count(row) > 0) return;
    const GamePlatforms::Message& message = *messages[row];
    // The gift is copied by value, so the credit does not depend on the list still holding it.
    // This is filled in before the request, as the answer counts only while `active` is set.
    pending_.active = true;
    pending_.row = row;
    pending_.id = message.GetMessageId();
    pending_.sku = message.GetSku();
    pending_.count = message.GetItemCount();
    pending_.button = button;
    Mailbox()->DeleteMessage(pending_.id, this,
                             WebService::Handler(&MessageBoxLayer::WebServiceCallback));
}

void MessageBoxLayer::onMenuItemCloseClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    ClosePopUp();
}

// Only the close button comes from the layout; the receive buttons get their callback in
// `tableCellAtIndex`.
engine::MenuCallback MessageBoxLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                                const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemCloseClicked", &MessageBoxLayer::onMenuItemCloseClicked}});
}

bool MessageBoxLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                             engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "listMessageBox", engine::Node*, listMessageBox_);
    return false;
}
