#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqlConnection.h"

namespace tovaro_server {

/// At most `capacity` connections, opened on demand and shared by the request threads. A thread
/// borrows one for one storage call (a Lease) and gives it back; a broken one is dropped and the
/// next borrower opens a fresh connection, so a restarted database is picked up again.
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;

    ConnectionPool(Factory factory, std::size_t capacity);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        Lease(Lease&&) = default;
        ~Lease();
        SqlConnection& operator*() const { return *connection_; }
        SqlConnection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    /// Waits for a free connection (or opens one). Throws SqlError when opening fails.
    Lease acquire();

private:
    void giveBack(std::unique_ptr<SqlConnection> connection);

    Factory factory_;
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::size_t open_ = 0;  // idle and lent
};

}  // namespace tovaro_server
