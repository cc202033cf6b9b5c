#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Data/IJsonSerializable.h"

/// One quest of the shipped quest list.
struct _QuestInfo {
    bool isCumulative = false;     ///< success needs the conditions met cumulativeMaxCnt times
    int coinReward = 0;            ///< coins paid when the reward is claimed
    int expReward = 0;             ///< experience points added when the reward is claimed
    int coinPass = 0;              ///< coins that skip the quest
    int level = 0;                 ///< the quest level (1, 2, ...) the quest belongs to
    int cumulativeMaxCnt = 0;      ///< times a cumulative quest must be met
    int conditionCnt = 0;          ///< number of conditions
    int rewardLifeCnt = 0;         ///< lives added when the reward is claimed
    int rewardGroup = 0;           ///< gems paid when this claim completes the quest level
    std::vector<int> completeCnt;  ///< one target per condition
    std::string title;             ///< shown in the list and in the in-game notice
    std::string description;       ///< shown in the quest detail
};

/// The read-only quest list, read from the shipped quest file on first use. Quest i is the i-th
/// member of the file's root object in ascending name order; 15 quests make one quest level.
class QuestInformation : public IJsonSerializable {
public:
    /// The quest file read when the build's language is "kr", and otherwise.
    static constexpr const char* kQuestFileKorean = "Data/QuestData_kor.json";
    static constexpr const char* kQuestFile = "Data/QuestData_en.json";

    // Bounds of the values a quest file may give; a value beyond them is cut to them, logged.
    /// Conditions per quest (the game reports at most two values).
    static constexpr int kMaxConditions = 8;
    /// Quest levels (the game's list has five).
    static constexpr int kMaxQuestLevel = 10000;
    /// Quests in the list (the game's list has 75).
    static constexpr int kMaxQuests = 10000;
    /// Times a cumulative quest must be met.
    static constexpr int kMaxCumulative = 1000000;
    /// The largest quest file read (bytes; the game's is about 26 KB).
    static constexpr size_t kMaxFileBytes = 1u << 20;

    static QuestInformation* Instance();
    static void ReleaseInstance();

    ~QuestInformation() override = default;

    /// Writes nothing: the list is read-only.
    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    /// Number of quests in the list.
    int GetQuestMaxCount() const { return static_cast<int>(quests_.size()); }
    // Facts of quest i; an index outside the list gives 0, false or the empty text.
    bool IsCumulative(int i) const { return Find(i).isCumulative; }
    int GetRewardCoin(int i) const { return Find(i).coinReward; }
    int GetRewardExp(int i) const { return Find(i).expReward; }
    int GetPassCoin(int i) const { return Find(i).coinPass; }
    int GetQuestLevel(int i) const { return Find(i).level; }
    int GetCumulativeMaxCnt(int i) const { return Find(i).cumulativeMaxCnt; }
    int GetConditionCnt(int i) const { return Find(i).conditionCnt; }
    int GetRewardLife(int i) const { return Find(i).rewardLifeCnt; }
    int GetRewardGroup(int i) const { return Find(i).rewardGroup; }
    /// A copy of quest i's targets, one per condition.
    std::vector<int> GetCompleteMaxCnt(int i) const { return Find(i).completeCnt; }
    std::string GetTitle(int i) const { return Find(i).title; }
    std::string GetDescription(int i) const { return Find(i).description; }

    /// Parses `n` numbers from a "/"-separated text ("10/1") into `out`; missing numbers are 0.
    void setCompleteMaxCnt(int n, char* text, std::vector<int>& out);

private:
    QuestInformation();
    const _QuestInfo& Find(int i) const;

    std::map<int, _QuestInfo> quests_;
};
