#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tovaro_server {

/// A bound parameter: an integer, a text, or SQL NULL (std::monostate).
using SqlValue = std::variant<std::monostate, int64_t, std::string>;

/// One row of a result: each column as text (integers in decimal), or empty for NULL.
class SqlRow {
public:
    explicit SqlRow(std::vector<std::optional<std::string>> columns)
        : columns_(std::move(columns)) {}

    bool isNull(std::size_t column) const { return !columns_.at(column).has_value(); }
    /// The column's text; "" for NULL.
    const std::string& text(std::size_t column) const;
    /// The column as a 64-bit integer; 0 for NULL. Throws SqlError when it is not an integer.
    int64_t integer(std::size_t column) const;

private:
    std::vector<std::optional<std::string>> columns_;
};

using SqlRows = std::vector<SqlRow>;

/// A failed statement. `kind` tells the storage what it may do about it.
class SqlError : public std::runtime_error {
public:
    enum class Kind {
        UniqueViolation,  ///< a unique key already held (a nickname another player has)
        Retryable,        ///< a lock conflict, deadlock or serialisation failure: run it again
        ConnectionLost,   ///< the connection is gone; the pool replaces it
        Other,
    };
    SqlError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

/// One connection to one database. SQL texts use PostgreSQL's numbered parameters ($1, $2 ...)
/// for both engines, so every query is written once. Statements are prepared on first use and
/// kept for the connection's life. Not thread-safe: one thread at a time (the pool sees to it).
/// Every call throws SqlError on failure.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    /// Runs one statement and returns its rows (none for a statement without a result).
    virtual SqlRows query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    /// Runs one statement and returns the number of rows it changed.
    virtual int64_t execute(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    /// Runs a script of statements without parameters (the schema's migrations).
    virtual void executeScript(const std::string& sql) = 0;

    /// Starts a read-only transaction that sees one snapshot of the database.
    virtual void beginRead() = 0;
    /// How a write transaction's commit reaches the disk.
    enum class Durability {
        Full,     ///< on disk before commit returns
        Relaxed,  ///< commit returns at once; a crash of the machine (not of the server) may
                  ///< lose the last moment of such commits, never corrupt anything
    };
    /// Starts a transaction that will write. SQLite takes its write lock here, so that two writers
    /// never deadlock on the upgrade from reading.
    virtual void beginWrite(Durability durability = Durability::Full) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    /// What to append to a SELECT that reads a row the transaction goes on to change: " FOR
    /// UPDATE" on PostgreSQL, nothing on SQLite, where beginWrite already holds the only write
    /// lock.
    virtual const char* lockRowsClause() const = 0;
    /// Serialises schema migrations across every process that opens the database (an advisory
    /// lock on PostgreSQL; the write lock on SQLite). Inside a beginWrite transaction.
    virtual void lockForMigration() = 0;
    /// False once the connection is known to be broken.
    virtual bool isUsable() const = 0;
};

}  // namespace tovaro_server
