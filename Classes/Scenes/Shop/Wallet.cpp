#include "Scenes/Shop/Wallet.h"

#include <utility>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/LifeSystem.h"
#include "Data/PlayerData.h"
#include "Data/PlayerDataManager.h"
#include "Framework/GameManager.h"
#include "Scenes/Equip/EquipLayer.h"
#include "Scenes/LifeSystem/LifeSystemLayer.h"
#include "engine/base/Log.h"

namespace {

Wallet::StepObserver& Observer() {
    static Wallet::StepObserver observer;  // empty: nobody watches
    return observer;
}

GameData* Data() {
    return GameManager::Instance()->GetGameDataFile()->GetGameData();
}

}  // namespace

void Wallet::SetStepObserver(StepObserver observer) {
    Observer() = std::move(observer);
}

void Wallet::Notify(Step step) {
    if (Observer()) Observer()(step);
}

bool Wallet::SaveGameData() {
    if (GameManager::Instance()->GetGameDataFile()->Save()) return true;
    engine::log("Wallet: the save file could not be written");
    return false;
}

long long Wallet::CoinsHeld() {
    long long coins = Data()->GetCoin();
    if (EquipLayer* equip = GameManager::Instance()->GetEquipLayer())
        coins += equip->GetRefundableCoins();
    return coins;
}

bool Wallet::WouldPassCoinLimit(long long amount) {
    return CoinsHeld() > kMaxCoin - amount;
}

bool Wallet::WouldPassLifeLimit(int amount) {
    return LifeSystem::Instance()->GetLifeCnt() > kMaxLife - amount;
}

bool Wallet::BuyCoins(int gems, long long coins) {
    GameData* data = Data();
    if (data->GetTopaz() < gems || WouldPassCoinLimit(coins)) return false;
    data->SubTopaz(gems);
    Notify(Step::Paid);
    data->AddCoin(coins);
    Notify(Step::Delivered);
    SaveGameData();  // both in one file: written together or not at all
    Notify(Step::DeliverySaved);
    return true;
}

bool Wallet::BuyLives(int gems, int lives) {
    GameData* data = Data();
    if (data->GetTopaz() < gems || WouldPassLifeLimit(lives)) return false;
    data->SubTopaz(gems);
    Notify(Step::Paid);
    if (!SaveGameData()) {
        // The lives would reach the settings store while the gems stayed on disk: a purchase
        // for nothing after a crash. Nothing is bought.
        data->AddTopaz(gems);
        return false;
    }
    Notify(Step::PaymentSaved);
    // No regeneration step may run on a count above four: the life bar's step stops first, and
    // adding the lives starts it again when four or fewer are left.
    if (LifeSystemLayer* bar = GameManager::Instance()->GetLifeSystemLayer()) bar->StopLifeTime();
    LifeSystem::Instance()->AddLifeCnt(lives);  // saves the lives
    Notify(Step::Delivered);
    Notify(Step::DeliverySaved);
    return true;
}

bool Wallet::UnlockSlot() {
    GameData* data = Data();
    if (data->GetTopaz() < kSlotPrice || !data->GetInventoryLock(kLockedSlot)) return false;
    data->SubTopaz(kSlotPrice);
    Notify(Step::Paid);
    data->SetInventoryLock(kLockedSlot, false);
    Notify(Step::Delivered);
    SaveGameData();
    Notify(Step::DeliverySaved);
    return true;
}

bool Wallet::ForceUnlock(int gems) {
    GameData* data = Data();
    PlayerDataManager* player = PlayerDataManager::Instance();
    if (data->GetTopaz() < gems || player->GetForceUnlockItemIndex() >= PlayerData::kItemCount)
        return false;
    data->SubTopaz(gems);
    Notify(Step::Paid);
    if (!SaveGameData()) {
        data->AddTopaz(gems);  // as for the lives: no item opened on a payment not on disk
        return false;
    }
    Notify(Step::PaymentSaved);
    player->ForceUnlockItem();  // saves the player record
    Notify(Step::Delivered);
    Notify(Step::DeliverySaved);
    return true;
}

bool Wallet::PayCoins(int coins) {
    GameData* data = Data();
    if (data->GetCoin() < coins) return false;
    data->SubCoin(coins);
    Notify(Step::Paid);
    SaveGameData();
    Notify(Step::PaymentSaved);
    return true;
}

bool Wallet::PayGems(int gems) {
    GameData* data = Data();
    if (data->GetTopaz() < gems) return false;
    data->SubTopaz(gems);
    Notify(Step::Paid);
    SaveGameData();
    Notify(Step::PaymentSaved);
    return true;
}

void Wallet::RefundGems(int gems) {
    Data()->AddTopaz(gems);
    SaveGameData();
}

void Wallet::Refund(long long coins, bool save) {
    GameData* data = Data();
    const long long room = kMaxCoin - data->GetCoin();
    if (coins > room) {
        engine::log("Wallet: a refund of %lld coins stops at %lld coins", coins, kMaxCoin);
        coins = room > 0 ? room : 0;
    }
    if (coins > 0) data->AddCoin(coins);
    if (save) SaveGameData();
}
