#pragma once

#include <string>

#include "engine/ui/TableViewCell.h"

namespace GamePlatforms {
class Score;
}  // namespace GamePlatforms

/// One row of the leaderboard: the row's background, a medal for the first three rows or the rank
/// number from the fourth on, the player's nickname and score. It has no members of its own: its
/// children are found by tag. The labels are named "rank", "nickname" and "score".
class LeaderboardTableViewCell : public engine::TableViewCell {
public:
    static constexpr int kBackgroundTag = 100;
    static constexpr int kMedalTag = 101;
    static constexpr int kRankTag = 110;
    static constexpr int kNicknameTag = 120;
    static constexpr int kScoreTag = 130;
    /// Rows with a medal (0, 1, 2); the rank number shows from the fourth row on.
    static constexpr unsigned kMedalRows = 3;

    /// A new cell with all its children (autoreleased).
    static LeaderboardTableViewCell* create();

    /// Shows entry `entry` in row `row`; answers the score text it shows.
    std::string Refresh(unsigned row, const GamePlatforms::Score& entry);

    /// The frames a row shows: its background and its medal.
    static std::string BackgroundFrame(unsigned row);
    static const char* MedalFrame(unsigned row);

private:
    LeaderboardTableViewCell() = default;
    void Build();
};
