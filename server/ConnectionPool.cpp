/*
 * Lends out connections under one mutex: acquire reuses an idle one or, below capacity_, takes a
 * slot in open_ and opens a new one with the lock released. A Lease's destructor returns its
 * connection through giveBack, which wakes one waiter. The pool must outlive its leases.
 */
#include "server/ConnectionPool.h"

namespace tovaro_server {

ConnectionPool::ConnectionPool(Factory factory, std::size_t capacity)
    : factory_(std::move(factory)), capacity_(capacity == 0 ? 1 : capacity) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
    // A moved-from Lease holds null and gives nothing back.
    if (connection_) pool_->giveBack(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return !idle_.empty() || open_ < capacity_; });
    if (!idle_.empty()) {
        std::unique_ptr<SqlConnection> connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // Counted before unlocking, so that threads opening at the same time cannot exceed capacity_;
    // the catch undoes it.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, factory_());
    } catch (...) {
        lock.lock();
        --open_;
        released_.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection->isUsable()) {
        idle_.push_back(std::move(connection));
    } else {
        --open_;
    }
    released_.notify_one();
}

}  // namespace tovaro_server
