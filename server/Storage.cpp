/*
 * Stores players, scores, gifts and share settings in SQLite or PostgreSQL with one set of SQL
 * statements. The constructor brings the schema up to date before a call can use it; after that
 * the public calls hand their SQL as a lambda to transaction, which borrows a connection, begins,
 * runs the lambda, commits and retries lost conflicts. A new best score changes both scores and
 * score_counts in the same transaction. Ranks and the number of score pages are then read from
 * score_counts instead of by counting scores, so code that writes scores must keep the two tables
 * in step or call rebuildScoreCounts.
 */
#include "server/Storage.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "server/PostgresConnection.h"
#include "server/Ranking.h"
#include "server/Secrets.h"
#include "server/SqliteConnection.h"

namespace tovaro_server {

namespace {

/// Attempts of a transaction that lost a lock conflict, a deadlock or a serialisation check.
constexpr int kMaxAttempts = 8;
/// Random bytes of a message id (128 bits).
constexpr std::size_t kMessageIdBytes = 16;

// The schema's migrations: entry i takes the database from version i to version i + 1. Written
// once for both databases (types and statements that SQLite and PostgreSQL read alike). A
// deployed migration is never edited; a change is a new entry.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE users (
    uuid TEXT PRIMARY KEY,
    account TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    nickname TEXT UNIQUE,
    name TEXT NOT NULL,
    mdn TEXT NOT NULL,
    push_notification_id TEXT NOT NULL,
    network_country_iso TEXT NOT NULL,
    network_operator_name TEXT NOT NULL,
    brand TEXT NOT NULL,
    device TEXT NOT NULL,
    manufacturer TEXT NOT NULL,
    model TEXT NOT NULL,
    version_sdk TEXT NOT NULL,
    language TEXT NOT NULL,
    date_created BIGINT NOT NULL
);
CREATE TABLE scores (
    leaderboard TEXT NOT NULL,
    user_uuid TEXT NOT NULL REFERENCES users (uuid),
    score BIGINT NOT NULL,
    achieved_us BIGINT NOT NULL,
    PRIMARY KEY (leaderboard, user_uuid)
);
CREATE INDEX scores_in_order ON scores (leaderboard, score DESC, achieved_us, user_uuid);
CREATE TABLE score_counts (
    leaderboard TEXT NOT NULL,
    level INTEGER NOT NULL,
    parent BIGINT NOT NULL,
    players TEXT NOT NULL,
    PRIMARY KEY (leaderboard, level, parent)
);
CREATE TABLE messages (
    id TEXT PRIMARY KEY,
    user_uuid TEXT NOT NULL REFERENCES users (uuid),
    type INTEGER NOT NULL,
    sku TEXT NOT NULL,
    item_count INTEGER NOT NULL,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    created_us BIGINT NOT NULL
);
CREATE INDEX messages_newest_first ON messages (user_uuid, created_us DESC, id DESC);
CREATE TABLE settings (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
)sql",
};
// The version is the number of entries in kMigrations, so appending an entry raises it: one entry
// gives version 1.
constexpr int kLatestVersion = static_cast<int>(sizeof kMigrations / sizeof kMigrations[0]);

/// The durability of the two writes that the game repeats by itself when they are lost: it
/// creates the account whenever getUserWithUuid finds none, and at every start it reports the best
/// score it knows when the server's is lower. Their commits skip the wait for the disk, which also
/// lets go of the count table's most shared rows at once. Every other write (a nickname bought
/// with gems, a gift taken, a push id, the admin commands) waits for the disk.
constexpr SqlConnection::Durability kSelfHealing = SqlConnection::Durability::Relaxed;

