#pragma once

#include <locale>
#include <sstream>
#include <string>

/// A number in decimal as the server's paths carry it: no leading zeros, no digit grouping,
/// whatever the program's locale (`ToString<int>`, `ToString<long long>`).
template <class T>
std::string ToString(T value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

/// One request of the server's API: the API name, the method path below it (segments joined by
/// "/"), and the tag its answer is matched by.
struct ServerEndpoint {
    std::string api;
    std::string method;
    std::string tag;
};

/// The game server's endpoints, as the game uses them. Every URL is the base URL + "/" + api +
/// "/" + method + "/" (see WebService); every request is a GET but create, a POST of the user
/// record. Values put into a path (uuids, ids, names) go in as one percent-encoded segment
/// each, so that a "/", "?" or "#" inside them stays inside their segment.
class ServerApi {
public:
    // API names.
    static constexpr const char* kUsers = "users/api";
    static constexpr const char* kScores = "scores/api";
    static constexpr const char* kLeaderboards = "leaderboards/api";
    static constexpr const char* kMessages = "messages/api";
    static constexpr const char* kSettings = "settings/api";

    // Tags, as the answers are matched by them (the nickname update is tagged with the nickname).
    static constexpr const char* kCreateTag = "createGamePlatformUser";
    static constexpr const char* kUserTag = "getGamePlatformUserWithUuid";
    static constexpr const char* kRegistTag = "registDeviceRegistrationId";
    static constexpr const char* kNicknameTag = "getGamePlatformNicknameWithUuid";
    static constexpr const char* kGetScoreTag = "getScore";
    static constexpr const char* kSendScoreTag = "reportScore";
    static constexpr const char* kGetScoresTag = "getScores";
    static constexpr const char* kGetMessagesTag = "getMessages";
    static constexpr const char* kDeleteMessageTag = "deleteMessage";
    static constexpr const char* kSettingTag = "getKaokaoLink";

    /// The leaderboard every entry belongs to.
    static constexpr const char* kLeaderboardName = "com.qorun.tovaro.alltime";
    /// The first page is the only one asked for: 100 scores, 50 messages.
    static constexpr int kScoresPageSize = 100;
    static constexpr int kMessagesPageSize = 50;
    static constexpr int kFirstPage = 1;

    /// POST body: the user record's styled JSON. The answer body is not read.
    static ServerEndpoint CreateUser();
    /// Answer: the user's JSON object, or something else when the server has no such user.
    static ServerEndpoint GetUserWithUuid(const std::string& uuid);
    /// Answer: the push id as registered (plain text).
    static ServerEndpoint RegistDeviceRegistrationId(const std::string& uuid,
                                                     const std::string& pushId);
    /// Answer: the nickname, or empty when the user has none (plain text).
    static ServerEndpoint GetNicknameWithUuid(const std::string& uuid);
    /// Tagged with the nickname itself. Answer: the nickname when it was set,
    /// "DuplicateNickname" when another user has it (plain text).
    static ServerEndpoint UpdateUserWithNickname(const std::string& uuid,
                                                 const std::string& nickname);
    /// Answer: the player's score JSON object.
    static ServerEndpoint GetScore(const std::string& leaderboardName, const std::string& uuid);
    /// The answer is dropped.
    static ServerEndpoint SendScore(const std::string& leaderboardName, const std::string& uuid,
                                    long long score);
    /// Answer: {"maxPages": N, "scores": [score objects]}.
    static ServerEndpoint GetScores(const std::string& leaderboardName);
    /// Answer: {"maxPages": N, "messages": [message objects]}.
    static ServerEndpoint GetMessages(const std::string& uuid);
    /// Success alone counts.
    static ServerEndpoint DeleteMessage(const std::string& messageId);
    /// Answer: the share link's JSON object.
    static ServerEndpoint GetSetting();

    /// `text` as one RFC 3986 path segment: its UTF-8 bytes, every one outside the unreserved
    /// set (letters, digits, "-", ".", "_", "~") as %XX; "." and ".." are encoded whole, so that
    /// no segment counts as a step up the path.
    static std::string PathSegment(const std::string& text);
};
