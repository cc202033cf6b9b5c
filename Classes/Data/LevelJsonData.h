#pragma once

#include <cstddef>
#include <map>

#include "Data/IJsonSerializable.h"

/// One row of the level table.
struct LevelJsonDataInfo {
    int levelUpMaxExp = 0;  ///< experience points of the row's level threshold
    int levelUpReward = 0;  ///< the reward shown on the level-up screen for the row's level
};

/// The level table, read from the shipped "Data/LevelData.json". Row n-1 belongs to level n; the
/// number of rows is the last level. The file's members are taken in ascending name order.
class LevelJsonData : public IJsonSerializable {
public:
    /// The shipped table.
    static constexpr const char* kLevelDataFile = "Data/LevelData.json";
    /// The largest table file read (bytes; the game's is about 2 KB).
    static constexpr size_t kMaxFileBytes = 1u << 20;
    /// The most levels a table may have; rows beyond are left out, logged.
    static constexpr int kMaxLevels = 9999;
    /// The most experience or reward one row may give (points); larger values are cut, logged.
    static constexpr int kMaxLevelExp = 999999999;

    LevelJsonData();
    ~LevelJsonData() override = default;

    /// Writes nothing: the table is read-only.
    void Serialize(Json::Value& root) override;
    /// Reads the table rows from the file's root object.
    void Deserialize(Json::Value& root) override;

    /// Reads the table file (a missing or unparsable file leaves the table empty, logged).
    void ReadData();

    /// The number of rows: the highest level.
    int GetLastLevel() const { return static_cast<int>(levels_.size()); }
    /// Row `level`-1's experience value (0 when there is no such row).
    float GetLevelMaxExp(int level) const;
    /// Row `level`-1's level-up reward (0 when there is no such row).
    int GetLevelReward(int level) const;
    /// The last row's experience value (0 for an empty table).
    float GetLastLevelMaxExp() const;

private:
    std::map<int, LevelJsonDataInfo> levels_;
};