// Wall-clock microseconds since the epoch. The achieved_us and created_us columns store them whole
// for ordering; records handed to callers carry milliseconds, hence the divisions by 1000.
int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Brings the schema to kLatestVersion in one write transaction, so a failure at any step leaves
// the old version and the old tables. A database that is already up to date passes through
// unchanged.
void Migrate(SqlConnection& db) {
    db.beginWrite();
    try {
        // Keeps two servers that start together from migrating at once. For SQLite this does
        // nothing, since beginWrite already holds the database's write lock.
        db.lockForMigration();
        db.executeScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const SqlRows rows = db.query("SELECT version FROM schema_version");
        int version = rows.empty() ? 0 : static_cast<int>(rows[0].integer(0));
        // A new database gets its single version row here, because the loop below only updates
        // that row and would otherwise record nothing.
        if (rows.empty()) db.execute("INSERT INTO schema_version (version) VALUES (0)");
        if (version > kLatestVersion) {
            throw SqlError(SqlError::Kind::Other,
                           "the database's schema version " + std::to_string(version) +
                               " is newer than this server's " + std::to_string(kLatestVersion) +
                               "; run a newer tovaro-server");
        }
        // Runs the missing migrations in order and records the version after each. A new database
        // starts at 0, runs kMigrations[0] and stores 1; one at kLatestVersion skips the loop.
        for (; version < kLatestVersion; ++version) {
            db.executeScript(kMigrations[version]);
            db.execute("UPDATE schema_version SET version = $1", {int64_t{version + 1}});
        }
        db.commit();
    } catch (...) {
        // Undoes the scripts already run as well as the version row, then passes the error on; the
        // constructor decides whether to try again.
        db.rollback();
        throw;
    }
}

// The order of these columns is the order UserFromRow reads them in, so change both together. A
// player without a nickname has NULL there, which COALESCE turns into an empty text. The password
// hash is left out on purpose of this list and is read by passwordHash alone.
const char* const kUserColumns =
    "uuid, account, COALESCE(nickname, ''), name, mdn, push_notification_id, "
    "network_country_iso, network_operator_name, brand, device, manufacturer, model, "
    "version_sdk, language, date_created";

UserRecord UserFromRow(const SqlRow& row) {
    UserRecord user;
    // Targets in the order of kUserColumns. Swapping two entries would still compile and run but
    // put texts into the wrong fields.
    std::string* const texts[] = {&user.uuid,
                                  &user.account,
                                  &user.nickname,
                                  &user.name,
                                  &user.mdn,
                                  &user.pushNotificationId,
                                  &user.networkCountryIso,
                                  &user.networkOperatorName,
                                  &user.brand,
                                  &user.device,
                                  &user.manufacturer,
                                  &user.model,
                                  &user.versionSdk,
                                  &user.language};
    std::size_t column = 0;
    for (std::string* text : texts)
        *text = row.text(column++);
    // After the 14 texts, column is 14: the zero-based place of date_created, the one number in
    // the list.
    user.dateCreated = row.integer(column);
    return user;
}

std::optional<UserRecord> FindUser(SqlConnection& db, const std::string& uuid) {
    const SqlRows rows =
        db.query(std::string("SELECT ") + kUserColumns + " FROM users WHERE uuid = $1", {uuid});
    if (rows.empty()) return std::nullopt;
    return UserFromRow(rows[0]);
}

// With `lock`, the player's row stays locked until the transaction ends, so `lock` belongs in
// write transactions. On SQLite the clause is empty, as the write transaction already shuts out
// other writers.
bool UserExists(SqlConnection& db, const std::string& uuid, bool lock) {
    const std::string sql =
        std::string("SELECT 1 FROM users WHERE uuid = $1") + (lock ? db.lockRowsClause() : "");
    return !db.query(sql, {uuid}).empty();
}

// Decodes the players column of a score_counts row. A text that does not decode becomes an
// SqlError, so that a wrong rank is not computed from it.
std::vector<int64_t> CountsOf(const SqlRow& row, std::size_t column) {
    std::optional<std::vector<int64_t>> counts = DecodeCounts(row.text(column));
    if (!counts)
        throw SqlError(SqlError::Kind::Other, "a damaged row in score_counts: " + row.text(column));
    return std::move(*counts);
}

