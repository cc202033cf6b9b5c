#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Data/IJsonSerializable.h"
#include "Platform/Score.h"
#include "Platform/WebService.h"

namespace GamePlatforms {

/// The leaderboard and the entries of its first page, which the leaderboard screen loads and
/// empties again when it goes.
class Leaderboard : public IJsonSerializable {
public:
    /// The entries, in the server's order (owned).
    using ScoreList = std::vector<std::unique_ptr<Score>>;

    Leaderboard();
    ~Leaderboard() override = default;

    /// Nothing: no caller converts a leaderboard to or from JSON.
    void Serialize(Json::Value& root) override;
    void Deserialize(Json::Value& root) override;

    /// Asks for the first page (getScores, tag "getScores"), answering to `target`.
    void LoadScores(engine::Ref* target, WebService::Callback callback);
    /// Reads a getScores answer: when `body` is a JSON object, `maxPages` (default 0) and each
    /// element of "scores", in order, appended as a new entry (the element written back as
    /// styled text and read by JsonSerializer). At most one page (100 entries) is taken; more
    /// are logged and dropped. False, with nothing changed, when the body is not an object.
    bool ReadScores(const std::string& body);

    const std::string& GetLeaderboardName() const { return leaderboardName_; }
    void SetLeaderboardName(std::string value) { leaderboardName_ = std::move(value); }
    const std::string& GetUserUuid() const { return userUuid_; }
    void SetUserUuid(std::string value) { userUuid_ = std::move(value); }
    long long GetLeaderboard() const { return leaderboard_; }
    void SetLeaderboard(long long value) { leaderboard_ = value; }
    long long GetDateCreated() const { return dateCreated_; }
    void SetDateCreated(long long value) { dateCreated_ = value; }
    /// Pages the server has; stored, not used (only the first page is asked for).
    int GetMaxPages() const { return maxPages_; }
    void SetMaxPages(int value) { maxPages_ = value; }
    /// The entries themselves; clearing the list deletes them.
    ScoreList& GetScores() { return scores_; }
    const ScoreList& GetScores() const { return scores_; }

private:
    WebService webService_;
    std::string baseUrl_;
    std::string apiName_;

    std::string leaderboardName_;
    std::string userUuid_;
    long long leaderboard_ = 0;
    long long dateCreated_ = 0;
    int maxPages_ = 0;
    ScoreList scores_;
};

}  // namespace GamePlatforms
