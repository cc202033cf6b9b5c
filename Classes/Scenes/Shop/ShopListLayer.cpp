/*
 * Shows one tab of offers as a scrolling table and turns a press on a row's buy button into a
 * message box, then, on a Yes, into a purchase. tableCellTouched notes the row, onMenuItemClicked
 * copies it to selectedRow_ and picks the box from the limit and the gem balance, and
 * OnMsgBoxCallback looks the offer up again and hands it to Wallet. Drawing, asking and buying
 * share the tab in shopType_. A new tab is set with setShopType and then drawn with upDateUI, in
 * that order.
 */
#include "Scenes/Shop/ShopListLayer.h"

#include <cstdio>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/GameManager.h"
#include "Framework/MessageTexts.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/MsgBox.h"
#include "Scenes/Shop/ShopOffers.h"
#include "Scenes/Shop/ShopTableViewCell.h"
#include "Scenes/Shop/Wallet.h"
#include "engine/base/Log.h"

namespace {

// A shared text with its "%d" fields filled (the texts have one or two).
std::string Text(int index, int first, int second = 0) {
    // A filled text longer than 255 bytes is cut, not written past the buffer. A text with one
    // field leaves the second argument unused, which printf formatting permits.
    char text[256];
    std::snprintf(text, sizeof text, MessageTexts::Get(index), first, second);
    return text;
}

}  // namespace

ShopListLayer* ShopListLayer::create() {
    auto* list = new ShopListLayer;
    // The constructor has already registered the list with the game manager; when init fails, the
    // delete runs the destructor, which takes that registration back.
    if (!list->init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

ShopListLayer::ShopListLayer() {
    GameManager::Instance()->SetShopListLayer(this);
}

ShopListLayer::~ShopListLayer() {
    // The table calls back into this list as its data source and delegate, so both links are cut
    // in case the table outlives it. The pointer is still null when the base init failed.
    if (tableView_ != nullptr) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    // A newer list may have registered itself before this one dies; the comparison leaves that
    // registration alone.
    if (GameManager::HasInstance() && GameManager::Instance()->GetShopListLayer() == this)
        GameManager::Instance()->SetShopListLayer(nullptr);
}

bool ShopListLayer::init() {
    if (!GameLayer::init()) return false;
    tableView_ = engine::TableView::create(this, engine::Size(kTableWidth, kTableHeight));
    tableView_->setDirection(engine::ScrollViewDirection::Vertical);
    tableView_->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    tableView_->setAnchorPoint(engine::Vec2(0.5f, 0));
    tableView_->setPosition(kTableX, kTableY);
    tableView_->setDelegate(this);
    tableView_->setName("shopTable");
    addChild(tableView_);
    tableView_->reloadData();
    isCellTouched_ = false;
    touchedRow_ = -1;
    return true;
}

void ShopListLayer::setShopType(int tab) {
    if (!ShopOffers::IsTab(tab)) {
        engine::log("ShopListLayer: no tab %d; the coin tab shows", tab);
        tab = ShopOffers::kCoinTab;
    }
    // Only the number changes here; rows already drawn keep their old offers until upDateUI
    // reloads them.
    shopType_ = tab;
}

void ShopListLayer::upDateUI() {
    if (tableView_ != nullptr) tableView_->reloadData();
}

unsigned ShopListLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return ShopOffers::kRowCount;
}

engine::Size ShopListLayer::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

engine::TableViewCell* ShopListLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    const int row = static_cast<int>(idx);
    // A reused cell keeps its children and its buy callback, so only what depends on the tab and
    // row is renewed. Calling Fill on it would add a second set of children.
    if (auto* reused = dynamic_cast<ShopTableViewCell*>(table->dequeueCell())) {
        reused->Refresh(shopType_, row);
        return reused;
    }
    ShopTableViewCell* cell = ShopTableViewCell::create();
    cell->Fill(shopType_, row, [this](engine::Ref* sender) { onMenuItemClicked(sender); });
    return cell;
}