/// The number of players on `leaderboard` with a score strictly above `score`: one row per level.
int64_t PlayersAbove(SqlConnection& db, const std::string& leaderboard, int64_t score) {
    // Built once, at the first call, since the text depends only on kRankLevels. $1 is the
    // leaderboard and level n takes its parent from $(n + 2): level 0 from $2, level 1 from $3.
    static const std::string kSql = [] {
        std::string sql;
        for (int level = 0; level < kRankLevels; ++level) {
            if (level > 0) sql += " UNION ALL ";
            sql += "SELECT level, players FROM score_counts WHERE leaderboard = $1 AND level = " +
                   std::to_string(level) + " AND parent = $" + std::to_string(level + 2);
        }
        return sql;
    }();
    std::vector<SqlValue> params{leaderboard};
    // Pushed in level order after the leaderboard, to match the placeholder numbers above.
    for (int level = 0; level < kRankLevels; ++level)
        params.emplace_back(SlotOf(level, score).parent);
    // At each level the score lies in one bucket of one row, and the buckets to its right in that
    // row hold only higher scores. Were the fan-out 10 and the widths 1, 10 and 100, a score of
    // 347 would add up 348 to 349 at level 0, 350 to 399 at level 1 and 400 to 999 at level 2. A
    // row that does not exist adds nothing.
    int64_t above = 0;
    for (const SqlRow& row : db.query(kSql, params)) {
        const std::vector<int64_t> counts = CountsOf(row, 1);
        const int level = static_cast<int>(row.integer(0));
        if (level < 0 || level >= kRankLevels) continue;
        // Starts one past the score's own bucket. The players inside that bucket are sorted out by
        // the next finer level, and adding it here would count them twice.
        for (int64_t i = SlotOf(level, score).index + 1; i < kRankFanout; ++i)
            above += counts[i];
    }
    return above;
}

/// Every player with a score on `leaderboard`: the top row's sum.
int64_t PlayersOn(SqlConnection& db, const std::string& leaderboard) {
    // At the top level the single row with parent 0 spans the whole leaderboard. It is missing
    // when nobody has a score, and the sum is then 0.
    const SqlRows rows = db.query(
        "SELECT players FROM score_counts WHERE leaderboard = $1 AND level = $2 AND parent = 0",
        {leaderboard, int64_t{kRankLevels - 1}});
    int64_t players = 0;
    if (!rows.empty()) {
        for (int64_t count : CountsOf(rows[0], 0))
            players += count;
    }
    return players;
}

/// Adds `deltas` (bucket index -> change) to one row of the count table, which it creates when
/// missing and removes when it empties.
void ChangeCountRow(SqlConnection& db, const std::string& leaderboard, int level, int64_t parent,
                    const std::vector<std::pair<int, int>>& deltas) {
    const std::vector<SqlValue> key{leaderboard, int64_t{level}, parent};
    // Puts in a row of zeros first, so that there is a row to read and lock when this part of the
    // leaderboard was empty. An existing row keeps its counts.
    db.execute(
        "INSERT INTO score_counts (leaderboard, level, parent, players) VALUES ($1, $2, $3, $4) "
        "ON CONFLICT (leaderboard, level, parent) DO NOTHING",
        {leaderboard, int64_t{level}, parent, EncodeCounts(std::vector<int64_t>(kRankFanout, 0))});
    // The row is read under a lock because its counts are one encoded text that is rewritten
    // whole: two transactions working from the same old text would lose one of the changes.
    const SqlRows rows = db.query(
        std::string("SELECT players FROM score_counts WHERE leaderboard = $1 AND level = $2 AND "
                    "parent = $3") +
            db.lockRowsClause(),
        key);
    std::vector<int64_t> counts = CountsOf(rows.at(0), 0);
    bool empty = true;
    // A count stops at 0 instead of going negative: a delta of -1 on a count of 0 leaves 0.
    for (const auto& [index, delta] : deltas)
        counts[index] = std::max<int64_t>(0, counts[index] + delta);
    for (int64_t count : counts)
        empty = empty && count == 0;
    // Readers take a missing row as all zeros, so deleting it loses nothing and keeps the table
    // small.
    if (empty) {
        db.execute("DELETE FROM score_counts WHERE leaderboard = $1 AND level = $2 AND parent = $3",
                   key);
    } else {
        db.execute(
            "UPDATE score_counts SET players = $4 WHERE leaderboard = $1 AND level = $2 AND parent "
            "= $3",
            {leaderboard, int64_t{level}, parent, EncodeCounts(counts)});
    }
}

