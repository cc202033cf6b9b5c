#pragma once

#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tovaro_server {

/// A connection to an SQLite database file in WAL mode, so that readers never wait for the
/// writer. beginWrite takes SQLite's write lock at once; a writer of another process (an admin
/// command) is waited for by SQLite's busy time-out. (The writers of one process take turns
/// before they borrow a connection: Storage.)
class SqliteConnection : public SqlConnection {
public:
    /// Opens (creating when missing) the database at `path`. Throws SqlError.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params) override;
    int64_t execute(const std::string& sql, const std::vector<SqlValue>& params) override;
    void executeScript(const std::string& sql) override;
    void beginRead() override;
    void beginWrite(Durability durability) override;
    void commit() override;
    void rollback() override;
    const char* lockRowsClause() const override { return ""; }
    void lockForMigration() override {}
    bool isUsable() const override { return db_ != nullptr; }

private:
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<SqlValue>& params);
    [[noreturn]] void fail(int code, const std::string& doing);
    void endTransaction(const char* sql);

    sqlite3* db_ = nullptr;
    bool relaxed_ = false;  // synchronous = NORMAL until the transaction ends
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace tovaro_server
