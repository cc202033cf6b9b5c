#pragma once

#include <string>

#include "Data/LevelJsonData.h"

/// The player's level and experience, and the items opened early with gems (force unlocks).
/// Stored under "questCurrentLevel" (level and experience as JSON) beside the integer keys
/// "itemForceUnlocked" and "forceUnlockCount". Every change saves at once.
class PlayerData : public LevelJsonData {
public:
    /// Number of equipment items that can be force-unlocked.
    static constexpr int kItemCount = 8;
    /// The highest level a stored record may hold: that of the largest table, far below where
    /// `level + 1` or the level bonus would overflow.
    static constexpr int kMaxPlayerLevel = kMaxLevels;
    /// The most experience a stored record may hold (points).
    static constexpr int kMaxPlayerExp = kMaxLevelExp;

    PlayerData();
    ~PlayerData() override = default;

    /// Writes the level and experience; also stores the two integer keys and flushes the store.
    void Serialize(Json::Value& root) override;
    /// Reads the level and experience, then the two integer keys.
    void Deserialize(Json::Value& root) override;

    /// Reads the stored player record; an absent or unparsable one leaves the values as they are.
    void ReadData();
    /// Stores the player record and flushes the store.
    void SaveData();

    int GetPlayerLevel() const { return playerLevel_; }
    /// Experience points within the current level.
    float GetPlayerExp() const { return static_cast<float>(playerExp_); }
    /// The level as decimal text.
    std::string GetPlayerLevelText() const;
    /// Sets the experience points and saves.
    void SetPlayerExp(int exp);
    /// Adds a game's or a quest's experience, gaining at most one level; saves.
    void AddPlayerExp(int add);
    /// One level up with the experience back to 0; refills the lives when four or fewer are left.
    void SetPlayerLevelUp();
    /// True when the last AddPlayerExp gained a level.
    bool IsLevelUp() const { return isLevelUp_; }
    /// The experience bar's fill in percent (0 when the level has no threshold).
    float GetPlayerGuageExp() const;

    /// True when item `index` (0 to 7) was force-unlocked.
    bool GetItemForceUnlocked(int index) const;
    /// Gems the next force unlock costs: 20, 40, 60, ...
    int GetForceUnlockPrice() const { return 20 * (forceUnlockCount_ + 1); }
    /// The item the next force unlock opens: the first item not open by level or unlocked.
    int GetForceUnlockItemIndex() const;
    /// Counts a bought force unlock, opens the next item and saves. The caller takes the gems.
    void ForceUnlockItem();
    /// Number of force unlocks bought.
    int GetForceUnlockCount() const { return forceUnlockCount_; }

    /// The settings-store keys of the record.
    static constexpr const char* kRecordKey = "questCurrentLevel";
    static constexpr const char* kForceUnlockedKey = "itemForceUnlocked";
    static constexpr const char* kForceUnlockCountKey = "forceUnlockCount";

private:
    void ReadForceUnlocked(int packed);
    int PackForceUnlocked() const;

    int playerLevel_ = 1;
    int playerExp_ = 0;
    bool itemForceUnlocked_[kItemCount] = {};
    int forceUnlockCount_ = 0;
    bool isLevelUp_ = false;
};