/// Moves one player from the buckets of `before` (none when empty) to those of `after`, touching
/// only the levels where the bucket changes. Rows are changed in one fixed order (level down,
/// parent up), so that two transactions on PostgreSQL never wait for each other in a circle.
void MoveInCounts(SqlConnection& db, const std::string& leaderboard, std::optional<int64_t> before,
                  int64_t after) {
    // Keyed by level and parent, so that a row which both loses and gains the player gets its two
    // deltas in one list and is rewritten once.
    std::map<std::pair<int, int64_t>, std::vector<std::pair<int, int>>, std::greater<>> rows;
    for (int level = 0; level < kRankLevels; ++level) {
        const CountSlot to = SlotOf(level, after);
        if (before) {
            const CountSlot from = SlotOf(level, *before);
            // Within one bucket the count stays the same, so the row is not locked or written.
            // With a fan-out of 10 and widths 1, 10 and 100, going from 347 to 352 changes rows 34
            // and 35 at level 0, only row 3 at level 1 (index 4 to 5) and nothing at level 2.
            if (from.parent == to.parent && from.index == to.index) continue;
            rows[{level, from.parent}].emplace_back(from.index, -1);
        }
        // For a first score there is no -1 to match this, so every level gains one player, and so
        // does the total that PlayersOn reads.
        rows[{level, to.parent}].emplace_back(to.index, +1);
    }
    // std::greater orders by level down; within a level, parents go down too, which is as fixed
    // an order as up.
    for (const auto& [row, deltas] : rows)
        ChangeCountRow(db, leaderboard, row.first, row.second, deltas);
}

// Reads the columns in the order of messagePage's SELECT. The owner is not among them, as the
// query already filters by it, so the caller passes it in.
MessageRecord MessageFromRow(const SqlRow& row, const std::string& uuid) {
    MessageRecord message;
    message.id = row.text(0);
    message.userUuid = uuid;
    message.type = static_cast<int>(row.integer(1));
    message.sku = row.text(2);
    message.itemCount = static_cast<int>(row.integer(3));
    message.message = row.text(4);
    message.messageContent = row.text(5);
    // created_us is in microseconds, the record in milliseconds.
    message.dateCreated = row.integer(6) / 1000;
    return message;
}

// Division rounded up: 21 items at 10 a page give (21 + 9) / 10 = 3 pages, 20 give 2 and none give
// 0. pageSize must be above 0.
int64_t PagesFor(int64_t items, int64_t pageSize) {
    return (items + pageSize - 1) / pageSize;
}

}  // namespace

std::unique_ptr<SqlConnection> OpenConnection(const DatabaseUrl& url) {
    if (url.kind == DatabaseUrl::Kind::Postgres) {
        return std::make_unique<PostgresConnection>(url.location);
    }
    return std::make_unique<SqliteConnection>(url.location);
}

// The factory keeps its own copy of `url`, so it does not depend on the caller's object. Migration
// is retried like any transaction when it loses a lock conflict, up to kMaxAttempts; other errors
// leave the constructor at once.
Storage::Storage(const DatabaseUrl& url, std::size_t connections)
    : pool_([url] { return OpenConnection(url); }, connections) {
    // Migrate below runs without taking this turn, since no other thread can hold this Storage
    // before the constructor returns.
    if (url.kind == DatabaseUrl::Kind::Sqlite) writeTurn_ = std::make_unique<std::mutex>();
    for (int attempt = 1;; ++attempt) {
        ConnectionPool::Lease db = pool_.acquire();
        try {
            Migrate(*db);
            return;
        } catch (const SqlError& error) {
            if (error.kind() != SqlError::Kind::Retryable || attempt == kMaxAttempts) throw;
        }
    }
}

