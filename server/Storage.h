#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/ConnectionPool.h"
#include "server/DatabaseUrl.h"
#include "server/Records.h"
#include "server/SqlConnection.h"

namespace tovaro_server {

/// Opens one connection to the database `url` names. Throws SqlError.
std::unique_ptr<SqlConnection> OpenConnection(const DatabaseUrl& url);

/// Everything the server keeps, behind one interface for both databases: the handlers and the
/// admin commands call these and nothing else. Each call is one transaction on a pooled
/// connection, so the server holds no state of its own between requests and any number of
/// instances can share one PostgreSQL database. Thread-safe. Every call throws SqlError when the
/// database cannot do its part (unreachable, full, broken); bad input is the caller's to refuse.
class Storage {
public:
    /// Opens the database and creates or migrates its schema. Throws SqlError, also when the
    /// database was written by a newer server than this one.
    Storage(const DatabaseUrl& url, std::size_t connections);

    /// The schema version this server writes and reads.
    static int latestSchemaVersion();
    /// The database's schema version (latestSchemaVersion once opened).
    int schemaVersion();

    /// Creates the account, or when the uuid is known updates its device fields and keeps its
    /// nickname and creation date. `passwordHash` replaces the stored hash unless it is "".
    /// Returns the account as stored.
    UserRecord createOrUpdateUser(const UserRecord& user, const std::string& passwordHash);
    std::optional<UserRecord> findUser(const std::string& uuid);
    /// The stored password hash ("" when none was given); empty for an unknown player.
    std::optional<std::string> passwordHash(const std::string& uuid);
    /// False for an unknown player.
    bool setPushNotificationId(const std::string& uuid, const std::string& id);

    enum class NicknameResult { Set, Taken, NoSuchUser };
    /// Gives the player `nickname` unless another player holds it.
    NicknameResult setNickname(const std::string& uuid, const std::string& nickname);

    /// Keeps `score` as the player's best on `leaderboard` when it beats the one stored. False for
    /// an unknown player.
    bool sendScore(const std::string& leaderboard, const std::string& uuid, int64_t score);
    /// The player's best with its rank; empty when the player has no score there.
    std::optional<ScoreEntry> findScore(const std::string& leaderboard, const std::string& uuid);
    /// Page `page` (from 1) of `pageSize` entries, highest first, ties by the earlier score.
    ScorePage scorePage(const std::string& leaderboard, int64_t pageSize, int64_t page);
    /// Recomputes the leaderboard's count table from its scores (after a bulk import).
    void rebuildScoreCounts(const std::string& leaderboard);

    /// Puts a gift into the player's mailbox with a fresh random id and the time now; returns the
    /// id, or empty for an unknown player.
    std::optional<std::string> addMessage(const MessageRecord& message);
    /// Page `page` (from 1) of the player's mailbox, newest first.
    MessagePage messagePage(const std::string& uuid, int64_t pageSize, int64_t page);
    /// True when the message existed and is now gone; false when there was no such message, so
    /// that a replayed delete can never be taken for a second success.
    bool deleteMessage(const std::string& id);

    ShareSetting shareSetting();
    void setShareSetting(const ShareSetting& setting);

private:
    enum class Access { Read, Write };
    template <class Body>
    auto transaction(Access access, Body&& body,
                     SqlConnection::Durability durability = SqlConnection::Durability::Full)
        -> decltype(body(std::declval<SqlConnection&>()));

    ConnectionPool pool_;
    /// SQLite has one writer at a time: this process's writers take turns here, before they
    /// borrow a connection, so that readers never wait for a connection a queued writer holds.
    /// Null for PostgreSQL, whose writers lock only the rows they change.
    std::unique_ptr<std::mutex> writeTurn_;
};

}  // namespace tovaro_server
