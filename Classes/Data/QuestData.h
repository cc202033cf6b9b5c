#pragma once

#include <map>
#include <string>
#include <vector>

#include "Data/IJsonSerializable.h"

/// The progress of one quest.
struct _QuestSaveData {
    bool isSuccess = false;             ///< every condition met (or passed with coins)
    bool isRewardCompleted = false;     ///< the reward was claimed
    int cntCumulative = 0;              ///< times a cumulative quest's conditions were met
    std::vector<int> cntQuestComplete;  ///< one counter per condition once used; empty = zeros
};

/// The quest progress of the current theme: the quest level, the per-quest progress and the
/// per-game notice counters. Stored under "theme<t>_Quest" (JSON) and "Theme<t>_QuestCurLevel"
/// (integer) for the current theme t.
class QuestData : public IJsonSerializable {
public:
    /// Quests in one quest level.
    static constexpr int kQuestsPerLevel = 15;

    QuestData();
    ~QuestData() override = default;

    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    // Progress of quest i; an absent entry is created fresh (not succeeded, no counters).
    bool IsSuccess(int i) { return entry(i).isSuccess; }
    /// Also raises the new-quest notice and counts one more quest completed in this game.
    void SetSuccess(int i, bool success);
    bool IsRewardCompleted(int i) { return entry(i).isRewardCompleted; }
    void SetRewardCompleted(int i, bool completed) { entry(i).isRewardCompleted = completed; }
    int GetCumulativeCnt(int i) { return entry(i).cntCumulative; }
    /// Adds one to quest i's cumulative count.
    void SetCumulativeCnt(int i);
    /// Quest i's counters (owned by the record).
    std::vector<int>& GetQuestCompleteCnt(int i) { return entry(i).cntQuestComplete; }
    /// Adds `values` to quest i's counters, each capped at its target; a missing value adds 0.
    void AddQuestCompleteCnt(int i, std::vector<int>& values);

    // Facts of quest i from the quest list.
    bool IsCumulative(int i) const;
    std::vector<int> GetQuestCompleteMaxCnt(int i) const;
    int GetQuestCumulativeMaxCnt(int i) const;
    int GetQuestLevel(int i) const;

    int GetCurLevel() const { return curLevel_; }
    void SetCurLevel(int level) { curLevel_ = level; }

    void SetNewQuestNoti(bool on) { newQuestNoti_ = on; }
    bool GetNewQuestNoti() const { return newQuestNoti_; }
    /// Starts a game's count of completed quests.
    void InitQuestCount() { newQuestCount_ = 0; }
    void AddNewQuestCount() { newQuestCount_ += 1; }
    int GetNewQuestCount() const { return newQuestCount_; }

    /// Stores the progress and the quest level of the current theme; flushes the store.
    void SaveData();
    /// Reads the current theme's progress; absent or unparsable text leaves it as it is.
    void ReadData();

    /// The settings-store keys of theme `theme`: "theme<t>_Quest" and "Theme<t>_QuestCurLevel".
    static std::string GetQuestKey(int theme);
    static std::string GetQuestLevelKey(int theme);

protected:
    /// The progress entries by quest index.
    const std::map<int, _QuestSaveData>& GetEntries() const { return entries_; }

private:
    _QuestSaveData& entry(int i) { return entries_[i]; }

    int curLevel_ = 1;
    bool newQuestNoti_ = false;
    int newQuestCount_ = 0;
    std::map<int, _QuestSaveData> entries_;
};
