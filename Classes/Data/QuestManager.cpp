#include "Data/QuestManager.h"

#include "Data/GameData.h"
#include "Data/LifeSystem.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/RecordHub.h"
#include "engine/base/Log.h"

namespace {

QuestManager* gQuestManager = nullptr;

// The save file's record, through the hub; null (logged) while no game manager exists.
GameData* Record(const char* operation) {
    RecordHub* hub = RecordHub::Get();
    if (hub == nullptr) engine::log("QuestManager::%s: no save file is open", operation);
    return hub != nullptr ? hub->GetSaveData() : nullptr;
}

}  // namespace

QuestManager* QuestManager::Instance() {
    if (gQuestManager == nullptr) gQuestManager = new QuestManager;
    return gQuestManager;
}

void QuestManager::ReleaseInstance() {
    delete gQuestManager;
    gQuestManager = nullptr;
}

QuestManager::QuestManager() {
    QuestInformation* list = QuestInformation::Instance();
    const int count = list->GetQuestMaxCount();
    lastLevel_ = count > 0 ? list->GetQuestLevel(count - 1) + 1 : 1;
    // Without a list nothing says where it ends, and the stored level is kept for when it is back.
    if (count > 0 && GetCurLevel() > lastLevel_) {
        engine::log("QuestManager: stored quest level %d is past the last one; clamped to %d",
                    GetCurLevel(), lastLevel_);
        SetCurLevel(lastLevel_);
    }
    // A succeeded quest of the current level still waiting for its claim raises the notice.
    const int first = (GetCurLevel() - 1) * kQuestsPerLevel;
    for (int i = first; i < first + kQuestsPerLevel && i < count; ++i) {
        if (i < 0 || GetQuestLevel(i) != GetCurLevel()) continue;
        if (IsSuccess(i) && !IsRewardCompleted(i)) SetNewQuestNoti(true);
    }
}

void QuestManager::CheckQuest(_themeKey theme, int quest, std::vector<int>& values) {
    if (theme == ThemeData::Instance()->GetCurTheme() && GetQuestLevel(quest) == GetCurLevel() &&
        !IsSuccess(quest)) {
        AddQuestCompleteCnt(quest, values);
        const std::vector<int> targets = GetQuestCompleteMaxCnt(quest);
        const std::vector<int>& counters = GetQuestCompleteCnt(quest);
        bool met = true;
        for (size_t c = 0; c < targets.size(); ++c)
            if (c >= counters.size() || counters[c] < targets[c]) met = false;

        if (IsCumulative(quest)) {
            if (met) {
                SetCumulativeCnt(quest);
                if (GetCumulativeCnt(quest) >= GetQuestCumulativeMaxCnt(quest))
                    SetSuccess(quest, true);
            }
        } else if (met) {
            SetSuccess(quest, true);
        }

        RecordHub* hub = RecordHub::Get();
        if (IsSuccess(quest) && hub != nullptr && hub->IsPlayState())
            hub->ShowPlayQuestNoti(QuestInformation::Instance()->GetTitle(quest));
    }
    values.clear();
}

void QuestManager::ClearQuestData() {
    const int level = GetCurLevel();
    const int count = QuestInformation::Instance()->GetQuestMaxCount();
    for (int i = (level - 1) * kQuestsPerLevel; i < level * kQuestsPerLevel && i < count; ++i) {
        if (i < 0 || GetQuestLevel(i) != level) continue;
        if (!IsSuccess(i) && !IsCumulative(i)) GetQuestCompleteCnt(i).clear();
    }
}

bool QuestManager::IsUpdateLevel() {
    const int level = GetCurLevel();
    const int count = QuestInformation::Instance()->GetQuestMaxCount();
    int i = (level - 1) * kQuestsPerLevel;
    // The current level's quests and the first of the next level.
    for (; i <= level * kQuestsPerLevel && i < count; ++i) {
        if (i < 0 || IsRewardCompleted(i)) continue;
        if (GetQuestLevel(i) == level) return false;
        SetCurLevel(GetQuestLevel(i));
        return true;
    }
    if (i >= count && lastLevel_ == level + 1) {
        SetCurLevel(lastLevel_);
        return true;
    }
    return false;
}

QuestClaimResult QuestManager::ClaimReward(int i) {
    QuestInformation* list = QuestInformation::Instance();
    if (GetQuestLevel(i) != GetCurLevel() || !IsSuccess(i) || IsRewardCompleted(i))
        return QUEST_CLAIM_NOT_READY;
    GameData* record = Record("ClaimReward");
    if (record == nullptr) return QUEST_CLAIM_NOT_READY;
    if (record->GetCoin() + list->GetRewardCoin(i) > kMaxCoin) return QUEST_CLAIM_COIN_LIMIT;

    // The claim is spent and written first, then the reward is paid and written: a process
    // killed in between loses the reward at worst, and never lets it be claimed twice.
    SetRewardComplete(i);
    SaveData();

    RecordHub* hub = RecordHub::Get();
    record->AddCoin(list->GetRewardCoin(i));
    PlayerDataManager::Instance()->AddPlayerExp(list->GetRewardExp(i));
    hub->UpdateMainMenuLevelGauge();
    hub->StopLifeBarTime();
    LifeSystem::Instance()->AddLifeCnt(list->GetRewardLife(i));

    QuestClaimResult result = QUEST_CLAIM_DONE;
    if (IsUpdateLevel()) {
        record->AddTopaz(list->GetRewardGroup(i));
        result = QUEST_CLAIM_QUEST_LEVELUP;
    } else if (PlayerDataManager::Instance()->IsLevelUp()) {
        result = QUEST_CLAIM_PLAYER_LEVELUP;
    }
    SaveData();
    hub->SaveSaveData();
    return result;
}

bool QuestManager::PassQuestWithCoins(int i) {
    if (GetQuestLevel(i) != GetCurLevel() || IsSuccess(i)) return true;
    GameData* record = Record("PassQuestWithCoins");
    if (record == nullptr) return false;
    const int price = QuestInformation::Instance()->GetPassCoin(i);
    if (record->GetCoin() < price) return false;
    // The coins are taken and written before the quest is passed: a process killed in between
    // loses the coins at worst, and never passes the quest for free.
    record->SubCoin(price);
    if (!RecordHub::Get()->SaveSaveData()) {
        engine::log(
            "QuestManager::PassQuestWithCoins: the coins could not be saved; quest %d "
            "stays open",
            i);
        record->SetCoin(record->GetCoin() + price);  // not AddCoin: no coins were won
        return true;
    }
    SetPassQuest(i);
    SaveData();
    return true;
}
