#pragma once

#include <string>

#include "Data/IJsonSerializable.h"

class GameDataFile;

/// The main player record kept in the save file: currencies, sound options, the best score, the
/// equipment slot locks and the first-use flags. Gems and coins are 64-bit and stay within
/// 0..kMaxBalance: setting, adding and subtracting saturate there (callers still check the
/// balance before they subtract; going below 0 is logged).
class GameData : public IJsonSerializable {
public:
    /// Number of equipment slots (the `inventoryLock` array).
    static constexpr int kSlotCount = 4;
    /// The most gems or coins a balance holds; balances stay within 0..kMaxBalance.
    static constexpr long long kMaxBalance = 999999999999;

    GameData();
    ~GameData() override = default;

    /// Every member back to its first-start value.
    void Init();
    /// Brings values read from a file into the range the game holds (balances 0..kMaxBalance,
    /// volumes 0..1), logging each one changed. `Deserialize`
    /// reads values as stored, since the save file's digest is taken over them.
    void ClampStoredValues();

    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    /// The save file that holds this record (not owned); `SetReviewReward` saves through it.
    void SetOwner(GameDataFile* owner) { owner_ = owner; }

    int GetVersion() const { return version_; }
    void SetVersion(int version) { version_ = version; }
    bool GetReadLicense() const { return readLicense_; }
    void SetReadLicense(bool read) { readLicense_ = read; }
    /// The language code of the text assets; always a plain code (see IsPlainLanguageCode).
    std::string GetLanguage() const { return language_; }
    /// Stores `language` when it is a plain code, else logs and stores the default "en".
    void SetLanguage(std::string language);
    bool GetMusic() const { return music_; }
    void SetMusic(bool on) { music_ = on; }
    bool GetSound() const { return sound_; }
    void SetSound(bool on) { sound_ = on; }
    /// Music volume, 0..1; stored only.
    float GetMusicVolume() const { return musicVolume_; }
    void SetMusicVolume(float volume);
    /// Effect volume, 0..1; stored only.
    float GetSoundVolume() const { return soundVolume_; }
    void SetSoundVolume(float volume);
    bool GetVibration() const { return vibration_; }
    void SetVibration(bool on) { vibration_ = on; }
    /// True while slot `slot` (0 to 3) is locked; false for any other index.
    bool GetInventoryLock(int slot) const;
    void SetInventoryLock(int slot, bool locked);
    /// Best score of a single game (points).
    long long GetHighScore() const { return highScore_; }
    void SetHighScore(long long score) { highScore_ = score; }
    /// True until the first-play tutorial has been seen.
    bool IsFirstInstall() const { return isFirstInstall_; }
    void SetFirstInstall(bool first) { isFirstInstall_ = first; }
    bool IsReviewReward() const { return isReviewReward_; }
    /// Stores the flag and saves the whole save file at once.
    void SetReviewReward(bool rewarded);

    /// Gem balance.
    long long GetTopaz() const { return topaz_; }
    void SetTopaz(long long topaz);
    void AddTopaz(long long amount);
    void SubTopaz(long long amount);

    /// Coin balance.
    long long GetCoin() const { return coin_; }
    void SetCoin(long long coin);
    /// Reports the gain to the coin quests (49, then 64), then adds it.
    void AddCoin(long long amount);
    void SubCoin(long long amount);

    /// True for two or three lower-case ASCII letters, optionally followed by "_" and two
    /// upper-case letters ("en", "kor", "zh_CN"): the only codes that may become part of an
    /// asset path.
    static bool IsPlainLanguageCode(const std::string& code);
    /// The default language code.
    static constexpr const char* kDefaultLanguage = "en";

private:
    void RefreshTopaz();
    void RefreshCoin();

    GameDataFile* owner_ = nullptr;

    int version_ = 1;
    bool readLicense_ = false;
    std::string language_;
    long long topaz_ = 0;
    long long coin_ = 0;
    bool music_ = true;
    bool sound_ = true;
    float musicVolume_ = 0.5f;
    float soundVolume_ = 0.5f;
    bool vibration_ = true;
    bool isFirstInstall_ = true;
    bool inventoryLock_[kSlotCount] = {false, false, false, true};
    long long highScore_ = 0;
    bool isReviewReward_ = false;
};
