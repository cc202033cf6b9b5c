#pragma once

#include <vector>

#include "Data/QuestData.h"
#include "Data/ThemeData.h"

/// What claiming a quest's reward led to; the quest screen shows the matching pop-up.
enum QuestClaimResult : int {
    QUEST_CLAIM_NOT_READY = 0,       ///< not a succeeded, unclaimed quest of the current level
    QUEST_CLAIM_COIN_LIMIT = 1,      ///< refused: the coins would pass kMaxCoin
    QUEST_CLAIM_DONE = 2,            ///< reward paid
    QUEST_CLAIM_QUEST_LEVELUP = 3,   ///< reward paid and the quest level rose (its gems paid)
    QUEST_CLAIM_PLAYER_LEVELUP = 4,  ///< reward paid and the player gained a level
};

/// The quest system: the event entry point of the game and the quest-level rules, on top of the
/// current theme's progress. Reached through Instance().
class QuestManager : public QuestData {
public:
    /// The most coins a reward may bring the balance to.
    static constexpr long long kMaxCoin = 99999999;

    static QuestManager* Instance();
    static void ReleaseInstance();

    ~QuestManager() override = default;

    /// Reports an event for quest `quest` with `values` (one per condition). Only quests of the
    /// current theme and quest level that have not yet succeeded advance. `values` is always
    /// emptied, so callers reuse one list.
    void CheckQuest(_themeKey theme, int quest, std::vector<int>& values);
    /// Drops the counters of the current level's unfinished one-game quests (end of a game).
    void ClearQuestData();
    /// Advances the quest level when every quest of it has been claimed; true when it did.
    bool IsUpdateLevel();
    void SetRewardComplete(int i) { SetRewardCompleted(i, true); }
    /// Marks quest i as succeeded (skipped with coins).
    void SetPassQuest(int i) { SetSuccess(i, true); }
    /// The level after the list's last one: no quest is active there.
    int GetQuestLastLevel() const { return lastLevel_; }

    /// The record side of claiming quest i's reward on the quest screen: marks it claimed and
    /// writes the quests first, then pays coins, experience and lives, and the level's gems when
    /// the quest level rises, and writes the quests and the save file (a process killed part way
    /// may lose the reward, never pays it twice).
    QuestClaimResult ClaimReward(int i);
    /// The record side of skipping quest i with coins: false (nothing changed) when the coins are
    /// fewer than its pass price, which sends the player to the coin shop. Otherwise the coins are
    /// taken and the save file written, then the quest passed and the quests written; when the
    /// save file cannot be written the coins come back and the quest stays open (logged). A
    /// quest that is not an unfinished one of the current level changes nothing.
    bool PassQuestWithCoins(int i);

private:
    QuestManager();

    int lastLevel_ = 1;
};
