#pragma once

#include <optional>
#include <string>

#include "server/Records.h"

namespace tovaro_server {

// The JSON the game reads and writes, key for key as its records name them.

/// The user record of a create request. Empty, with `error` set, when the body is not a JSON
/// object, a known key holds something other than a string (null counts as ""), or a text is
/// not storable. `password` receives the password, which UserRecord does not carry.
std::optional<UserRecord> ParseUser(const std::string& body, std::string* password,
                                    std::string* error);

/// The user record as getUserWithUuid answers it: the fourteen keys other than "password".
std::string UserJson(const UserRecord& user);
/// {"leaderboardName", "userUuid", "score", "dateCreated", "userNickname", "rank"}.
std::string ScoreJson(const ScoreEntry& entry);
/// {"maxPages": n, "scores": [...]}.
std::string ScorePageJson(const ScorePage& page);
/// {"maxPages": n, "messages": [{"id", "userUuid", "type", "sku", "itemCount", "message",
/// "messageContent", "dateCreated"}, ...]}.
std::string MessagePageJson(const MessagePage& page);
/// {"kakaoLinkUrl", "kakaoLinkContent"}.
std::string ShareSettingJson(const ShareSetting& setting);

}  // namespace tovaro_server
