#pragma once

#include <string>

#include "engine/ui/MenuItem.h"
#include "engine/ui/TableViewCell.h"

/// One row of the shop's list: the row picture, the tab's icon, the amount, the bonus badge, the
/// gem price and the buy button, each a child under its tag. A new cell is built for a row with
/// `Fill`; a reused one is refreshed with `Refresh` (icon, amount, badge, price).
class ShopTableViewCell : public engine::TableViewCell {
public:
    /// The children's tags.
    static constexpr int kBackgroundTag = 100;
    static constexpr int kIconTag = 101;
    static constexpr int kAmountTag = 102;
    static constexpr int kBadgeTag = 103;
    static constexpr int kTopazTag = 104;
    static constexpr int kPriceTag = 105;
    static constexpr int kMenuTag = 108;
    /// The name of the buy button of row `row` ("buy0" .. "buy4"), which `tapNode` presses.
    static std::string BuyButtonName(int row);

    static ShopTableViewCell* create();

    /// Builds the children for `row` of `tab`; `onBuy` is the buy button's callback (its tag is
    /// the row).
    void Fill(int tab, int row, engine::MenuItem::Callback onBuy);
    /// Shows `row` of `tab` on a cell built before.
    void Refresh(int tab, int row);

protected:
    ShopTableViewCell() = default;
};
