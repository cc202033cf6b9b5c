#pragma once

#include <json/value.h>

#include <memory>
#include <string>

#include "Platform/WebService.h"

namespace GamePlatforms {
class Leaderboard;
class MessageBox;
class Score;
class ServerSyncData;
class User;
}  // namespace GamePlatforms

/// The owner of the online records: the player's account, the mailbox, the leaderboard, the
/// player's own leaderboard entry and the share texts. The game manager makes it at start and
/// keeps it for the run (GameManager::GetGamePlatform()). While it lives it shows the records in
/// the state dump's "platform" section.
class GamePlatform {
public:
    /// Makes the records in this order: user, mailbox, leaderboard, score, share texts.
    GamePlatform();
    ~GamePlatform();
    GamePlatform(const GamePlatform&) = delete;
    GamePlatform& operator=(const GamePlatform&) = delete;

    GamePlatforms::User* GetUser() { return user_.get(); }
    GamePlatforms::MessageBox* GetMessageBox() { return messageBox_.get(); }
    GamePlatforms::Leaderboard* GetLeaderboard() { return leaderboard_.get(); }
    GamePlatforms::Score* GetScore() { return score_.get(); }
    GamePlatforms::ServerSyncData* GetServerSyncData() { return serverSyncData_.get(); }

    /// Creates the user's account on the server (User::Create).
    void CreateUser(engine::Ref* target, WebService::Callback callback);
    /// Posts a new best `score` as the player's entry (Score::ReportScore: only for a user with
    /// a uuid and a nickname); a non-empty `leaderboardName` becomes the entry's leaderboard.
    void ReportScore(long long score, std::string leaderboardName);

    /// The "platform" dump section: `user` (uuid, nickname, pushNotificationId: never the
    /// password nor the device's details), `score` {score, rank}, `leaderboard` and `messages`
    /// {maxPages, count}, `sync` {kakaoLinkUrl, kakaoLinkContent}, `http` {sent, answered,
    /// failed, inFlight} (the engine's HTTP client), and `server` (the base URL). Texts from
    /// the server are shown as valid UTF-8 (a malformed byte as U+FFFD).
    Json::Value DumpSection() const;

private:
    std::unique_ptr<GamePlatforms::User> user_;
    std::unique_ptr<GamePlatforms::MessageBox> messageBox_;
    std::unique_ptr<GamePlatforms::Leaderboard> leaderboard_;
    std::unique_ptr<GamePlatforms::Score> score_;
    std::unique_ptr<GamePlatforms::ServerSyncData> serverSyncData_;
    std::string baseUrl_;
};
