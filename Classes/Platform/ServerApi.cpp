/*
 * Turns the game's requests into endpoint values: an API name, a method path and the tag that the
 * answer is matched by. Nothing is sent and no state is kept; callers hand the parts to
 * WebService. Text arguments go through PathSegment one by one before Segments joins them, since
 * encoding after the join would turn the separators into %2F as well. Numbers come from ToString,
 * whose digits and minus sign need no encoding.
 */
#include "Platform/ServerApi.h"

#include <initializer_list>

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Joins with "/" and puts none at the end, because WebService adds the closing slash. The
// separator depends on path being non-empty, so the first value must not be empty; a later empty
// value still keeps its place, as "getScore/board/" shows for an empty uuid.
std::string Segments(std::initializer_list<std::string> values) {
    std::string path;
    for (const std::string& value : values) {
        if (!path.empty()) path += "/";
        path += value;
    }
    return path;
}

}  // namespace

std::string ServerApi::PathSegment(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    const bool dots = text == "." || text == "..";
    std::string out;
    // Taking each char as unsigned keeps c >> 4 within 0 to 15 for UTF-8 bytes above 0x7F; a
    // negative value would index outside kHex. "a/b" becomes "a%2Fb", and ".." becomes "%2E%2E".
    for (unsigned char c : text) {
        if (IsUnreserved(c) && !dots) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

ServerEndpoint ServerApi::CreateUser() {
    return {kUsers, "create", kCreateTag};
}

ServerEndpoint ServerApi::GetUserWithUuid(const std::string& uuid) {
    return {kUsers, Segments({"getUserWithUuid", PathSegment(uuid)}), kUserTag};
}

ServerEndpoint ServerApi::RegistDeviceRegistrationId(const std::string& uuid,
                                                     const std::string& pushId) {
    return {kUsers,
            Segments({"registDeviceRegistrationId", PathSegment(uuid), PathSegment(pushId)}),
            kRegistTag};
}

ServerEndpoint ServerApi::GetNicknameWithUuid(const std::string& uuid) {
    return {kUsers, Segments({"getNicknameWithUuid", PathSegment(uuid)}), kNicknameTag};
}

ServerEndpoint ServerApi::UpdateUserWithNickname(const std::string& uuid,
                                                 const std::string& nickname) {
    // The path carries the encoded nickname but the tag carries it raw, so an answer has to be
    // matched against the unencoded text.
    return {kUsers, Segments({"updateUserWithNickname", PathSegment(uuid), PathSegment(nickname)}),
            nickname};
}

ServerEndpoint ServerApi::GetScore(const std::string& leaderboardName, const std::string& uuid) {
    return {kScores, Segments({"getScore", PathSegment(leaderboardName), PathSegment(uuid)}),
            kGetScoreTag};
}

ServerEndpoint ServerApi::SendScore(const std::string& leaderboardName, const std::string& uuid,
                                    long long score) {
    return {kScores,
            Segments({"sendScore", PathSegment(leaderboardName), PathSegment(uuid),
                      ToString<long long>(score)}),
            kSendScoreTag};
}

ServerEndpoint ServerApi::GetScores(const std::string& leaderboardName) {
    // The page size comes before the page number, giving "getScores/board/100/1".
    return {kLeaderboards,
            Segments({"getScores", PathSegment(leaderboardName), ToString<int>(kScoresPageSize),
                      ToString<int>(kFirstPage)}),
            kGetScoresTag};
}

ServerEndpoint ServerApi::GetMessages(const std::string& uuid) {
    return {kMessages,
            Segments({"getMessages", PathSegment(uuid), ToString<int>(kMessagesPageSize),
                      ToString<int>(kFirstPage)}),
            kGetMessagesTag};
}

ServerEndpoint ServerApi::DeleteMessage(const std::string& messageId) {
    return {kMessages, Segments({"deleteMessage", PathSegment(messageId)}), kDeleteMessageTag};
}

ServerEndpoint ServerApi::GetSetting() {
    return {kSettings, "getSetting", kSettingTag};
}
