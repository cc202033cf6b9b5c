#include "Data/MyInformation.h"

#include <algorithm>

#include "Data/GameData.h"
#include "Data/JsonField.h"
#include "Data/RecordHub.h"
#include "Data/RecordStore.h"
#include "engine/base/Log.h"

namespace {

MyInformation* gMyInformation = nullptr;

// The statistics events the play screen reports.
enum InformationEvent : int {
    kPlaySecond = 2,
    kGameStarted = 5,
    kAnimalsSatisfied = 6,
    kCombo = 7,
    kMatchBlock = 8,
    kUpgradeBlockAddedFirst = 10,  // levels 1 to 4: 10 to 13
    kItemBlockAddedFirst = 14,     // item codes 0 to 2: 14 to 16
    kUpgradeBlockUsedFirst = 17,   // levels 1 to 4: 17 to 20
    kItemEquippedFirst = 21,       // item codes 0 to 7: 21 to 28
    kGameEnded = 29,
};

// "Counting": below its cap a counter grows by `amount`, never past the cap; at the cap it stays.
// A negative amount counts nothing. No sum is formed that could overflow.
template <typename Counter>
void Count(Counter& counter, long long amount, long long cap) {
    if (counter >= cap || amount <= 0) return;
    const long long room = cap - static_cast<long long>(counter);
    counter = static_cast<Counter>(amount >= room ? cap : counter + amount);
}

// A stored statistic within 0..cap, logged under its key when it was not.
template <typename Counter>
Counter Stored(Counter value, long long cap, const char* key) {
    if (value >= 0 && value <= cap) return value;
    const Counter clamped = value < 0 ? 0 : static_cast<Counter>(cap);
    engine::log("MyInformation: stored %s %lld is outside 0..%lld; clamped to %lld", key,
                static_cast<long long>(value), cap, static_cast<long long>(clamped));
    return clamped;
}

// The 64-bit members and their keys, in declaration order after the first eight.
const char* const kUpgradeLevelKeys[4] = {"UpgradeBlockLevel_1", "UpgradeBlockLevel_2",
                                          "UpgradeBlockLevel_3", "UpgradeBlockLevel_4"};
const char* const kUseLevelKeys[4] = {"UseBlockLevel_1", "UseBlockLevel_2", "UseBlockLevel_3",
                                      "UseBlockLevel_4"};
const char* const kUseItemKeys[8] = {
    "UseItem_Shield",    "UseItem_DoubleEffect", "UseItem_UnPhysics", "UseItem_HappyBoost",
    "UseItem_EasyCombo", "UseItem_Time",         "UseItem_DoubleUp",  "UseItem_ArrayPlus"};

}  // namespace

MyInformation* MyInformation::Instance() {
    if (gMyInformation == nullptr) gMyInformation = new MyInformation;
    return gMyInformation;
}

void MyInformation::ReleaseInstance() {
    delete gMyInformation;
    gMyInformation = nullptr;
}

MyInformation::MyInformation() {
    ReadData();
}

void MyInformation::Serialize(Json::Value& root) {
    root["UserId"] = userId_;
    root["BestScore"] = Json::Int64(bestScore_);
    root["AllPlayTime"] = allPlayTime_;
    root["AllPlayGame"] = Json::Int64(allPlayGame_);
    root["AllSatisfactionAnimal"] = Json::Int64(allSatisfactionAnimal_);
    root["BestCombo"] = bestCombo_;
    root["AllMatchBlock"] = Json::Int64(allMatchBlock_);
    root["AllGainCoin"] = Json::Int64(allGainCoin_);
    for (int i = 0; i < 4; ++i)
        root[kUpgradeLevelKeys[i]] = Json::Int64(upgradeBlockLevel_[i]);
    root["UpgradeBlockCupCake"] = Json::Int64(upgradeBlockCupCake_);
    root["UpgradeBlockPhase_1"] = Json::Int64(upgradeBlockPhase_1_);
    root["UpgradeBlockTime"] = Json::Int64(upgradeBlockTime_);
    for (int i = 0; i < 4; ++i)
        root[kUseLevelKeys[i]] = Json::Int64(useBlockLevel_[i]);
    for (int i = 0; i < 8; ++i)
        root[kUseItemKeys[i]] = Json::Int64(useItem_[i]);
}

