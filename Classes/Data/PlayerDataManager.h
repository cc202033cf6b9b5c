#pragma once

#include "Data/PlayerData.h"

/// The player record with the result of the last finished game: the bonus-adjusted score and the
/// experience it earned. Reached through Instance().
class PlayerDataManager : public PlayerData {
public:
    static PlayerDataManager* Instance();
    static void ReleaseInstance();

    ~PlayerDataManager() override = default;

    /// The game's final score: `score` plus 5% per equipped item plus 0.5% per player level.
    /// Grants the game's experience (100, 150, 250 or 350 by that total).
    long long ResultScore(long long score, int itemCount);

    /// Item bonus of the last game (points).
    float GetItemBonus() const { return itemBonus_; }
    /// Level bonus of the last game (points).
    float GetLevelBonus() const { return levelBonus_; }
    /// Item bonus rate of the last game in percent (5 per item).
    float GetPlayerItemBonusRate() const { return static_cast<float>(itemCount_ * 5); }
    /// Level bonus rate of the last game in percent.
    float GetPlayerLevelBonusRate() const { return levelBonusRate_; }
    /// Experience points earned by the last game.
    int GetGameScoreExp() const { return gameScoreExp_; }
    /// The current level's bonus rate in percent (0.5 per level).
    float GetCurPlayerLevelBonusRate() const { return GetPlayerLevel() * 0.5f; }

private:
    PlayerDataManager() = default;

    float itemBonus_ = 0;
    float levelBonus_ = 0;
    float levelBonusRate_ = 0;
    int itemCount_ = 0;
    int gameScoreExp_ = 0;
};
