#include "Data/PlayerData.h"

#include <algorithm>
#include <climits>

#include "Data/JsonField.h"
#include "Data/LifeSystem.h"
#include "Data/RecordStore.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

// The packed force-unlock flags: this base plus flag i times 10^i.
constexpr int kPackedBase = 100000000;
// A level-up refills the lives when this many or fewer are left.
constexpr int kRefillLivesAtMost = 4;

// A stored value within lo..hi, logged under `what` when it was not.
int Stored(int value, int lo, int hi, const char* what) {
    if (value >= lo && value <= hi) return value;
    const int clamped = value < lo ? lo : hi;
    engine::log("PlayerData: stored %s %d is outside %d..%d; set to %d", what, value, lo, hi,
                clamped);
    return clamped;
}

double PowerOfTen(int exponent) {
    double value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

}  // namespace

PlayerData::PlayerData() {
    playerLevel_ = 1;
    playerExp_ = 0;
    forceUnlockCount_ = 0;
    isLevelUp_ = false;
    ReadData();
}

void PlayerData::Serialize(Json::Value& root) {
    root["playerLevel"] = playerLevel_;
    root["playerExp"] = playerExp_;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kForceUnlockedKey, PackForceUnlocked());
    store->setIntegerForKey(kForceUnlockCountKey, forceUnlockCount_);
    store->flush();
}

void PlayerData::Deserialize(Json::Value& root) {
    // A record without a level or experience keeps the value it has.
    int level = JsonField::GetInt(root, "playerLevel", playerLevel_);
    int exp = JsonField::GetInt(root, "playerExp", playerExp_);
    // A level above the table is kept (the table may be missing for now): it only gains no
    // further level. Below 1 there is no level at all; far above any table it is a damaged
    // value, which `level + 1` and the level bonus must never overflow on.
    playerLevel_ = Stored(level, 1, kMaxPlayerLevel, "level");
    playerExp_ = Stored(exp, 0, kMaxPlayerExp, "experience");

    engine::UserDefault* store = engine::UserDefault::getInstance();
    ReadForceUnlocked(store->getIntegerForKey(kForceUnlockedKey, 0));
    // At most one force unlock per item can have been bought.
    forceUnlockCount_ = Stored(store->getIntegerForKey(kForceUnlockCountKey, 0), 0, kItemCount,
                               "force-unlock count");
}

void PlayerData::ReadData() {
    RecordStore::Read(this, kRecordKey);
}

void PlayerData::SaveData() {
    RecordStore::Save(this, kRecordKey);
}

std::string PlayerData::GetPlayerLevelText() const {
    return std::to_string(playerLevel_);
}

void PlayerData::SetPlayerExp(int exp) {
    playerExp_ = exp;
    SaveData();
}

void PlayerData::AddPlayerExp(int add) {
    isLevelUp_ = false;
    long long sum = static_cast<long long>(playerExp_) + add;
    playerExp_ = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    if (GetPlayerExp() > GetLastLevelMaxExp()) SetPlayerExp(static_cast<int>(GetLastLevelMaxExp()));
    if (playerLevel_ < GetLastLevel() && GetPlayerExp() >= GetLevelMaxExp(playerLevel_ + 1)) {
        SetPlayerLevelUp();
        isLevelUp_ = true;
    }
    SaveData();
}

void PlayerData::SetPlayerLevelUp() {
    LifeSystem* lives = LifeSystem::Instance();
    if (lives->GetLifeCnt() <= kRefillLivesAtMost) lives->Init();
    playerLevel_ = std::min(playerLevel_ + 1, kMaxPlayerLevel);
    playerExp_ = 0;  // experience beyond the threshold is dropped
    SaveData();
}

float PlayerData::GetPlayerGuageExp() const {
    float max = GetLevelMaxExp(playerLevel_);
    if (max <= 0) return 0;
    return GetPlayerExp() / max * 100;
}

bool PlayerData::GetItemForceUnlocked(int index) const {
    if (index < 0 || index >= kItemCount) return false;
    return itemForceUnlocked_[index];
}

int PlayerData::GetForceUnlockItemIndex() const {
    int byLevel = playerLevel_ / 2 + 1;  // items 0..byLevel-1 are open by level
    int byUnlock = 1;
    for (int i = kItemCount - 1; i >= 0; --i) {
        if (itemForceUnlocked_[i]) {
            byUnlock = i + 1;
            break;
        }
    }
    return std::max(byLevel, byUnlock);
}

void PlayerData::ForceUnlockItem() {
    forceUnlockCount_ = std::min(forceUnlockCount_ + 1, kItemCount);
    int index = GetForceUnlockItemIndex();
    if (index < kItemCount)
        itemForceUnlocked_[index] = true;
    else
        engine::log("PlayerData: every item is already open; nothing to force-unlock");
    SaveData();
}

int PlayerData::PackForceUnlocked() const {
    int packed = kPackedBase;
    int digit = 1;
    for (int i = 0; i < kItemCount; ++i, digit *= 10)
        if (itemForceUnlocked_[i]) packed += digit;
    return packed;
}

void PlayerData::ReadForceUnlocked(int packed) {
    // An absent key (0) leaves a negative rest, whose digits are never 1: all flags false.
    double rest = static_cast<double>(packed) - kPackedBase;
    for (int i = kItemCount - 1; i >= 0; --i) {
        double unit = PowerOfTen(i);
        double digit = static_cast<double>(static_cast<long long>(rest / unit));
        itemForceUnlocked_[i] = digit == 1;
        rest -= digit * unit;
    }
}