void MyInformation::Deserialize(Json::Value& root) {
    // A key the stored record lacks keeps the value the member has (zero at start); a value
    // beyond what the statistic holds is brought to its cap.
    userId_ = JsonField::GetString(root, "UserId", userId_);
    bestScore_ =
        Stored(JsonField::GetInt64(root, "BestScore", bestScore_), kBestScoreCap, "BestScore");
    allPlayTime_ = Stored(JsonField::GetInt(root, "AllPlayTime", allPlayTime_), kAllPlayTimeCap,
                          "AllPlayTime");
    bestCombo_ =
        Stored(JsonField::GetInt(root, "BestCombo", bestCombo_), kBestComboCap, "BestCombo");
    auto counter = [&root](const char* key, long long current) {
        return Stored(JsonField::GetInt64(root, key, current), kCounterCap, key);
    };
    allPlayGame_ = counter("AllPlayGame", allPlayGame_);
    allSatisfactionAnimal_ = counter("AllSatisfactionAnimal", allSatisfactionAnimal_);
    allMatchBlock_ = counter("AllMatchBlock", allMatchBlock_);
    allGainCoin_ = counter("AllGainCoin", allGainCoin_);
    for (int i = 0; i < 4; ++i)
        upgradeBlockLevel_[i] = counter(kUpgradeLevelKeys[i], upgradeBlockLevel_[i]);
    upgradeBlockCupCake_ = counter("UpgradeBlockCupCake", upgradeBlockCupCake_);
    upgradeBlockPhase_1_ = counter("UpgradeBlockPhase_1", upgradeBlockPhase_1_);
    upgradeBlockTime_ = counter("UpgradeBlockTime", upgradeBlockTime_);
    for (int i = 0; i < 4; ++i)
        useBlockLevel_[i] = counter(kUseLevelKeys[i], useBlockLevel_[i]);
    for (int i = 0; i < 8; ++i)
        useItem_[i] = counter(kUseItemKeys[i], useItem_[i]);
}

void MyInformation::SaveData() {
    RecordStore::Save(this, kRecordKey);
}

void MyInformation::ReadData() {
    RecordStore::Read(this, kRecordKey);
}

void MyInformation::AddAllGainCoin(long long coins) {
    Count(allGainCoin_, coins, kCounterCap);
}

void MyInformation::SetInformation(int what, const PlayInformation& play) {
    if (what >= kUpgradeBlockAddedFirst && what < kUpgradeBlockAddedFirst + 4) {
        Count(upgradeBlockLevel_[what - kUpgradeBlockAddedFirst], 1, kCounterCap);
        return;
    }
    if (what >= kUpgradeBlockUsedFirst && what < kUpgradeBlockUsedFirst + 4) {
        Count(useBlockLevel_[what - kUpgradeBlockUsedFirst], 1, kCounterCap);
        return;
    }
    if (what >= kItemEquippedFirst && what < kItemEquippedFirst + 8) {
        Count(useItem_[what - kItemEquippedFirst], 1, kCounterCap);
        return;
    }
    switch (what) {
        case kPlaySecond:
            Count(allPlayTime_, 1, kAllPlayTimeCap);
            break;
        case kGameStarted:
            Count(allPlayGame_, 1, kCounterCap);
            break;
        case kAnimalsSatisfied:
            Count(allSatisfactionAnimal_, play.satisfiedCount, kCounterCap);
            break;
        case kCombo:
            bestCombo_ = bestCombo_ > kBestComboCap - 1
                             ? kBestComboCap
                             : std::min(std::max(bestCombo_, play.comboCount), kBestComboCap);
            break;
        case kMatchBlock:
            Count(allMatchBlock_, 1, kCounterCap);
            break;
        case kItemBlockAddedFirst:
            Count(upgradeBlockCupCake_, 1, kCounterCap);
            break;
        case kItemBlockAddedFirst + 1:
            Count(upgradeBlockPhase_1_, 1, kCounterCap);
            break;
        case kItemBlockAddedFirst + 2:
            Count(upgradeBlockTime_, 1, kCounterCap);
            break;
        case kGameEnded: {
            // The game's high score is taken whole, within the statistic's cap (a score above
            // the 32-bit range must not turn into another number).
            long long best = bestScore_ > kBestScoreCap - 1
                                 ? kBestScoreCap
                                 : std::clamp(play.gameHighScore, 0ll, kBestScoreCap);
            SetBestScore(best);
            // The save file's high score only ever rises: the statistics may have been lost
            // (a damaged settings store starts empty) while the save file kept the record.
            if (RecordHub* hub = RecordHub::Get())
                hub->GetSaveData()->SetHighScore(
                    std::max(hub->GetSaveData()->GetHighScore(), best));
            else
                engine::log("MyInformation: no save file is open; its high score stays");
            break;
        }
        default:
            break;
    }
}
