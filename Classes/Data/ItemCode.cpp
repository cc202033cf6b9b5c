/*
 * Answers item lookups and unlock checks from one constant table indexed by code, so each row must
 * stay at its code's position.
 */
#include "Data/ItemCode.h"

namespace {

// In code order. The descriptions are shown as they stand.
constexpr ItemInfo kItems[kItemCodeCount] = {
    {"item_eff_ashield", "能固定砖块,不会被动物攻击影响", 250, 0},
    {"item_eff_doubleff", "扔一个砖块获得时间奖励加倍", 250, 2},
    {"item_eff_phyfree", "保护面包塔不容易倒塌", 400, 4},
    {"item_eff_happybooster", "各情况下动物满足率提升20%.", 150, 6},
    {"item_eff_ecombo", "连击状态多保持4秒.", 150, 8},
    {"item_eff_time30", "每局时间增加30秒", 250, 10},
    {"item_eff_doubleup", "合成甜甜圈加倍.", 500, 12},
    {"item_eff_arrplus", "砖块重量增加并重新码放", 250, 14},
};

}  // namespace

const ItemInfo* GetItemInfo(int code) {
    if (code < 0 || code >= kItemCodeCount) return nullptr;
    return &kItems[code];
}

bool IsItemOpen(int code, int playerLevel, bool forceUnlocked) {
    const ItemInfo* info = GetItemInfo(code);
    if (info == nullptr) return false;
    // Item 3 opens at level 6; at level 5 it needs `forceUnlocked`, which cannot open a code
    // outside the table.
    return playerLevel >= info->openLevel || forceUnlocked;
}
