#include "Data/QuestInformation.h"

#include <boost/tokenizer.hpp>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "Data/GameData.h"
#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace {

QuestInformation* gQuestInformation = nullptr;
const _QuestInfo kNoQuest;

// The build's language; it picks the quest file.
constexpr const char* kBuildLanguage = GameData::kDefaultLanguage;

}  // namespace

QuestInformation* QuestInformation::Instance() {
    if (gQuestInformation == nullptr) gQuestInformation = new QuestInformation;
    return gQuestInformation;
}

void QuestInformation::ReleaseInstance() {
    delete gQuestInformation;
    gQuestInformation = nullptr;
}

QuestInformation::QuestInformation() {
    const char* file = std::strcmp(kBuildLanguage, "kr") == 0 ? kQuestFileKorean : kQuestFile;
    std::string text;
    if (!engine::FileUtils::getInstance()->getContents(file, &text) ||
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
    for (const std::string& name : root.getMemberNames()) {  // ascending byte order
        const Json::Value& entry = JsonField::Member(root, name.c_str());
        _QuestInfo info;
        info.isCumulative = JsonField::GetBool(entry, "isCumulative", false);
        info.coinReward = JsonField::GetInt(entry, "coin_reward", 0);
        info.expReward = JsonField::GetInt(entry, "exp_reward", 0);
        info.coinPass = JsonField::GetInt(entry, "coin_pass", 0);
        info.level = JsonField::GetInt(entry, "level", 0);
        info.cumulativeMaxCnt = JsonField::GetInt(entry, "cumulativeMaxCnt", 0);
        info.conditionCnt = JsonField::GetInt(entry, "conditionCnt", 0);
        info.rewardLifeCnt = JsonField::GetInt(entry, "rewardLifeCnt", 0);
        info.rewardGroup = JsonField::GetInt(entry, "rewardGroup", 0);
        if (info.conditionCnt < 0) info.conditionCnt = 0;
        std::string targets = JsonField::GetString(entry, "completeCnt", "");
        std::vector<char> buffer(targets.begin(), targets.end());
        buffer.push_back('\0');
        setCompleteMaxCnt(info.conditionCnt, buffer.data(), info.completeCnt);
        info.title = JsonField::GetString(entry, "title", "");
        info.description = JsonField::GetString(entry, "description", "");
        quests_[index++] = std::move(info);
    }
}

void QuestInformation::setCompleteMaxCnt(int n, char* text, std::vector<int>& out) {
    out.clear();
    std::string source = text ? text : "";
    boost::char_separator<char> slash("/");
    boost::tokenizer<boost::char_separator<char>> tokens(source, slash);
    for (const std::string& token : tokens) {
        if (static_cast<int>(out.size()) >= n) break;
        out.push_back(std::atoi(token.c_str()));
    }
    if (static_cast<int>(out.size()) < n)
        engine::log(
            "QuestInformation: the targets \"%s\" hold fewer than %d numbers; the rest "
            "are 0",
            source.c_str(), n);
    while (static_cast<int>(out.size()) < n)
        out.push_back(0);
}

const _QuestInfo& QuestInformation::Find(int i) const {
    auto found = quests_.find(i);
    return found == quests_.end() ? kNoQuest : found->second;
}
