#pragma once

#include <string>

/// One row of the shop: what it gives and what it costs.
struct ShopOffer {
    std::string name;   ///< always empty
    long long amount;   ///< coins (tab 1) or lives (tab 2)
    int price;          ///< gems
    int sale;           ///< always 0
    const char* badge;  ///< the badge's sprite frame without ".png" ("txt_bonus_10"), or null
};

/// The shop's offer table: two tabs of five offers each, built once.
class ShopOffers {
public:
    /// The tabs: coins for gems, and lives (berries) for gems.
    static constexpr int kCoinTab = 1;
    static constexpr int kLifeTab = 2;
    /// Offers per tab.
    static constexpr int kRowCount = 5;

    /// Row `row` (0 to 4) of `tab`; null for any other tab or row.
    static const ShopOffer* Get(int tab, int row);
    /// The tab's row icon sprite frame ("shop_icon_coinx.png", "shop_icon_berryx.png"), or "".
    static std::string IconFrame(int tab);
    /// The badge's sprite frame of a row ("txt_bonus_10.png"), or "" for a row without one.
    static std::string BadgeFrame(int tab, int row);
    /// True for the two tabs.
    static bool IsTab(int tab) { return tab == kCoinTab || tab == kLifeTab; }
};
