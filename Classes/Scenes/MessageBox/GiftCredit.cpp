/*
 * Turns a gift's sku and count into a change of the player's balance: the sku picks the balance
 * and its limit, `Allowed` cuts the count to the room left, and only a result above zero is added
 * and written.
 */
#include "Scenes/MessageBox/GiftCredit.h"

#include <algorithm>

#include "Data/GameData.h"
#include "Data/LifeSystem.h"
#include "Framework/GameManager.h"
#include "Scenes/Shop/Wallet.h"
#include "engine/base/Log.h"

long long GiftCredit::Allowed(const char* what, long long balance, long long count,
                              long long limit) {
    if (count < 0) {
        engine::log("GiftCredit: a gift of %lld %s is refused; nothing is credited", count, what);
        return 0;
    }
    // The inner max treats a negative balance as 0, so the room never exceeds the limit; the outer
    // one leaves no room when the balance is already past it. With 1000 lives, a limit of 1004 and
    // a gift of 10, the room is 4 and 4 are credited.
    const long long room = std::max(0LL, limit - std::max(0LL, balance));
    if (count > room) {
        engine::log("GiftCredit: a gift of %lld %s would pass %lld; %lld credited", count, what,
                    limit, room);
        return room;
    }
    return count;
}

long long GiftCredit::Credit(const std::string& sku, long long count) {
    GameManager* manager = GameManager::Instance();
    GameData* data = manager->GetSaveData();
    long long credited = 0;
    if (sku == kTopazSku) {
        credited = Allowed("gems", data->GetTopaz(), count, GameData::kMaxBalance);
        if (credited > 0) {
            data->AddTopaz(credited);
            manager->SaveSaveData();
        }
    } else if (sku == kCoinSku) {
        // The coins held count what the equip screen would give back, as the shop counts them.
        credited = Allowed("coins", Wallet::CoinsHeld(), count, Wallet::kMaxCoin);
        if (credited > 0) {
            data->AddCoin(credited);
            manager->SaveSaveData();
        }
    } else if (sku == kLifeSku) {
        LifeSystem* lives = LifeSystem::Instance();
        credited = Allowed("lives", lives->GetLifeCnt(), count, Wallet::kMaxLife);
        if (credited > 0) {
            manager->StopLifeBarTime();
            // The cast loses nothing, since `Allowed` keeps the number within `Wallet::kMaxLife`.
            lives->AddLifeCnt(static_cast<int>(credited));  // which writes the settings store
        }
    } else {
        engine::log("GiftCredit: a gift of \"%s\" credits nothing", sku.c_str());
    }
    return credited;
}
