/*
 * Keeps the current theme's quest progress in memory, one entry per quest index, and carries it to
 * and from the settings store as JSON. The constructor either creates fresh entries and saves
 * them, or loads the stored level and progress. The setters change memory alone, so a caller that
 * wants a change kept must call SaveData afterwards. Targets and condition counts come from
 * QuestInformation, whose indexes must match those of the entries.
 */
#include "Data/QuestData.h"

#include <boost/format.hpp>

#include <algorithm>
#include <climits>
#include <utility>

#include "Data/JsonField.h"
#include "Data/QuestInformation.h"
#include "Data/RecordStore.h"
#include "Data/ThemeData.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

// The entry name of quest index i of theme t is this with t and i + 1 ("theme0_quset_01"); the
// spelling is the stored one.
constexpr const char* kEntryNameFormat = "theme%d_quset_%02d";

// Asked anew for each save and read, while the entries carry no theme of their own: progress read
// under theme 0 and saved while theme 1 is current lands under theme 1's keys.
int CurrentTheme() {
    return ThemeData::Instance()->GetCurTheme();
}

}  // namespace

QuestData::QuestData() {
    const int theme = CurrentTheme();
    QuestInformation* list = QuestInformation::Instance();
    if (RecordStore::GetText(GetQuestKey(theme)).empty()) {
        // A first start: every quest fresh, with zero counters.
        for (int i = 0; i < list->GetQuestMaxCount(); ++i)
            entries_[i].cntQuestComplete.assign(std::max(0, list->GetConditionCnt(i)), 0);
        SaveData();
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The default -1 stands for an absent key; it and a stored 0 or less take the else branch,
    // which writes the initial level 1.
    int level = store->getIntegerForKey(GetQuestLevelKey(theme), -1);
    if (level > 0) {
        // One past the last quest level is "every quest done"; beyond any list is damage.
        curLevel_ = std::min(level, QuestInformation::kMaxQuestLevel + 1);
        if (curLevel_ != level)
            engine::log("QuestData: stored quest level %d is beyond any quest list; clamped to %d",
                        level, curLevel_);
    } else {
        store->setIntegerForKey(GetQuestLevelKey(theme), curLevel_);
        store->flush();
    }
    ReadData();
}

std::string QuestData::GetQuestKey(int theme) {
    return (boost::format("theme%d_Quest") % theme).str();
}

// The capital T is part of the stored key, unlike in GetQuestKey; changing it would lose the
// levels already stored.
std::string QuestData::GetQuestLevelKey(int theme) {
    return (boost::format("Theme%d_QuestCurLevel") % theme).str();
}

void QuestData::Serialize(Json::Value& root) {
    root = Json::Value(Json::objectValue);
    const int theme = CurrentTheme();
    for (const auto& [index, progress] : entries_) {
        Json::Value quest(Json::objectValue);
        quest["isSuccess"] = progress.isSuccess;
        quest["isRewardCompleted"] = progress.isRewardCompleted;
        quest["cntCumulative"] = progress.cntCumulative;
        for (size_t c = 0; c < progress.cntQuestComplete.size(); ++c)
            quest[(boost::format("cntQuestComplete%d") % c).str()] = progress.cntQuestComplete[c];
        // Deserialize goes by the sorted position of the names, so the two-digit padding matters:
        // index 8 gives 09 and index 9 gives 10, in that order, whereas an unpadded 10 would sort
        // before 9.
        root[(boost::format(kEntryNameFormat) % theme % (index + 1)).str()] = quest;
    }
}

void QuestData::Deserialize(Json::Value& root) {
    if (!root.isObject()) {
        engine::log("QuestData: the stored progress is not a JSON object; it is not read");
        return;
    }
    QuestInformation* list = QuestInformation::Instance();
    entries_.clear();
    int index = 0;
    for (const std::string& name : root.getMemberNames()) {  // position i is quest i
        const Json::Value& quest = JsonField::Member(root, name.c_str());
        _QuestSaveData progress;
        progress.isSuccess = JsonField::GetBool(quest, "isSuccess", false);
        progress.isRewardCompleted = JsonField::GetBool(quest, "isRewardCompleted", false);
        progress.cntCumulative = JsonField::GetInt(quest, "cntCumulative", 0);
        if (progress.cntCumulative < 0 ||
            progress.cntCumulative > QuestInformation::kMaxCumulative) {
            const int clamped =
                std::clamp(progress.cntCumulative, 0, QuestInformation::kMaxCumulative);
            engine::log("QuestData: %s: stored cumulative count %d clamped to %d", name.c_str(),
                        progress.cntCumulative, clamped);
            progress.cntCumulative = clamped;
        }
        // The quest list decides how many counters there are: a stored counter beyond its
        // condition count is dropped and a missing one starts at 0.
        for (int c = 0; c < list->GetConditionCnt(index); ++c) {
            std::string key = (boost::format("cntQuestComplete%d") % c).str();
            progress.cntQuestComplete.push_back(JsonField::GetInt(quest, key.c_str(), 0));
        }
        entries_[index++] = std::move(progress);
    }
}

void QuestData::SetSuccess(int i, bool success) {
    entry(i).isSuccess = success;
    newQuestNoti_ = true;
    AddNewQuestCount();
}

void QuestData::SetCumulativeCnt(int i) {
    int& count = entry(i).cntCumulative;
    // Limiting before the addition keeps the sum from overflowing: at the maximum M, min gives M -
    // 1 and the result is M again.
    count = std::min(count, QuestInformation::kMaxCumulative - 1) + 1;
}

void QuestData::AddQuestCompleteCnt(int i, std::vector<int>& values) {
    QuestInformation* list = QuestInformation::Instance();
    const int conditions = std::max(0, list->GetConditionCnt(i));
    const std::vector<int> targets = list->GetCompleteMaxCnt(i);
    std::vector<int>& counters = entry(i).cntQuestComplete;
    if (counters.size() < static_cast<size_t>(conditions)) counters.resize(conditions, 0);
    for (int c = 0; c < conditions; ++c) {
        long long value = c < static_cast<int>(values.size()) ? values[c] : 0;
        long long target = c < static_cast<int>(targets.size()) ? targets[c] : 0;
        // Summed in long long so that it cannot overflow before the cap applies: 8 plus 5 with
        // target 10 becomes 10. A condition without a target has the cap 0.
        long long sum = counters[c] + value;
        counters[c] = static_cast<int>(std::clamp<long long>(sum, INT_MIN, std::max(target, 0ll)));
    }
}

bool QuestData::IsCumulative(int i) const {
    return QuestInformation::Instance()->IsCumulative(i);
}

std::vector<int> QuestData::GetQuestCompleteMaxCnt(int i) const {
    return QuestInformation::Instance()->GetCompleteMaxCnt(i);
}

int QuestData::GetQuestCumulativeMaxCnt(int i) const {
    return QuestInformation::Instance()->GetCumulativeMaxCnt(i);
}

int QuestData::GetQuestLevel(int i) const {
    return QuestInformation::Instance()->GetQuestLevel(i);
}

void QuestData::SaveData() {
    const int theme = CurrentTheme();
    engine::UserDefault::getInstance()->setIntegerForKey(GetQuestLevelKey(theme), curLevel_);
    RecordStore::Save(this, GetQuestKey(theme));
}

// Leaves curLevel_ alone; within this class only the constructor reads the stored level.
void QuestData::ReadData() {
    RecordStore::Read(this, GetQuestKey(CurrentTheme()));
}
