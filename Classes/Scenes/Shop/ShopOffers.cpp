#include "Scenes/Shop/ShopOffers.h"

namespace {

// Coins (tab 1) and lives (tab 2) for gems; the bigger offers carry their bonus on a badge.
const ShopOffer kOffers[2][ShopOffers::kRowCount] = {
    {
        {"", 700, 10, 0, nullptr},
        {"", 3850, 50, 0, "txt_bonus_10"},
        {"", 8400, 100, 0, "txt_bonus_20"},
        {"", 25200, 270, 0, "txt_bonus_33"},
        {"", 47250, 450, 0, "txt_bonus_50"},
    },
    {
        {"", 5, 5, 0, nullptr},
        {"", 11, 10, 0, "txt_bonus_10"},
        {"", 24, 20, 0, "txt_bonus_20"},
        {"", 67, 50, 0, "txt_bonus_33"},
        {"", 150, 100, 0, "txt_bonus_50"},
    },
};

// The row icons by tab, without ".png".
constexpr const char* kIcons[2] = {"shop_icon_coinx", "shop_icon_berryx"};

}  // namespace

const ShopOffer* ShopOffers::Get(int tab, int row) {
    if (!IsTab(tab) || row < 0 || row >= kRowCount) return nullptr;
    return &kOffers[tab - kCoinTab][row];
}

std::string ShopOffers::IconFrame(int tab) {
    if (!IsTab(tab)) return std::string();
    return std::string(kIcons[tab - kCoinTab]) + ".png";
}

std::string ShopOffers::BadgeFrame(int tab, int row) {
    const ShopOffer* offer = Get(tab, row);
    if (offer == nullptr || offer->badge == nullptr) return std::string();
    return std::string(offer->badge) + ".png";
}
