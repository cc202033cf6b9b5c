#pragma once

#include <string>

#include "Data/IJsonSerializable.h"

/// A theme; it selects the settings-store keys of the theme record and of its quest progress.
enum _themeKey : int {
    THEME0 = 0,
    THEME1 = 1,
};

/// The current theme and the stored release flag of each theme. Theme 0 is released at the first
/// start and stays current for the whole run.
class ThemeData : public IJsonSerializable {
public:
    static ThemeData* Instance();
    static void ReleaseInstance();

    ~ThemeData() override = default;

    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    /// The current theme (not stored; 0 at every start).
    _themeKey GetCurTheme() const { return curTheme_; }
    void SetCurTheme(int theme) { curTheme_ = static_cast<_themeKey>(theme); }

    /// Reads the release flag of `key`'s theme ("theme0" / "theme1"); false when never stored.
    void ReadData(_themeKey key);
    /// Stores the release flag under `key`'s theme and flushes the store.
    void SaveData(_themeKey key);
    /// True when `key`'s theme is released (it reads the stored flag first).
    bool IsThemeLock(_themeKey key);

    /// The settings-store key of a theme record: "theme0" or "theme1".
    static std::string GetThemeKeyName(_themeKey key);

private:
    ThemeData();

    _themeKey curTheme_ = THEME0;
    bool isRelease_ = false;
};
