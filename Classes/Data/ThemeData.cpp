/*
 * Keeps the current theme in memory and each theme's release flag in the settings store. One
 * isRelease_ field serves both themes: ReadData, and IsThemeLock through it, replaces it with the
 * flag of the theme asked for, and SaveData writes whatever it holds. A theme must therefore be
 * read before it is changed and saved.
 */
#include "Data/ThemeData.h"

#include "Data/JsonField.h"
#include "Data/RecordStore.h"

namespace {
ThemeData* gThemeData = nullptr;
}

ThemeData* ThemeData::Instance() {
    if (gThemeData == nullptr) gThemeData = new ThemeData;
    return gThemeData;
}

void ThemeData::ReleaseInstance() {
    delete gThemeData;
    gThemeData = nullptr;
}

ThemeData::ThemeData() {
    // Theme 0 is the one in use: it is released at the first start.
    ReadData(THEME0);
    // Writes only when the stored flag is not yet true, so later starts skip the flush.
    if (!isRelease_) {
        isRelease_ = true;
        SaveData(THEME0);
    }
}

void ThemeData::Serialize(Json::Value& root) {
    root["isRelease"] = isRelease_;
}

void ThemeData::Deserialize(Json::Value& root) {
    isRelease_ = JsonField::GetBool(root, "isRelease", false);
}

std::string ThemeData::GetThemeKeyName(_themeKey key) {
    // Any key other than THEME1 falls back to "theme0".
    return key == THEME1 ? "theme1" : "theme0";
}

void ThemeData::ReadData(_themeKey key) {
    std::string text = RecordStore::GetText(GetThemeKeyName(key));
    if (text.empty()) {
        isRelease_ = false;
        return;
    }
    RecordStore::Read(this, GetThemeKeyName(key));
}

void ThemeData::SaveData(_themeKey key) {
    RecordStore::Save(this, GetThemeKeyName(key));
}

bool ThemeData::IsThemeLock(_themeKey key) {
    ReadData(key);
    return isRelease_;
}
