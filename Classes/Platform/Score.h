#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Data/IJsonSerializable.h"
#include "Platform/WebService.h"

namespace GamePlatforms {

class User;

/// One leaderboard entry. The platform's own `Score` is the player's entry, the one score
/// reports go out from; the leaderboard's list holds the others.
class Score : public IJsonSerializable {
public:
    /// `user` is the account the player's entry reports for (not owned; it outlives this
    /// record); null for the entries of a list, which report nothing.
    explicit Score(const User* user = nullptr);
    ~Score() override = default;

    /// Every member under its own name ("leaderboardName", "userUuid", "score", "dateCreated",
    /// "userNickname", "rank").
    void Serialize(Json::Value& root) override;
    /// Reads "userUuid", "score", "dateCreated", "userNickname" and "rank", not the leaderboard
    /// name. A missing member, or one of another type, gives its default (a wrong type is
    /// logged). "rank" is read as a 64-bit integer and keeps its low 32 bits, two's complement
    /// (4294967297 is 1, 2147483648 is -2147483648).
    void Deserialize(Json::Value& root) override;

    /// Posts `score` for the user when the user has a uuid and a nickname (sendScore, tag
    /// "reportScore"); nobody waits for the answer. Logs the uuid either way.
    void ReportScore();

    const std::string& GetLeaderboardName() const { return leaderboardName_; }
    void SetLeaderboardName(std::string value) { leaderboardName_ = std::move(value); }
    const std::string& GetUserUuid() const { return userUuid_; }
    void SetUserUuid(std::string value) { userUuid_ = std::move(value); }
    long long GetScore() const { return score_; }
    void SetScore(long long value) { score_ = value; }
    /// Milliseconds since 1970.
    long long GetDateCreated() const { return dateCreated_; }
    void SetDateCreated(long long value) { dateCreated_ = value; }
    const std::string& GetUserNickname() const { return userNickname_; }
    void SetUserNickname(std::string value) { userNickname_ = std::move(value); }
    int GetRank() const { return rank_; }
    void SetRank(int value) { rank_ = value; }

    /// The low 32 bits of `value` as a signed number (two's complement).
    static int32_t LowBits(long long value);

private:
    std::string leaderboardName_;
    std::string userUuid_;
    long long score_ = 0;
    long long dateCreated_ = 0;
    std::string userNickname_;
    int rank_ = 0;

    const User* user_;
    WebService webService_;
    std::string baseUrl_;
    std::string apiName_;
};

}  // namespace GamePlatforms
