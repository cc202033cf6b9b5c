#pragma once

#include <string>

#include "Framework/UI/GameLayer.h"
#include "engine/ui/TableView.h"

/// The shop's list: a table of the five offers of the current tab, each with its buy button.
/// A tap on a row (or on its buy button, which taps the row first) marks the row; the buy button
/// then asks for confirmation, or refuses at a limit or a short gem balance, with a message box:
///
/// | tag | type   | text                                        | when                         |
/// |-----|--------|---------------------------------------------|------------------------------|
/// | 5   | OK     | "金币兑换超限，不能购买。"                  | the coins would pass 99999999 |
/// | 7   | OK     | "草莓数量已到上限,不能购买"                 | the lives would pass 1004     |
/// | 3   | Yes/No | "还需要%d个钻石。\n 是否购买？" (gems short) | the gems are short            |
/// | 4   | Yes/No | "使用%d个钻石换取%d金币，你要兑换吗？"      | confirm a coin offer          |
/// | 6   | Yes/No | "使用%d个钻石换取%d草莓，你要兑换吗？"      | confirm a life offer          |
/// | 0   | OK     | "购买成功"                                  | after a purchase              |
///
/// Yes on 4 or 6 makes the purchase (`Wallet`); every other answer only closes the box. The list
/// is the one registered with the game manager (`SetShopListLayer`) while it lives.
class ShopListLayer : public GameLayer,
                      public engine::TableViewDataSource,
                      public engine::TableViewDelegate {
public:
    /// The table view: its size, where it stands in the shop, and each row's size (points).
    static constexpr float kTableWidth = 518, kTableHeight = 625;
    static constexpr float kTableX = 98, kTableY = 172;
    static constexpr float kCellWidth = 518, kCellHeight = 125;
    /// The message boxes' tags.
    static constexpr int kSuccessBox = 0;
    static constexpr int kGemsShortBox = 3;
    static constexpr int kConfirmCoinBox = 4;
    static constexpr int kCoinLimitBox = 5;
    static constexpr int kConfirmLifeBox = 6;
    static constexpr int kLifeLimitBox = 7;

    static ShopListLayer* create();
    ~ShopListLayer() override;
    bool init() override;

    /// The tab shown (1 coins, 2 lives).
    void setShopType(int tab);
    int getShopType() const { return shopType_; }
    /// Reloads the table.
    void upDateUI();
    /// The row the buy button acts on, or -1.
    int GetSelectedRow() const { return selectedRow_; }
    engine::TableView* GetTableView() const { return tableView_; }

    /// A message box of `type` with `text`, an empty title and `tag`, owned by this list.
    void ShowMessageBox(int type, const std::string& text, int tag);
    void OnMsgBoxCallback(MsgBox* box, int button) override;

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    /// The buy button of a row.
    void onMenuItemClicked(engine::Ref* sender);

protected:
    ShopListLayer();

private:
    engine::TableView* tableView_ = nullptr;  // a child
    int shopType_ = 1;
    bool isCellTouched_ = false;
    int touchedRow_ = -1;
    int selectedRow_ = -1;
};
