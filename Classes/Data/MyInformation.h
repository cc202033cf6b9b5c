#pragma once

#include <string>
#include <utility>

#include "Data/IJsonSerializable.h"

/// What the play screen knows when it reports a statistics event (see SetInformation).
struct PlayInformation {
    int comboCount = 0;            ///< the current combo count (event 7)
    long long satisfiedCount = 0;  ///< animals fed full in this game (event 6)
    long long gameHighScore = 0;   ///< the larger of the final score and the previous best (29)
};

/// The player's lifetime statistics, stored under "myInfoMation". Every counter stops at its
/// cap. The play screen reports events through SetInformation.
class MyInformation : public IJsonSerializable {
public:
    /// The settings-store key of the record.
    static constexpr const char* kRecordKey = "myInfoMation";
    /// Caps of the counters (their units are in the member comments).
    static constexpr long long kBestScoreCap = 999999999;
    static constexpr int kAllPlayTimeCap = 35999999;
    static constexpr int kBestComboCap = 999;
    static constexpr long long kCounterCap = 999999999999;

    static MyInformation* Instance();
    static void ReleaseInstance();

    ~MyInformation() override = default;

    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;
    void SaveData();
    void ReadData();

    /// Applies statistics event `what` of the play screen (2, 5 to 8, 10 to 29; others do
    /// nothing), with the game's facts in `play`.
    void SetInformation(int what, const PlayInformation& play);

    std::string GetUserId() const { return userId_; }
    /// Best final score (points).
    long long GetBestScore() const { return bestScore_; }
    /// Total play time (seconds of the play timer).
    int GetAllPlayTime() const { return allPlayTime_; }
    long long GetAllPlayGame() const { return allPlayGame_; }
    long long GetAllSatisfactionAnimal() const { return allSatisfactionAnimal_; }
    int GetBestCombo() const { return bestCombo_; }
    long long GetAllMatchBlock() const { return allMatchBlock_; }
    /// Coins won during games.
    long long GetAllGainCoin() const { return allGainCoin_; }
    long long GetUpgradeBlockLevel_1() const { return upgradeBlockLevel_[0]; }
    long long GetUpgradeBlockLevel_2() const { return upgradeBlockLevel_[1]; }
    long long GetUpgradeBlockLevel_3() const { return upgradeBlockLevel_[2]; }
    long long GetUpgradeBlockLevel_4() const { return upgradeBlockLevel_[3]; }
    long long GetUpgradeBlockCupCake() const { return upgradeBlockCupCake_; }
    long long GetUpgradeBlockPhase_1() const { return upgradeBlockPhase_1_; }
    long long GetUpgradeBlockTime() const { return upgradeBlockTime_; }
    long long GetUseBlockLevel_1() const { return useBlockLevel_[0]; }
    long long GetUseBlockLevel_2() const { return useBlockLevel_[1]; }
    long long GetUseBlockLevel_3() const { return useBlockLevel_[2]; }
    long long GetUseBlockLevel_4() const { return useBlockLevel_[3]; }
    long long GetUseItem_Shield() const { return useItem_[0]; }
    long long GetUseItem_DoubleEffect() const { return useItem_[1]; }
    long long GetUseItem_UnPhysics() const { return useItem_[2]; }
    long long GetUseItem_HappyBoost() const { return useItem_[3]; }
    long long GetUseItem_EasyCombo() const { return useItem_[4]; }
    long long GetUseItem_Time() const { return useItem_[5]; }
    long long GetUseItem_DoubleUp() const { return useItem_[6]; }
    long long GetUseItem_ArrayPlus() const { return useItem_[7]; }

    void SetBestScore(long long score) { bestScore_ = score; }
    void SetBestCombo(int combo) { bestCombo_ = combo; }
    /// Replaces the user id.
    void AddUserId(std::string id) { userId_ = std::move(id); }

    // Adders: add the argument as it is (SetInformation applies the caps).
    void AddAllPlayTime(int seconds) { allPlayTime_ += seconds; }
    void AddAllPlayGame(long long n) { allPlayGame_ += n; }
    void AddAllSatisfactionAnimal(long long n) { allSatisfactionAnimal_ += n; }
    void AddAllMatchBlock(long long n) { allMatchBlock_ += n; }
    /// Counts coins won in a game, up to the cap.
    void AddAllGainCoin(long long coins);
    void AddUpgradeBlockLevel_1(long long n) { upgradeBlockLevel_[0] += n; }
    void AddUpgradeBlockLevel_2(long long n) { upgradeBlockLevel_[1] += n; }
    void AddUpgradeBlockLevel_3(long long n) { upgradeBlockLevel_[2] += n; }
    void AddUpgradeBlockLevel_4(long long n) { upgradeBlockLevel_[3] += n; }
    void AddUpgradeBlockCupCake(long long n) { upgradeBlockCupCake_ += n; }
    void AddUpgradeBlockPhase_1(long long n) { upgradeBlockPhase_1_ += n; }
    void AddUpgradeBlockTime(long long n) { upgradeBlockTime_ += n; }
    void AddUseBlockLevel_1(long long n) { useBlockLevel_[0] += n; }
    void AddUseBlockLevel_2(long long n) { useBlockLevel_[1] += n; }
    void AddUseBlockLevel_3(long long n) { useBlockLevel_[2] += n; }
    void AddUseBlockLevel_4(long long n) { useBlockLevel_[3] += n; }
    void AddUseItem_Shield(long long n) { useItem_[0] += n; }
    void AddUseItem_DoubleEffect(long long n) { useItem_[1] += n; }
    void AddUseItem_UnPhysics(long long n) { useItem_[2] += n; }
    void AddUseItem_HappyBoost(long long n) { useItem_[3] += n; }
    void AddUseItem_EasyCombo(long long n) { useItem_[4] += n; }
    void AddUseItem_Time(long long n) { useItem_[5] += n; }
    void AddUseItem_DoubleUp(long long n) { useItem_[6] += n; }
    void AddUseItem_ArrayPlus(long long n) { useItem_[7] += n; }

private:
    MyInformation();

    std::string userId_;
    long long bestScore_ = 0;
    int allPlayTime_ = 0;
    long long allPlayGame_ = 0;
    long long allSatisfactionAnimal_ = 0;
    int bestCombo_ = 0;
    long long allMatchBlock_ = 0;
    long long allGainCoin_ = 0;
    long long upgradeBlockLevel_[4] = {};  ///< levels 1 to 4
    long long upgradeBlockCupCake_ = 0;
    long long upgradeBlockPhase_1_ = 0;
    long long upgradeBlockTime_ = 0;
    long long useBlockLevel_[4] = {};  ///< levels 1 to 4
    long long useItem_[8] = {};        ///< by item code 0 to 7
};
