#pragma once

#include "Data/ItemCode.h"

/// One equipped item: its code and the coins paid for it.
class Item {
public:
    virtual ~Item() = default;

    ItemCode GetCode() const { return code_; }
    void SetCode(ItemCode code) { code_ = code; }
    /// Coins paid for the item.
    int GetPrice() const { return price_; }
    void SetPrice(int price) { price_ = price; }

private:
    ItemCode code_ = ITEM_NONE;
    int price_ = 0;
};
