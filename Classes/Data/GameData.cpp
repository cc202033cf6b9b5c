/*
 * Holds the player's balances, options, slot locks and first-use flags in memory and converts them
 * to and from JSON. Deserialize takes stored values raw; GameDataFile checks the digest over them
 * and only then calls ClampStoredValues and SetLanguage. Later balance changes saturate and then
 * tell the RecordHub, if there is one, to redraw the main menu. Coins added are first reported to
 * the QuestManager. Only SetReviewReward writes the save file itself; other changes stay in memory
 * until something else saves.
 */
#include "Data/GameData.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Data/GameDataFile.h"
#include "Data/JsonField.h"
#include "Data/QuestManager.h"
#include "Data/RecordHub.h"
#include "engine/base/Log.h"

namespace {

// First-start values of the record.
constexpr int kDefaultVersion = 1;
constexpr long long kDefaultTopaz = 10;   // gems
constexpr long long kDefaultCoin = 1000;  // coins
constexpr float kDefaultVolume = 0.5f;    // 0..1
constexpr bool kDefaultSlotLocks[GameData::kSlotCount] = {false, false, false, true};

// The quests that count coins gained, reported in this order.
constexpr int kCoinQuests[] = {49, 64};

// Quest values are 32-bit; a larger amount counts as the largest one.
int QuestValue(long long amount) {
    if (amount > INT_MAX) return INT_MAX;
    if (amount < INT_MIN) return INT_MIN;
    return static_cast<int>(amount);
}

// `value` within lo..hi, logging under `what` when it was not.
template <typename T>
T Clamped(T value, T lo, T hi, const char* what) {
    // A NaN volume fails both tests here and the comparison below as well, so it comes out as hi,
    // 1.0.
    if (value >= lo && value <= hi) return value;
    T clamped = value < lo ? lo : hi;
    engine::log("GameData: %s %s is outside %s..%s; clamped to %s", what,
                std::to_string(value).c_str(), std::to_string(lo).c_str(),
                std::to_string(hi).c_str(), std::to_string(clamped).c_str());
    return clamped;
}

// balance + amount within 0..kMaxBalance, for any amount (no intermediate overflows). A result
// below zero is a caller that did not check the balance first: logged.
long long MovedBalance(long long balance, long long amount, const char* what) {
    long long result;
    // A sum can overflow only when both operands have the same sign, so the sign of amount alone
    // tells which end was passed. A balance of 5 plus LLONG_MAX becomes kMaxBalance.
    if (__builtin_add_overflow(balance, amount, &result))
        result = amount > 0 ? GameData::kMaxBalance : 0;
    // Example: 1000 coins and an amount of -1200 give -200, which is logged and stored as 0.
    if (result < 0) {
        engine::log("GameData: %s would go below 0; it stays at 0", what);
        return 0;
    }
    return std::min(result, GameData::kMaxBalance);
}

// -amount, for any amount.
long long Negated(long long amount) {
    // The negative of LLONG_MIN does not fit in a long long, and computing it would be undefined;
    // the largest value is one short of it and saturates the balance just the same.
    return amount == LLONG_MIN ? LLONG_MAX : -amount;
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

}  // namespace

GameData::GameData() {
    language_.clear();
    Init();
}

// Leaves owner_ alone, so a record that GameDataFile::Load resets can still save through its file.
// The balances are assigned directly, without a main menu refresh.
void GameData::Init() {
    version_ = kDefaultVersion;
    readLicense_ = false;
    language_ = kDefaultLanguage;
    topaz_ = kDefaultTopaz;
    coin_ = kDefaultCoin;
    music_ = true;
    sound_ = true;
    musicVolume_ = kDefaultVolume;
    soundVolume_ = kDefaultVolume;
    vibration_ = true;
    isFirstInstall_ = true;
    for (int i = 0; i < kSlotCount; ++i)
        inventoryLock_[i] = kDefaultSlotLocks[i];
    highScore_ = 0;
    isReviewReward_ = false;
}

// GameDataFile takes its digest over the text made from this value. Renaming, adding or retyping a
// key therefore changes the digest recomputed for files already written, and they then load with
// their values only if the digest of their data text as stored matches.
void GameData::Serialize(Json::Value& root) {
    root["version"] = version_;
    root["readLicense"] = readLicense_;
    root["language"] = language_;
    // The cast picks one Json::Value constructor: where Json::Int64 is long, a plain long long
    // would be ambiguous.
    root["topaz"] = Json::Int64(topaz_);
    root["coin"] = Json::Int64(coin_);
    root["music"] = music_;
    root["sound"] = sound_;
    root["musicVolume"] = static_cast<double>(musicVolume_);
    root["soundVolume"] = static_cast<double>(soundVolume_);
    root["vibration"] = vibration_;
    root["isFirstInstall"] = isFirstInstall_;
    Json::Value locks(Json::arrayValue);
    for (bool locked : inventoryLock_)
        locks.append(locked);
    root["inventoryLock"] = locks;
    root["highScore"] = Json::Int64(highScore_);
    root["isReviewReward"] = isReviewReward_;
}

void GameData::Deserialize(Json::Value& root) {
    // A missing key reads as 0, false or the empty string; the save file's digest then tells
    // whether the record is the one that was written.
    version_ = JsonField::GetInt(root, "version", 0);
    readLicense_ = JsonField::GetBool(root, "readLicense", false);
    language_ = JsonField::GetString(root, "language", "");
    topaz_ = JsonField::GetInt64(root, "topaz", 0);
    coin_ = JsonField::GetInt64(root, "coin", 0);
    music_ = JsonField::GetBool(root, "music", false);
    sound_ = JsonField::GetBool(root, "sound", false);
    musicVolume_ = JsonField::GetFloat(root, "musicVolume", 0);
    soundVolume_ = JsonField::GetFloat(root, "soundVolume", 0);
    vibration_ = JsonField::GetBool(root, "vibration", false);
    isFirstInstall_ = JsonField::GetBool(root, "isFirstInstall", false);
    // At most four elements; slots beyond a shorter array keep their values.
    const Json::Value& locks = JsonField::Member(root, "inventoryLock");
    if (!locks.isNull() && !locks.isArray())
        engine::log("GameData: \"inventoryLock\" is not an array; the slot locks are kept");
    // isArray is tested before size because a JSON object has a size too, and indexing it by
    // number is not allowed. The current lock is passed as the fallback for an element.
    for (unsigned i = 0; i < kSlotCount && locks.isArray() && i < locks.size(); ++i)
        inventoryLock_[i] = JsonField::GetBoolAt(locks, i, inventoryLock_[i]);
    highScore_ = JsonField::GetInt64(root, "highScore", 0);
    isReviewReward_ = JsonField::GetBool(root, "isReviewReward", false);
}

void GameData::ClampStoredValues() {
    topaz_ = Clamped(topaz_, 0ll, kMaxBalance, "gems");
    coin_ = Clamped(coin_, 0ll, kMaxBalance, "coins");
    musicVolume_ = Clamped(musicVolume_, 0.0f, 1.0f, "music volume");
    soundVolume_ = Clamped(soundVolume_, 0.0f, 1.0f, "sound volume");
}

void GameData::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void GameData::SetSoundVolume(float volume) {
    soundVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Load passes the stored language back through here, so a file without the key, read as the empty
// string, ends up with the default.
void GameData::SetLanguage(std::string language) {
    if (!IsPlainLanguageCode(language)) {
        engine::log("GameData: \"%s\" is not a plain language code; using \"%s\"", language.c_str(),
                    kDefaultLanguage);
        language = kDefaultLanguage;
    }
    language_ = language;
}

// Counts the leading lower-case letters, then judges what follows. "zh_CN" has 2 letters and size
// 5 = 2 + 3, so it passes; "english" has 7 letters and fails; "en-US" fails at the dash.
bool GameData::IsPlainLanguageCode(const std::string& code) {
    size_t letters = 0;
    while (letters < code.size() && IsLower(code[letters]))
        ++letters;
    if (letters < 2 || letters > 3) return false;
    if (letters == code.size()) return true;
    // The size test comes first, which keeps the three index reads inside the string.
    return code.size() == letters + 3 && code[letters] == '_' && IsUpper(code[letters + 1]) &&
           IsUpper(code[letters + 2]);
}

bool GameData::GetInventoryLock(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return false;
    return inventoryLock_[slot];
}

void GameData::SetInventoryLock(int slot, bool locked) {
    if (slot < 0 || slot >= kSlotCount) return;
    inventoryLock_[slot] = locked;
}

void GameData::SetReviewReward(bool rewarded) {
    isReviewReward_ = rewarded;
    // Without an owner the flag changes in memory only.
    if (owner_ != nullptr) owner_->Save();
}

void GameData::SetTopaz(long long topaz) {
    topaz_ = std::clamp(topaz, 0ll, kMaxBalance);
    RefreshTopaz();
}

void GameData::AddTopaz(long long amount) {
    topaz_ = MovedBalance(topaz_, amount, "the gems");
    RefreshTopaz();
}

void GameData::SubTopaz(long long amount) {
    // Subtracting is adding the negated amount, so it shares the limits of AddTopaz; a negative
    // amount raises the balance.
    topaz_ = MovedBalance(topaz_, Negated(amount), "the gems");
    RefreshTopaz();
}

void GameData::SetCoin(long long coin) {
    coin_ = std::clamp(coin, 0ll, kMaxBalance);
    RefreshCoin();
}

void GameData::AddCoin(long long amount) {
    // The quests learn of the gain before the balance changes. The check empties the list, so
    // the amount goes in again for the second quest.
    std::vector<int> values;
    for (int quest : kCoinQuests) {
        // The quests get the requested amount, not what the balance really gains: at kMaxBalance a
        // gain is still reported in full. 5,000,000,000 coins are reported as 2,147,483,647.
        values.push_back(QuestValue(amount));
        QuestManager::Instance()->CheckQuest(THEME0, quest, values);
    }
    coin_ = MovedBalance(coin_, amount, "the coins");
    RefreshCoin();
}

void GameData::SubCoin(long long amount) {
    // Goes past the quests: coins that a negative amount adds here are not reported as a gain.
    coin_ = MovedBalance(coin_, Negated(amount), "the coins");
    RefreshCoin();
}

void GameData::RefreshTopaz() {
    // With no hub the new balance is simply kept and no screen is told.
    if (RecordHub* hub = RecordHub::Get()) hub->UpdateMainMenuTopaz();
}

void GameData::RefreshCoin() {
    if (RecordHub* hub = RecordHub::Get()) hub->UpdateMainMenuCoin();
}