// Runs `body` between begin and commit and returns its result. After a lost conflict `body` runs
// again from the start, so it must not change anything outside the database that a second run
// would spoil. Errors other than Retryable reach the caller, apart from one dead connection at the
// start.
template <class Body>
auto Storage::transaction(Access access, Body&& body, SqlConnection::Durability durability)
    -> decltype(body(std::declval<SqlConnection&>())) {
    // Declared outside the loop, so a writer keeps its turn through all its attempts. Being older
    // than the lease, it is also released after it: the connection is back before the next writer
    // is let in.
    std::unique_lock<std::mutex> turn;
    if (access == Access::Write && writeTurn_) turn = std::unique_lock<std::mutex>(*writeTurn_);
    for (int attempt = 1;; ++attempt) {
        // Each attempt takes a new lease; the one before has ended with its round of the loop.
        ConnectionPool::Lease db = pool_.acquire();
        try {
            if (access == Access::Read) {
                db->beginRead();
            } else {
                db->beginWrite(durability);
            }
        } catch (const SqlError& error) {
            // A pooled connection found dead (the database restarted) is replaced, once.
            const bool stale = error.kind() == SqlError::Kind::ConnectionLost && attempt == 1;
            // Nothing of `body` has run when the begin fails, so trying again repeats no work. A
            // connection lost on the second attempt or later is passed on.
            if (stale || (error.kind() == SqlError::Kind::Retryable && attempt < kMaxAttempts)) {
                continue;
            }
            throw;
        }
        try {
            // A void body has no result to keep while committing, so it needs a branch of its own.
            if constexpr (std::is_void_v<decltype(body(*db))>) {
                body(*db);
                db->commit();
                return;
            } else {
                auto result = body(*db);
                // The commit is inside the try because a conflict may show up only here; it is
                // then rolled back and retried like one in `body`. The result is returned only
                // once the commit has succeeded.
                db->commit();
                return result;
            }
        } catch (const SqlError& error) {
            try {
                db->rollback();
            } catch (const SqlError&) {
                // the connection is gone as well; the pool drops it
            }
            // A connection lost at this stage is not retried: if it broke during the commit, the
            // change may already be stored. A UniqueViolation also goes straight out, and
            // setNickname relies on that.
            if (error.kind() != SqlError::Kind::Retryable || attempt == kMaxAttempts) throw;
        }
    }
}

int Storage::latestSchemaVersion() {
    return kLatestVersion;
}

int Storage::schemaVersion() {
    return transaction(Access::Read, [](SqlConnection& db) {
        // at(0) relies on Migrate having put in the version row.
        return static_cast<int>(db.query("SELECT version FROM schema_version").at(0).integer(0));
    });
}

UserRecord Storage::createOrUpdateUser(const UserRecord& user, const std::string& passwordHash) {
    return transaction(
        Access::Write,
        [&](SqlConnection& db) {
            // The nickname starts as NULL because the column is UNIQUE, which lets many rows hold
            // NULL but only one hold a given text. For a known uuid, nickname and date_created are
            // missing from the update list and so keep their values; those two fields of `user`
            // are not read at all.
            db.execute(
                "INSERT INTO users (uuid, account, password_hash, nickname, name, mdn, "
                "push_notification_id, network_country_iso, network_operator_name, brand, device, "
                "manufacturer, model, version_sdk, language, date_created) "
                "VALUES ($1, $2, $3, NULL, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15) "
                "ON CONFLICT (uuid) DO UPDATE SET account = excluded.account, "
                "password_hash = CASE WHEN excluded.password_hash = '' THEN users.password_hash "
                "ELSE excluded.password_hash END, "
                "name = excluded.name, mdn = excluded.mdn, "
                "push_notification_id = excluded.push_notification_id, "
                "network_country_iso = excluded.network_country_iso, "
                "network_operator_name = excluded.network_operator_name, brand = excluded.brand, "
                "device = excluded.device, manufacturer = excluded.manufacturer, "
                "model = excluded.model, version_sdk = excluded.version_sdk, "
                "language = excluded.language",
                {user.uuid, user.account, passwordHash, user.name, user.mdn,
                 user.pushNotificationId, user.networkCountryIso, user.networkOperatorName,
                 user.brand, user.device, user.manufacturer, user.model, user.versionSdk,
                 user.language, NowMicros() / 1000});
            // The row was written just above in this transaction, so the lookup finds it. Reading
            // it back gives the caller the nickname and creation date that an existing account
            // kept.
            return *FindUser(db, user.uuid);
        },
        kSelfHealing);
}

