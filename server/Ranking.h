#pragma once

#include <array>
#include <cstdint>

namespace tovaro_server {

// A player's rank is 1 + the number of players with a strictly higher score. Counting those rows
// would cost a scan that grows with the leaderboard, so the server keeps a count table instead:
// for each level L of kRankLevels, the number of players whose score / 100^L is a given bucket.
// The players above a score s are then, level by level, those in the buckets after s's own bucket
// and within s's bucket one level up: at most 99 rows per level (9 at the top), whatever the
// number of players. Scores run from 0 to kMaxScore, so the top level has 10 buckets.

/// Highest score the server takes; the lowest is 0.
constexpr int64_t kMaxScore = 999999999;
/// Levels of the count table: buckets of width 1, 100, 10^4, 10^6 and 10^8.
constexpr int kRankLevels = 5;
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

/// The buckets of one level that hold players above a score: first < bucket < last.
struct BucketRange {
    int64_t first = 0;
    int64_t last = 0;
};

/// For each level, the buckets whose players all score strictly higher than `score`, and which
/// together hold every such player exactly once.
inline std::array<BucketRange, kRankLevels> BucketsAbove(int64_t score) {
    std::array<BucketRange, kRankLevels> ranges{};
    for (int level = 0; level < kRankLevels; ++level) {
        ranges[level].first = BucketOf(level, score);
        ranges[level].last = level + 1 < kRankLevels
                                 ? (BucketOf(level + 1, score) + 1) * kRankFanout
                                 : BucketOf(level, kMaxScore) + 1;
    }
    return ranges;
}

}  // namespace tovaro_server
