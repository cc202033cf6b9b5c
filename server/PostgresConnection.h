#pragma once

#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

struct pg_conn;

namespace tovaro_server {

/// A libpq connection to a PostgreSQL server. Statements are prepared by name on first use.
class PostgresConnection : public SqlConnection {
public:
    /// Connects with a libpq connection URI ("postgresql://user@host:port/db?..."). Throws
    /// SqlError (ConnectionLost) when the server cannot be reached; the message never holds the
    /// URI.
    explicit PostgresConnection(const std::string& uri);
    ~PostgresConnection() override;

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params) override;
    int64_t execute(const std::string& sql, const std::vector<SqlValue>& params) override;
    void executeScript(const std::string& sql) override;
    void beginRead() override;
    void beginWrite(Durability durability) override;
    void commit() override;
    void rollback() override;
    const char* lockRowsClause() const override { return " FOR UPDATE"; }
    void lockForMigration() override;
    bool isUsable() const override;

private:
    const std::string& prepare(const std::string& sql, std::size_t paramCount);
    SqlRows run(const std::string& sql, const std::vector<SqlValue>& params, int64_t* changed);

    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> statementNames_;
};

}  // namespace tovaro_server