std::optional<UserRecord> Storage::findUser(const std::string& uuid) {
    return transaction(Access::Read, [&](SqlConnection& db) { return FindUser(db, uuid); });
}

std::optional<std::string> Storage::passwordHash(const std::string& uuid) {
    return transaction(Access::Read, [&](SqlConnection& db) -> std::optional<std::string> {
        const SqlRows rows = db.query("SELECT password_hash FROM users WHERE uuid = $1", {uuid});
        if (rows.empty()) return std::nullopt;
        return rows[0].text(0);
    });
}

bool Storage::setPushNotificationId(const std::string& uuid, const std::string& id) {
    return transaction(Access::Write, [&](SqlConnection& db) {
        // The uuid is the primary key, so the update touches one row or, for an unknown player,
        // none.
        return db.execute("UPDATE users SET push_notification_id = $2 WHERE uuid = $1",
                          {uuid, id}) == 1;
    });
}

// The look before the write gives the usual answer; the UNIQUE column settles the race between two
// players. The catch stands outside the transaction, which has been rolled back by then.
Storage::NicknameResult Storage::setNickname(const std::string& uuid, const std::string& nickname) {
    try {
        return transaction(Access::Write, [&](SqlConnection& db) {
            const SqlRows holders =
                db.query("SELECT uuid FROM users WHERE nickname = $1", {nickname});
            // A player who already holds this nickname passes, so a repeated request gives Set
            // again. This test comes first: an unknown uuid asking for a held nickname gets Taken,
            // not NoSuchUser.
            if (!holders.empty() && holders[0].text(0) != uuid) return NicknameResult::Taken;
            if (db.execute("UPDATE users SET nickname = $2 WHERE uuid = $1", {uuid, nickname}) !=
                1) {
                return NicknameResult::NoSuchUser;
            }
            return NicknameResult::Set;
        });
    } catch (const SqlError& error) {
        // another player took it between our look and our write
        if (error.kind() == SqlError::Kind::UniqueViolation) return NicknameResult::Taken;
        throw;
    }
}

bool Storage::sendScore(const std::string& leaderboard, const std::string& uuid, int64_t score) {
    // Most reports do not beat the best: those are answered from a read, without waiting for the
    // write lock.
    const bool beaten = transaction(Access::Read, [&](SqlConnection& db) {
        const SqlRows rows =
            db.query("SELECT score FROM scores WHERE leaderboard = $1 AND user_uuid = $2",
                     {leaderboard, uuid});
        return !rows.empty() && rows[0].integer(0) >= score;
    });
    // An unknown player has no row to find here, so that case goes on to the write transaction,
    // which returns false.
    if (beaten) return true;
    return transaction(
        Access::Write,
        [&](SqlConnection& db) {
            // The player's row lock keeps two reports of one player from moving the counts twice.
            if (!UserExists(db, uuid, true)) return false;
            // Read again under the lock, because another report may have raised the best since the
            // first read. MoveInCounts needs the value that is really being replaced, or it would
            // take the player out of the wrong buckets.
            const SqlRows rows =
                db.query("SELECT score FROM scores WHERE leaderboard = $1 AND user_uuid = $2",
                         {leaderboard, uuid});
            std::optional<int64_t> best;
            if (!rows.empty()) best = rows[0].integer(0);
            // An equal score changes nothing, so the player keeps the earlier achieved_us and with
            // it the place among ties.
            if (best && score <= *best) return true;
            // Both statements below number their parameters in this order.
            const std::vector<SqlValue> values{leaderboard, uuid, score, NowMicros()};
            if (best) {
                db.execute(
                    "UPDATE scores SET score = $3, achieved_us = $4 "
                    "WHERE leaderboard = $1 AND user_uuid = $2",
                    values);
            } else {
                db.execute(
                    "INSERT INTO scores (leaderboard, user_uuid, score, achieved_us) "
                    "VALUES ($1, $2, $3, $4)",
                    values);
            }
            // Done in the same transaction as the score, so that the counts and the scores are
            // committed or rolled back together.
            MoveInCounts(db, leaderboard, best, score);
            return true;
        },
        kSelfHealing);
}

