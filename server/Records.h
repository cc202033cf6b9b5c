#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovaro_server {

/// A player's account as the game's user record carries it, less the password, which the server
/// keeps only as a hash (Storage) and never hands out.
struct UserRecord {
    std::string uuid;
    std::string account;
    std::string nickname;  ///< "" when the player has chosen none
    std::string name;
    std::string mdn;
    std::string pushNotificationId;
    std::string networkCountryIso;
    std::string networkOperatorName;
    std::string brand;
    std::string device;
    std::string manufacturer;
    std::string model;
    std::string versionSdk;
    std::string language;
    int64_t dateCreated = 0;  ///< milliseconds since 1970
};

/// One player's best score on one leaderboard.
struct ScoreEntry {
    std::string leaderboardName;
    std::string userUuid;
    int64_t score = 0;
    int64_t dateCreated = 0;  ///< when this best was first reached, milliseconds since 1970
    std::string userNickname;
    int64_t rank = 0;  ///< 1 + the number of players with a strictly higher score
};

/// One page of a leaderboard, highest score first.
struct ScorePage {
    std::vector<ScoreEntry> scores;
    int64_t maxPages = 0;
};

/// One gift in a player's mailbox.
struct MessageRecord {
    std::string id;  ///< 32 hex digits, random
    std::string userUuid;
    int type = 0;
    std::string sku;  ///< "item.topaz", "item.coin", "item.life" are the kinds the game credits
    int itemCount = 0;
    std::string message;         ///< the title line
    std::string messageContent;  ///< the text under it
    int64_t dateCreated = 0;     ///< milliseconds since 1970
};

struct MessagePage {
    std::vector<MessageRecord> messages;
    int64_t maxPages = 0;
};

/// What getSetting hands the game for its share button.
struct ShareSetting {
    std::string kakaoLinkUrl;
    std::string kakaoLinkContent;
};

}  // namespace tovaro_server
