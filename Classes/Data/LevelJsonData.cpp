#include "Data/LevelJsonData.h"

#include <string>

#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

LevelJsonData::LevelJsonData() {
    ReadData();
}

void LevelJsonData::Serialize(Json::Value& /*root*/) {}

void LevelJsonData::Deserialize(Json::Value& root) {
    levels_.clear();
    if (!root.isObject()) {
        engine::log("LevelJsonData: the level table is not a JSON object; no levels");
        return;
    }
    // getMemberNames lists the names in ascending byte order: row i is the i-th name.
    int index = 0;
    for (const std::string& name : root.getMemberNames()) {
        if (index == kMaxLevels) {
            engine::log("LevelJsonData: the table holds more than %d levels; the rest are left out",
                        kMaxLevels);
            break;
        }
        const Json::Value& row = JsonField::Member(root, name.c_str());
        // Experience within what the player record holds (its float conversions stay exact
        // enough and never overflow an int); rewards are coins shown on screen.
        const std::string where = "LevelJsonData: " + name;
        LevelJsonDataInfo info;
        info.levelUpMaxExp =
            JsonField::GetIntWithin(row, "levelUpMaxExp", 0, kMaxLevelExp, 0, where);
        info.levelUpReward =
            JsonField::GetIntWithin(row, "levelUpReward", 0, kMaxLevelExp, 0, where);
        levels_[index++] = info;
    }
}

namespace {

// Reads into the table itself even when the object is a player record, whose own Deserialize
// reads the player's level instead.
class TableReader : public IJsonSerializable {
public:
    explicit TableReader(LevelJsonData* table) : table_(table) {}
    void Serialize(Json::Value& /*root*/) override {}
    void Deserialize(Json::Value& root) override { table_->LevelJsonData::Deserialize(root); }

private:
    LevelJsonData* table_;
};

}  // namespace

void LevelJsonData::ReadData() {
    std::string text;
    TableReader reader(this);
    if (!engine::FileUtils::getInstance()->getContents(kLevelDataFile, &text, kMaxFileBytes) ||
        !JsonSerializer::Deserialize(&reader, text))
        engine::log("LevelJsonData: %s could not be read; the game has no levels", kLevelDataFile);
}

float LevelJsonData::GetLevelMaxExp(int level) const {
    auto row = levels_.find(level - 1);
    return row == levels_.end() ? 0.0f : static_cast<float>(row->second.levelUpMaxExp);
}

int LevelJsonData::GetLevelReward(int level) const {
    auto row = levels_.find(level - 1);
    return row == levels_.end() ? 0 : row->second.levelUpReward;
}

float LevelJsonData::GetLastLevelMaxExp() const {
    if (levels_.empty()) return 0.0f;
    return static_cast<float>(levels_.rbegin()->second.levelUpMaxExp);
}