std::optional<ScoreEntry> Storage::findScore(const std::string& leaderboard,
                                             const std::string& uuid) {
    return transaction(Access::Read, [&](SqlConnection& db) -> std::optional<ScoreEntry> {
        const SqlRows rows = db.query(
            "SELECT s.score, s.achieved_us, COALESCE(u.nickname, '') FROM scores s "
            "JOIN users u ON u.uuid = s.user_uuid "
            "WHERE s.leaderboard = $1 AND s.user_uuid = $2",
            {leaderboard, uuid});
        if (rows.empty()) return std::nullopt;
        ScoreEntry entry;
        entry.leaderboardName = leaderboard;
        entry.userUuid = uuid;
        entry.score = rows[0].integer(0);
        entry.dateCreated = rows[0].integer(1) / 1000;
        entry.userNickname = rows[0].text(2);
        // Only strictly higher scores count, so ties share a rank: 90, 80, 80, 70 rank 1, 2, 2 and
        // 4.
        entry.rank = 1 + PlayersAbove(db, leaderboard, entry.score);
        return entry;
    });
}

ScorePage Storage::scorePage(const std::string& leaderboard, int64_t pageSize, int64_t page) {
    return transaction(Access::Read, [&](SqlConnection& db) {
        ScorePage result;
        // The total comes from one row of the count table, which spares counting the scores on
        // every page.
        result.maxPages = PagesFor(PlayersOn(db, leaderboard), pageSize);
        // Past the end the caller still learns maxPages, with no entries. An empty leaderboard has
        // 0 pages, so page 1 returns here too.
        if (page > result.maxPages) return result;
        // The order is that of the index scores_in_order. Ending it with user_uuid leaves no two
        // rows equal, so that a tie cannot put a player on two pages or on none.
        const SqlRows rows = db.query(
            "SELECT s.user_uuid, s.score, s.achieved_us, COALESCE(u.nickname, '') FROM scores s "
            "JOIN users u ON u.uuid = s.user_uuid WHERE s.leaderboard = $1 "
            "ORDER BY s.score DESC, s.achieved_us, s.user_uuid LIMIT $2 OFFSET $3",
            {leaderboard, pageSize, (page - 1) * pageSize});
        // Pages count from 1: page 3 of 10 skips 20 rows and starts at position 21.
        const int64_t firstPosition = (page - 1) * pageSize + 1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ScoreEntry entry;
            entry.leaderboardName = leaderboard;
            entry.userUuid = rows[i].text(0);
            entry.score = rows[i].integer(1);
            entry.dateCreated = rows[i].integer(2) / 1000;
            entry.userNickname = rows[i].text(3);
            // In this order a player's rank is the position, unless the score ties the one before.
            if (i == 0) {
                // The first entry may tie with players on the page before, which this page cannot
                // show, so its rank comes from the counts. If positions 10 and 11 tie, page 2 of
                // 10 starts with rank 10, not 11.
                entry.rank = 1 + PlayersAbove(db, leaderboard, entry.score);
            } else if (entry.score == result.scores.back().score) {
                entry.rank = result.scores.back().rank;
            } else {
                // `i` counts from 0: on page 2 of 10, i = 3 is position 11 + 3 = 14.
                entry.rank = firstPosition + static_cast<int64_t>(i);
            }
            result.scores.push_back(std::move(entry));
        }
        return result;
    });
}