void ShopListLayer::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    isCellTouched_ = true;
    touchedRow_ = static_cast<int>(cell->getIdx());
}

void ShopListLayer::onMenuItemClicked(engine::Ref* /*sender*/) {
    if (!isCellTouched_) return;  // a buy button acts only on the row the finger tapped
    // Spends the tap: another press needs a new touch on a row before it can open a box.
    isCellTouched_ = false;
    SoundManager::PlayEffectClick();
    selectedRow_ = touchedRow_;
    const ShopOffer* offer = ShopOffers::Get(shopType_, selectedRow_);
    if (offer == nullptr) return;
    const long long gems = GameManager::Instance()->GetGameDataFile()->GetGameData()->GetTopaz();
    if (shopType_ == ShopOffers::kCoinTab) {
        // The limit is tested before the gems, so a player at the limit is not sent to get gems
        // first. With 99996149 coins held, the offer of 3850 lands exactly on 99999999 and passes;
        // with one coin more it is refused.
        if (Wallet::WouldPassCoinLimit(offer->amount)) {
            ShowMessageBox(MSGBOX_OK, MessageTexts::Get(kCoinLimitBox), kCoinLimitBox);
        } else if (gems < offer->price) {
            // With 20 gems held and a price of 50, the text asks for 30 more.
            ShowMessageBox(MSGBOX_YESNO, Text(kGemsShortBox, static_cast<int>(offer->price - gems)),
                           kGemsShortBox);
        } else {
            ShowMessageBox(MSGBOX_YESNO,
                           Text(kConfirmCoinBox, offer->price, static_cast<int>(offer->amount)),
                           kConfirmCoinBox);
        }
        return;
    }
    if (Wallet::WouldPassLifeLimit(static_cast<int>(offer->amount))) {
        ShowMessageBox(MSGBOX_OK, MessageTexts::Get(kLifeLimitBox), kLifeLimitBox);
    } else if (gems < offer->price) {
        ShowMessageBox(MSGBOX_YESNO, Text(kGemsShortBox, static_cast<int>(offer->price - gems)),
                       kGemsShortBox);
    } else {
        ShowMessageBox(MSGBOX_YESNO,
                       Text(kConfirmLifeBox, offer->price, static_cast<int>(offer->amount)),
                       kConfirmLifeBox);
    }
}

void ShopListLayer::ShowMessageBox(int type, const std::string& text, int tag) {
    MsgBox* box = MsgBox::create();
    box->SetTag(tag);
    box->Init(static_cast<MsgBoxType>(type), text.c_str(), "", this, true, nullptr);
}

void ShopListLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    if (GameLayer::IsExitMsgBox(box)) return GameLayer::OnMsgBoxCallback(box, button);
    // The tag is read before Destroy, after which the box must not be used.
    const int tag = box->GetTag();
    box->Destroy();
    if (button != MSGBOX_BUTTON_YES) return;
    // The offer comes from the tab and row current at the answer. The tests below pair the box's
    // tag with the tab, so a Yes to a coin box buys nothing if the life tab is set by then.
    const ShopOffer* offer = ShopOffers::Get(shopType_, selectedRow_);
    if (offer == nullptr) return;
    bool bought = false;
    if (tag == kConfirmCoinBox && shopType_ == ShopOffers::kCoinTab)
        bought = Wallet::BuyCoins(offer->price, offer->amount);
    else if (tag == kConfirmLifeBox && shopType_ == ShopOffers::kLifeTab)
        bought = Wallet::BuyLives(offer->price, static_cast<int>(offer->amount));
    else
        return;
    // Wallet checks the gems and the limit again, so a purchase that was possible when the box
    // opened can still be refused here.
    if (bought)
        ShowMessageBox(MSGBOX_OK, MessageTexts::Get(kSuccessBox), kSuccessBox);
    else
        engine::log("ShopListLayer: the purchase of row %d did not go through", selectedRow_);
}
