#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "server/Storage.h"

namespace tovaro_server {

/// Where the API is served.
constexpr const char* kBasePath = "/GamePlatform";
/// Largest page of getScores and getMessages (the game asks for 100 and 50).
constexpr int64_t kMaxPageSize = 500;
/// Longest uuid or leaderboard name, in bytes.
constexpr std::size_t kMaxKeyBytes = 256;
/// Longest push registration id, in bytes.
constexpr std::size_t kMaxRegistrationIdBytes = 4096;
/// Longest nickname, in code points (the game's edit box takes 12).
constexpr std::size_t kMaxNicknameCodePoints = 12;

/// What one request is answered with.
struct Answer {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::string allow;  ///< the Allow header of a 405
};

/// The game-platform API: turns one request (method, request target as sent, body) into its
/// answer. Holds no state but its storage and settings; thread-safe.
class Api {
public:
    struct Settings {
        int passwordIterations = 600000;  ///< PBKDF2 rounds for a new password hash
        /// Password hashes computed at once, at most; the other creates wait. Hashing is the one
        /// slow step of a request, and create needs no login: without a limit a burst of creates
        /// would take every core from the other requests.
        std::size_t concurrentHashes = 4;
    };

    Api(Storage& storage, Settings settings);

    /// `target` is the request target exactly as it came ("/GamePlatform/users/api/...?..."), so
    /// that an escaped "/" stays inside its path segment. Never throws; a storage failure is a 503.
    Answer handle(const std::string& method, const std::string& target,
                  const std::string& body) const;

    /// Why `nickname` is refused ("" when it is a valid nickname): 1 to 12 code points of UTF-8
    /// without spaces or control characters.
    static std::string NicknameProblem(const std::string& nickname);

private:
    using Args = std::vector<std::string>;
    Answer create(const std::string& body) const;
    Answer getUserWithUuid(const Args& args) const;
    Answer registDeviceRegistrationId(const Args& args) const;
    Answer getNicknameWithUuid(const Args& args) const;
    Answer updateUserWithNickname(const Args& args) const;
    Answer getScore(const Args& args) const;
    Answer sendScore(const Args& args) const;
    Answer getScores(const Args& args) const;
    Answer getMessages(const Args& args) const;
    Answer deleteMessage(const Args& args) const;
    Answer getSetting() const;

    struct Route;
    static const std::vector<Route>& Routes();
    Answer route(const std::string& method, const std::string& target,
                 const std::string& body) const;

    /// A password hash, computed when fewer than Settings::concurrentHashes are under way.
    std::string hash(const std::string& password) const;

    Storage& storage_;
    Settings settings_;
    mutable std::mutex hashMutex_;
    mutable std::condition_variable hashDone_;
    mutable std::size_t hashing_ = 0;
};

}  // namespace tovaro_server
