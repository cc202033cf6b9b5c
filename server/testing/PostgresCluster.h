#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/testing/ChildProcess.h"

namespace tovaro_server::testing {

/// A throw-away PostgreSQL cluster for tests and benchmarks: initdb into a temporary folder and a
/// postmaster listening only on a Unix socket there. PostgreSQL refuses to run as root, so under
/// root both run as the `postgres` user (or `nobody`). The postmaster is a child of the thread that
/// started the cluster and gets SIGQUIT (immediate shutdown) if that thread dies; stop() and the
/// destructor shut it down and remove the folder.
class PostgresCluster {
public:
    /// The folder holding initdb and postgres ($TOVARO_PG_BIN, else the newest
    /// /usr/lib/postgresql/N/bin); empty when PostgreSQL is not installed.
    static std::optional<std::string> BinaryFolder();

    /// Starts a cluster. `durable` keeps PostgreSQL's own defaults (fsync, synchronous commit),
    /// for measurements; tests switch them off. Throws std::runtime_error with initdb's or the
    /// server's log on failure.
    explicit PostgresCluster(bool durable = false);
    ~PostgresCluster();

    /// A libpq URI of database `name` in this cluster.
    std::string uri(const std::string& name) const;
    /// Creates an empty database.
    void createDatabase(const std::string& name);
    /// The cluster's data folder (readable by root).
    std::string dataFolder() const { return folder_->path() + "/data"; }
    /// Fast shutdown (SIGINT): the server ends its sessions and exits.
    void stop();

private:
    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<ChildProcess> postmaster_;
};

}  // namespace tovaro_server::testing
