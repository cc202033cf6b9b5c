#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tovaro_server {

/// A connection to an SQLite database file in WAL mode, so that readers never wait for the
/// writer. Writers of one process take turns on `writeTurn` (shared by the connections of one
/// pool) before they ask SQLite for its write lock; another process (an admin command) is waited
/// for by SQLite's busy time-out.
class SqliteConnection : public SqlConnection {
public:
    /// Opens (creating when missing) the database at `path`. Throws SqlError.
    SqliteConnection(const std::string& path, std::shared_ptr<std::mutex> writeTurn);
    ~SqliteConnection() override;

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params) override;
    int64_t execute(const std::string& sql, const std::vector<SqlValue>& params) override;
    void executeScript(const std::string& sql) override;
    void beginRead() override;
    void beginWrite() override;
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
    std::shared_ptr<std::mutex> writeTurn_;
    std::unique_lock<std::mutex> writing_;  // held from beginWrite to commit or rollback
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace tovaro_server