// Deletes and refills the counts in one transaction, so a failure halfway leaves the old ones in
// place.
void Storage::rebuildScoreCounts(const std::string& leaderboard) {
    transaction(Access::Write, [&](SqlConnection& db) {
        db.execute("DELETE FROM score_counts WHERE leaderboard = $1", {leaderboard});
        for (int level = 0; level < kRankLevels; ++level) {
            std::map<int64_t, std::vector<int64_t>> rows;  // parent -> counts
            // The integer division gives each score its bucket number across the whole
            // leaderboard: at a width of 10, scores 340 to 349 are all bucket 34. Scores are taken
            // to be 0 or more, as the remainder below is used as an index.
            for (const SqlRow& bucket :
                 db.query("SELECT score / $2, COUNT(*) FROM scores WHERE leaderboard = $1 "
                          "GROUP BY score / $2",
                          {leaderboard, BucketWidth(level)})) {
                const int64_t number = bucket.integer(0);
                // The quotient names the row and the remainder the place in it, the layout that
                // PlayersAbove reads: with a fan-out of 10, bucket 34 is index 4 of row 3.
                std::vector<int64_t>& counts = rows[number / kRankFanout];
                // Fills a new row with zeros; for a row already begun it changes nothing.
                counts.resize(kRankFanout);
                counts[number % kRankFanout] = bucket.integer(1);
            }
            // Only rows with at least one player are in the map, so no row of zeros is stored, as
            // in ChangeCountRow.
            for (const auto& [parent, counts] : rows) {
                db.execute(
                    "INSERT INTO score_counts (leaderboard, level, parent, players) "
                    "VALUES ($1, $2, $3, $4)",
                    {leaderboard, int64_t{level}, parent, EncodeCounts(counts)});
            }
        }
    });
}

std::optional<std::string> Storage::addMessage(const MessageRecord& message) {
    // Drawn once, before the transaction, so a retry inserts the same id and the id returned is
    // the one stored.
    const std::string id = RandomHex(kMessageIdBytes);
    return transaction(Access::Write, [&](SqlConnection& db) -> std::optional<std::string> {
        if (!UserExists(db, message.userUuid, false)) return std::nullopt;
        db.execute(
            "INSERT INTO messages (id, user_uuid, type, sku, item_count, title, content, "
            "created_us) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
            {id, message.userUuid, int64_t{message.type}, message.sku, int64_t{message.itemCount},
             message.message, message.messageContent, NowMicros()});
        return id;
    });
}

MessagePage Storage::messagePage(const std::string& uuid, int64_t pageSize, int64_t page) {
    return transaction(Access::Read, [&](SqlConnection& db) {
        MessagePage result;
        // The mailbox has no count table, so its messages are counted for every page.
        const int64_t count =
            db.query("SELECT COUNT(*) FROM messages WHERE user_uuid = $1", {uuid}).at(0).integer(0);
        result.maxPages = PagesFor(count, pageSize);
        if (page > result.maxPages) return result;
        // The id decides between gifts made in the same microsecond, which keeps the order the
        // same from page to page.
        const SqlRows rows = db.query(
            "SELECT id, type, sku, item_count, title, content, created_us FROM messages "
            "WHERE user_uuid = $1 ORDER BY created_us DESC, id DESC LIMIT $2 OFFSET $3",
            {uuid, pageSize, (page - 1) * pageSize});
        for (const SqlRow& row : rows)
            result.messages.push_back(MessageFromRow(row, uuid));
        return result;
    });
}

bool Storage::deleteMessage(const std::string& id) {
    return transaction(Access::Write, [&](SqlConnection& db) {
        // When two deletes of one id meet, only one of them removes the row and gets true. The
        // commit comes before the return, so true means the message is gone for good.
        return db.execute("DELETE FROM messages WHERE id = $1", {id}) == 1;
    });
}

ShareSetting Storage::shareSetting() {
    return transaction(Access::Read, [](SqlConnection& db) {
        ShareSetting setting;
        for (const SqlRow& row :
             db.query("SELECT name, value FROM settings WHERE name IN ('kakaoLinkUrl', "
                      "'kakaoLinkContent')")) {
            (row.text(0) == "kakaoLinkUrl" ? setting.kakaoLinkUrl : setting.kakaoLinkContent) =
                row.text(1);
        }
        return setting;
    });
}

// Both values are written in one transaction, so a failure cannot leave a new URL beside an old
// text.
void Storage::setShareSetting(const ShareSetting& setting) {
    transaction(Access::Write, [&](SqlConnection& db) {
        const char* const kUpsert =
            "INSERT INTO settings (name, value) VALUES ($1, $2) "
            "ON CONFLICT (name) DO UPDATE SET value = excluded.value";
        db.execute(kUpsert, {std::string("kakaoLinkUrl"), setting.kakaoLinkUrl});
        db.execute(kUpsert, {std::string("kakaoLinkContent"), setting.kakaoLinkContent});
    });
}

}  // namespace tovaro_server
