/*
 * Runs SQL on one libpq connection and reports failures as SqlError. query and execute share run,
 * which prepares each distinct statement once per connection and passes parameters as text;
 * session setup and transaction control go through executeScript as plain SQL. KindOf sorts
 * failures so that callers can tell a lost connection, a duplicate key and a retryable conflict
 * apart. The names in statementNames_ are valid only in this session, so a new connection starts
 * with none.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tovaro_server {

namespace {

/// Any fixed number: the key of the advisory lock that serialises schema migrations.
constexpr int64_t kMigrationLockKey = 0x746f7661726f;  // "tovaro"

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The connection is tested first, because a dropped one may leave no SQLSTATE to read. A missing
// state on a live connection counts as Other.
SqlError::Kind KindOf(const PGresult* result, const PGconn* conn) {
    if (PQstatus(conn) != CONNECTION_OK) return SqlError::Kind::ConnectionLost;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (!state) return SqlError::Kind::Other;
    if (std::strcmp(state, "23505") == 0) return SqlError::Kind::UniqueViolation;
    // serialization_failure, deadlock_detected, lock_not_available
    if (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 ||
        std::strcmp(state, "55P03") == 0) {
        return SqlError::Kind::Retryable;
    }
    // connection exceptions, admin shutdown, crash shutdown, cannot connect now
    if (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0) {
        // The prefix 57P takes in 57P01 to 57P03 but not 57014, a cancelled query, which stays
        // Other.
        return SqlError::Kind::ConnectionLost;
    }
    return SqlError::Kind::Other;
}

std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& uri) {
    conn_ = PQconnectdb(uri.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied before PQfinish frees it with the connection. A constructor that
        // throws runs no destructor, so the handle is released by hand here.
        const std::string reason = conn_ ? Trimmed(PQerrorMessage(conn_)) : "out of memory";
        PQfinish(conn_);
        conn_ = nullptr;
        throw SqlError(SqlError::Kind::ConnectionLost, "cannot connect to PostgreSQL: " + reason);
    }
    // Quiet: the server's NOTICE lines ("relation already exists, skipping") are not ours to print.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    executeScript("SET client_encoding = 'UTF8'; SET TIME ZONE 'UTC';");
}

PostgresConnection::~PostgresConnection() {
    PQfinish(conn_);
}

bool PostgresConnection::isUsable() const {
    // Tells the last state libpq saw, without asking the server: a connection that died while idle
    // looks usable until a statement fails on it.
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

const std::string& PostgresConnection::prepare(const std::string& sql, std::size_t paramCount) {
    auto found = statementNames_.find(sql);
    if (found != statementNames_.end()) return found->second;
    // Names count up as s1, s2 and so on. A failed prepare adds no entry, so its number is used
    // again.
    const std::string name = "s" + std::to_string(statementNames_.size() + 1);
    Result result(
        PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(paramCount), nullptr),
        &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        throw SqlError(KindOf(result.get(), conn_), "prepare: " + Trimmed(PQerrorMessage(conn_)));
    }
    return statementNames_.emplace(sql, name).first->second;
}

SqlRows PostgresConnection::run(const std::string& sql, const std::vector<SqlValue>& params,
                                int64_t* changed) {
    if (!isUsable()) throw SqlError(SqlError::Kind::ConnectionLost, "connection lost");
    const std::string& name = prepare(sql, params.size());
    // Sized once up front: values keeps pointers into these strings, and growing the vector could
    // move them.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    // A parameter that is neither a number nor text keeps its null pointer, which libpq sends as
    // SQL NULL.
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
        }
    }
    Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()),
                                 values.data(), nullptr, nullptr, 0),
                  &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        throw SqlError(KindOf(result.get(), conn_), Trimmed(PQerrorMessage(conn_)));
    }
    if (changed) {
        // The count comes as text, "3" after an INSERT of three rows, and is empty for a statement
        // that has none, which gives 0.
        const char* count = PQcmdTuples(result.get());
        *changed = count && *count ? std::strtoll(count, nullptr, 10) : 0;
    }
    SqlRows rows;
    const int rowCount = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 0; r < rowCount; ++r) {
        std::vector<std::optional<std::string>> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // PQgetvalue returns an empty string for NULL too, so only this test keeps the two
            // apart.
            if (PQgetisnull(result.get(), r, c)) {
                row.emplace_back();
            } else {
                row.emplace_back(
                    std::string(PQgetvalue(result.get(), r, c),
                                static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

SqlRows PostgresConnection::query(const std::string& sql, const std::vector<SqlValue>& params) {
    return run(sql, params, nullptr);
}

int64_t PostgresConnection::execute(const std::string& sql, const std::vector<SqlValue>& params) {
    int64_t changed = 0;
    run(sql, params, &changed);
    return changed;
}

void PostgresConnection::executeScript(const std::string& sql) {
    if (!isUsable()) throw SqlError(SqlError::Kind::ConnectionLost, "connection lost");
    Result result(PQexec(conn_, sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw SqlError(KindOf(result.get(), conn_), "script: " + Trimmed(PQerrorMessage(conn_)));
    }
}

void PostgresConnection::beginRead() {
    executeScript("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

void PostgresConnection::beginWrite(Durability durability) {
    // SET LOCAL ends with the transaction, so later work on this connection gets the normal
    // setting back. While it holds, a commit may return before it is on disk, and a server crash
    // can lose it.
    executeScript(durability == Durability::Relaxed ? "BEGIN; SET LOCAL synchronous_commit = off"
                                                    : "BEGIN");
}

void PostgresConnection::commit() {
    executeScript("COMMIT");
}

void PostgresConnection::rollback() {
    // On a lost connection there is nothing to send: the server rolls back an open transaction
    // when its session ends.
    if (isUsable()) executeScript("ROLLBACK");
}

void PostgresConnection::lockForMigration() {
    // Waits while another session holds the lock. The lock lasts until the transaction ends, so
    // this belongs inside one; outside, it would be gone as soon as the SELECT finished.
    query("SELECT pg_advisory_xact_lock($1)", {kMigrationLockKey});
}

}  // namespace tovaro_server
