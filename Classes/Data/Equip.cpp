/*
 * Turns a selection index into the image names and description shown for it, and separately reads
 * one language's JSON texts into two stored values. The lookups take nothing from those values, so
 * their answers are the same before LoadData, after it and when it fails.
 */
#include "Data/Equip.h"

#include <boost/format.hpp>

#include <utility>

#include "Data/GameData.h"
#include "Data/ItemCode.h"
#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace {

// Selection index 0: the general hint.
constexpr const char* kGeneralHint = "按道具槽能容下的数量选择道具.";

}  // namespace

void Equip::Serialize(Json::Value& root) {
    root["titleImages"] = titleImages_;
    root["descriptions"] = descriptions_;
}

void Equip::Deserialize(Json::Value& root) {
    titleImages_ = JsonField::Member(root, "titleImages");
    descriptions_ = JsonField::Member(root, "descriptions");
}

std::string Equip::GetDataFileName(const std::string& language) {
    // The code becomes part of a path: only a plain one is used.
    const std::string code =
        GameData::IsPlainLanguageCode(language) ? language : GameData::kDefaultLanguage;
    return (boost::format("Data/Equip/item_equipment_%s.txt") % code).str();
}

bool Equip::LoadData(const std::string& language) {
    std::string name = GetDataFileName(language);
    std::string text;
    // The texts take a few kilobytes; more is a damaged file.
    constexpr size_t kMaxFileBytes = 1u << 20;
    if (!engine::FileUtils::getInstance()->getContents(name, &text, kMaxFileBytes)) return false;
    if (!JsonSerializer::Deserialize(this, text)) {
        engine::log("Equip: %s does not parse", name.c_str());
        return false;
    }
    return true;
}

std::string Equip::GetTitleImage(int k) const {
    if (k < 0 || k >= kSelectionCount) return std::string();
    return (boost::format("item_title_%02d.png") % k).str();
}

// k is one above the item code, so k = 3 asks for item 2. Apart from 0, the range is left to
// GetItemInfo: its null answer becomes the empty string.
std::string Equip::GetDescription(int k) const {
    if (k == 0) return kGeneralHint;
    const ItemInfo* info = GetItemInfo(k - 1);
    return info ? info->description : std::string();
}

// The range starts at 1 because the general hint has no icon, unlike GetTitleImage, which accepts
// 0; k = 3 gives "item_icon_03.png".
std::string Equip::GetIconImage(int k) {
    if (k < 1 || k >= kSelectionCount) return std::string();
    return (boost::format("item_icon_%02d.png") % k).str();
}
