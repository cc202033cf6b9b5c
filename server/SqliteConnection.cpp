/*
 * Runs SQL on one SQLite database through the C API. query and execute share prepare, which
 * compiles an SQL text on first use, keeps the statement in a map and binds new parameters for
 * every run; scripts bypass it through sqlite3_exec. Transactions are ordinary statements too,
 * with beginWrite and endTransaction switching the synchronous setting around them for relaxed
 * commits. Failed statements become SqlError, with KindOf choosing the kind from SQLite's result
 * code.
 */
#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <cctype>

namespace tovaro_server {

namespace {

/// How long a statement waits for another process's write lock, in milliseconds.
constexpr int kBusyTimeoutMs = 10000;

/// "$1" -> "?1": SQLite reads numbered parameters as ?NNN.
std::string ToSqliteParameters(const std::string& sql) {
    std::string out = sql;
    // Only the "$" changes, so "$12" becomes "?12". The scan does not know about quotes, so such a
    // pair inside a literal changes too.
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '$' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) out[i] = '?';
    }
    return out;
}

SqlError::Kind KindOf(int code) {
    // The low byte is the primary code and the rest the detail: 2067 (SQLITE_CONSTRAINT_UNIQUE)
    // masks to 19 (SQLITE_CONSTRAINT).
    switch (code & 0xFF) {
        case SQLITE_CONSTRAINT:
            return code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY
                       ? SqlError::Kind::UniqueViolation
                       : SqlError::Kind::Other;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SqlError::Kind::Retryable;
        default:
            return SqlError::Kind::Other;
    }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is copied before
        // closing, as it belongs to the handle.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError(SqlError::Kind::ConnectionLost, "cannot open " + path + ": " + reason);
    }
    // KindOf needs the extended codes to tell a unique violation from other constraint failures.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // WAL: readers and the writer do not block each other. FULL: a commit that has been answered
    // (a deleted gift above all) survives a power cut.
    // (The journal mode stays with the file: it is set once, since setting it takes a lock that
    // connections opened at the same moment would wait for.)
    if (query("PRAGMA journal_mode", {}).at(0).text(0) != "wal")
        executeScript("PRAGMA journal_mode = WAL");
    executeScript("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses to close while statements remain unfinalized.
    for (auto& entry : statements_)
        sqlite3_finalize(entry.second);
    sqlite3_close(db_);
}

void SqliteConnection::fail(int code, const std::string& doing) {
    throw SqlError(KindOf(code), doing + ": " + sqlite3_errmsg(db_));
}

sqlite3_stmt* SqliteConnection::prepare(const std::string& sql,
                                        const std::vector<SqlValue>& params) {
    // A reference into the map, so that sqlite3_prepare_v3 writes straight into the entry; a
    // failed compile removes the entry again.
    sqlite3_stmt*& statement = statements_[sql];
    if (!statement) {
        const std::string translated = ToSqliteParameters(sql);
        const int code = sqlite3_prepare_v3(db_, translated.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                            &statement, nullptr);
        if (code != SQLITE_OK) {
            statements_.erase(sql);
            fail(code, "prepare");
        }
    }
    sqlite3_reset(statement);
    // Resetting alone would keep the previous run's bindings.
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int code = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&params[i])) {
            code = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            // SQLITE_TRANSIENT makes SQLite copy the text, since the cached statement keeps its
            // binding after the caller's params are gone.
            code = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                     SQLITE_TRANSIENT);
        } else {
            code = sqlite3_bind_null(statement, index);
        }
        if (code != SQLITE_OK) fail(code, "bind");
    }
    return statement;
}

SqlRows SqliteConnection::query(const std::string& sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* statement = prepare(sql, params);
    SqlRows rows;
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            // Ends the failed run, so that the cached statement does not stay active.
            sqlite3_reset(statement);
            fail(code, "query");
        }
        const int columns = sqlite3_column_count(statement);
        std::vector<std::optional<std::string>> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                row.emplace_back();
                continue;
            }
            // sqlite3_column_text goes first because it converts integers to decimal text;
            // sqlite3_column_bytes then gives the converted length.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(
                std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
        }
        rows.emplace_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
}

int64_t SqliteConnection::execute(const std::string& sql, const std::vector<SqlValue>& params) {
    query(sql, params);
    return sqlite3_changes64(db_);
}

void SqliteConnection::executeScript(const std::string& sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const std::string reason = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        throw SqlError(KindOf(code), "script: " + reason);
    }
}

void SqliteConnection::beginRead() {
    // DEFERRED takes no lock yet; the snapshot is fixed by the first read.
    execute("BEGIN DEFERRED", {});
}

void SqliteConnection::beginWrite(Durability durability) {
    // In WAL mode NORMAL skips the commit's fsync; the next FULL commit syncs it with its own.
    if (durability == Durability::Relaxed) executeScript("PRAGMA synchronous = NORMAL");
    relaxed_ = durability == Durability::Relaxed;
    // Waits up to kBusyTimeoutMs for the write lock, then fails as Retryable.
    execute("BEGIN IMMEDIATE", {});
}

void SqliteConnection::endTransaction(const char* sql) {
    // Autocommit is off while a transaction is open. SQLite rolls back by itself after some
    // errors, and a second ROLLBACK would then fail.
    const bool open = sqlite3_get_autocommit(db_) == 0;
    const bool relaxed = relaxed_;
    relaxed_ = false;
    if (open) execute(sql, {});
    // SQLite refuses to change synchronous inside a transaction, so this follows the COMMIT or
    // ROLLBACK.
    if (relaxed) executeScript("PRAGMA synchronous = FULL");
}

void SqliteConnection::commit() {
    endTransaction("COMMIT");
}

void SqliteConnection::rollback() {
    endTransaction("ROLLBACK");
}

}  // namespace tovaro_server
