#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovaro_server {

// A player's rank is 1 + the number of players with a strictly higher score. Counting those rows
// would cost a scan that grows with the leaderboard, so the server keeps a count table instead.
// At each level L of kRankLevels a score falls in the bucket score / 100^L, and a row of the table
// holds the player counts of the 100 buckets that share one bucket of the level above (its
// "parent", score / 100^(L+1)). The players above a score s are, level by level, those in the
// buckets after s's own bucket inside s's parent: one row per level, five rows in all, whatever
// the number of players and however their scores spread. Scores run from 0 to kMaxScore, so the
// top level has a single row (parent 0) of which 10 buckets are used.

/// Highest score the server takes; the lowest is 0.
constexpr int64_t kMaxScore = 999999999;
/// Levels of the count table: buckets of width 1, 100, 10^4, 10^6 and 10^8.
constexpr int kRankLevels = 5;
/// Buckets in one row of the count table.
constexpr int64_t kRankFanout = 100;

/// The width of a bucket at `level` (100^level).
constexpr int64_t BucketWidth(int level) {
    int64_t width = 1;
    for (int i = 0; i < level; ++i)
        width *= kRankFanout;
    return width;
}

/// The bucket of `score` at `level`.
constexpr int64_t BucketOf(int level, int64_t score) {
    return score / BucketWidth(level);
}

/// The row of the count table that holds `score`'s bucket at `level`, and the bucket's place in it.
struct CountSlot {
    int level = 0;
    int64_t parent = 0;  ///< BucketOf(level + 1, score)
    int index = 0;       ///< 0 to kRankFanout - 1
};

constexpr CountSlot SlotOf(int level, int64_t score) {
    const int64_t bucket = BucketOf(level, score);
    return {level, bucket / kRankFanout, static_cast<int>(bucket % kRankFanout)};
}

/// One row's counts as stored: kRankFanout decimal numbers separated by commas.
std::string EncodeCounts(const std::vector<int64_t>& counts);
/// Empty for a text that is not kRankFanout non-negative numbers.
std::optional<std::vector<int64_t>> DecodeCounts(const std::string& text);

}  // namespace tovaro_server
