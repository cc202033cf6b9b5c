/*
 * Loads the quest list from a JSON file when Instance() is first called and then answers lookups
 * by quest index from memory. The constructor picks the file by language, and parsing leads into
 * Deserialize, which turns each entry into a _QuestInfo with its numbers held in range. When the
 * file cannot be read or parsed, the failure is logged and Find answers with a shared blank quest.
 */
#include "Data/QuestInformation.h"

#include <boost/tokenizer.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Data/GameData.h"
#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "Data/LifeSystem.h"
#include "Data/PlayerData.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace {

QuestInformation* gQuestInformation = nullptr;
// Static, because Find returns a reference to it for an index without a quest.
const _QuestInfo kNoQuest;

// The most coins or gems one quest pays or costs: the coin limit of a claim.
constexpr int kMaxCoinAmount = 99999999;

// The build's language; it picks the quest file.
constexpr const char* kBuildLanguage = GameData::kDefaultLanguage;

}  // namespace

QuestInformation* QuestInformation::Instance() {
    if (gQuestInformation == nullptr) gQuestInformation = new QuestInformation;
    return gQuestInformation;
}

// Resetting the pointer lets the next Instance() call build the list anew from the file.
void QuestInformation::ReleaseInstance() {
    delete gQuestInformation;
    gQuestInformation = nullptr;
}

QuestInformation::QuestInformation() {
    const char* file = std::strcmp(kBuildLanguage, "kr") == 0 ? kQuestFileKorean : kQuestFile;
    std::string text;
    if (!engine::FileUtils::getInstance()->getContents(file, &text, kMaxFileBytes) ||
        !JsonSerializer::Deserialize(this, text))
        engine::log("QuestInformation: %s could not be read; there are no quests", file);
}

void QuestInformation::Serialize(Json::Value& /*root*/) {}

void QuestInformation::Deserialize(Json::Value& root) {
    quests_.clear();
    if (!root.isObject()) {
        engine::log("QuestInformation: the quest list is not a JSON object; no quests");
        return;
    }
    int index = 0;
    // The position in name order becomes the quest index, and QuestData keeps progress by that
    // index: a new name that sorts third takes index 2 and moves each later quest up by one, away
    // from its stored progress.
    for (const std::string& name : root.getMemberNames()) {  // ascending byte order
        if (index == kMaxQuests) {
            engine::log(
                "QuestInformation: the list holds more than %d quests; the rest are left "
                "out",
                kMaxQuests);
            break;
        }
        const Json::Value& entry = JsonField::Member(root, name.c_str());
        // Every number within what a claim, a skip or a report can hold.
        const std::string where = "QuestInformation: " + name;
        auto number = [&entry, &where](const char* key, int hi) {
            return JsonField::GetIntWithin(entry, key, 0, hi, 0, where);
        };
        _QuestInfo info;
        info.isCumulative = JsonField::GetBool(entry, "isCumulative", false);
        info.coinReward = number("coin_reward", kMaxCoinAmount);
        info.expReward = number("exp_reward", PlayerData::kMaxPlayerExp);
        info.coinPass = number("coin_pass", kMaxCoinAmount);
        info.level = number("level", kMaxQuestLevel);
        info.cumulativeMaxCnt = number("cumulativeMaxCnt", kMaxCumulative);
        info.conditionCnt = number("conditionCnt", kMaxConditions);
        info.rewardLifeCnt = number("rewardLifeCnt", LifeSystem::kMaxLifeCnt);
        info.rewardGroup = number("rewardGroup", kMaxCoinAmount);
        // setCompleteMaxCnt takes a writable char pointer, hence the copy; the added terminator
        // also gives an empty string a valid buffer.
        std::string targets = JsonField::GetString(entry, "completeCnt", "");
        std::vector<char> buffer(targets.begin(), targets.end());
        buffer.push_back('\0');
        setCompleteMaxCnt(info.conditionCnt, buffer.data(), info.completeCnt);
        info.title = JsonField::GetString(entry, "title", "");
        info.description = JsonField::GetString(entry, "description", "");
        quests_[index++] = std::move(info);
    }
}

// Leaves exactly n targets in `out`, after n is clamped. Empty tokens are dropped, so with n = 3
// the text "5//7" gives 5, 7, 0 and not 5, 0, 7; numbers beyond n are ignored.
void QuestInformation::setCompleteMaxCnt(int n, char* text, std::vector<int>& out) {
    out.clear();
    n = std::clamp(n, 0, kMaxConditions);
    // The tokenizer holds iterators into this string, so it must be a named one that outlives the
    // loop.
    std::string source = text ? text : "";
    boost::char_separator<char> slash("/");
    boost::tokenizer<boost::char_separator<char>> tokens(source, slash);
    for (const std::string& token : tokens) {
        if (static_cast<int>(out.size()) >= n) break;
        // A target is a count: 0 up to the largest int (strtoll, unlike atoi, is defined for
        // any text).
        const long long target = std::strtoll(token.c_str(), nullptr, 10);
        out.push_back(static_cast<int>(std::clamp<long long>(target, 0, INT_MAX)));
    }
    if (static_cast<int>(out.size()) < n)
        engine::log(
            "QuestInformation: the targets \"%s\" hold fewer than %d numbers; the rest "
            "are 0",
            source.c_str(), n);
    while (static_cast<int>(out.size()) < n)
        out.push_back(0);
}

// A miss inserts nothing. A reference to a listed quest stays valid until Deserialize clears the
// list or the instance is released.
const _QuestInfo& QuestInformation::Find(int i) const {
    auto found = quests_.find(i);
    return found == quests_.end() ? kNoQuest : found->second;
}
