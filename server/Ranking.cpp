/*
 * Turns one row of player counts into comma-separated decimal text and back, refusing on the way
 * in a text that does not give exactly kRankFanout counts.
 */
#include "server/Ranking.h"

#include "server/Text.h"

namespace tovaro_server {

std::string EncodeCounts(const std::vector<int64_t>& counts) {
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(counts[i]);
    }
    return text;
}

std::optional<std::vector<int64_t>> DecodeCounts(const std::string& text) {
    std::vector<int64_t> counts;
    counts.reserve(kRankFanout);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        const std::optional<int64_t> count =
            ParseDecimal(std::string_view(text).substr(start, end - start));
        if (!count) return std::nullopt;
        counts.push_back(*count);
        // The last piece has no comma after it, so it is parsed before the loop ends; "3,0,7"
        // gives three counts and then fails the size check.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (counts.size() != static_cast<std::size_t>(kRankFanout)) return std::nullopt;
    return counts;
}

}  // namespace tovaro_server
