#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "server/testing/ChildProcess.h"
#include "server/testing/PostgresCluster.h"

namespace server_test {

using tovaro_server::testing::CommandResult;

enum class Backend { Sqlite, Postgres };

/// A fresh, empty database for one test: a new SQLite file, or a new database in the one
/// PostgreSQL cluster that this test process starts on first use and stops at exit.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    /// What --db takes.
    const std::string& url() const { return url_; }
    Backend backend() const { return backend_; }
    /// Every file the database keeps its data in (the SQLite folder, or the cluster's data
    /// folder after a checkpoint has written everything out).
    std::vector<std::string> filesOnDisk() const;

    /// True when this machine can run the PostgreSQL tests.
    static bool PostgresAvailable();

private:
    Backend backend_;
    std::string url_;
    std::unique_ptr<tovaro_server::testing::TempFolder> folder_;
};

/// `text` parsed as JSON; null when it is none.
Json::Value ParseJson(const std::string& text);

/// An answer as the game's client sees it.
struct Reply {
    int status = 0;  ///< 0: no answer at all
    std::string body;
    std::string contentType;
    Json::Value json() const { return ParseJson(body); }
};

/// `tovaro-server serve` on a free loopback port, as a child process.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& databaseUrl, std::vector<std::string> extraArgs = {});
    ~ServerProcess();

    /// "http://127.0.0.1:PORT/GamePlatform".
    const std::string& url() const { return url_; }
    int port() const { return port_; }
    /// GET or POST of `path` below /GamePlatform, sent exactly as written (no escaping added).
    Reply get(const std::string& path) const;
    Reply post(const std::string& path, const std::string& body) const;
    /// SIGTERM (or `signal`) and the exit code.
    int stop(int signal = 15);
    /// What the server wrote to stderr so far.
    std::string log() const;

private:
    std::unique_ptr<tovaro_server::testing::TempFolder> folder_;
    std::unique_ptr<tovaro_server::testing::ChildProcess> process_;
    std::string url_;
    int port_ = 0;
};

/// The tovaro-server executable.
std::string ServerBinary();
/// tovaro-server with `args`.
CommandResult RunServer(const std::vector<std::string>& args,
                        const std::vector<std::string>& env = {});

/// A create body as the game sends it: the fifteen keys, the given ones set.
std::string UserBody(const std::string& uuid, const std::string& password = "",
                     const std::string& brand = "", const std::string& pushId = "");

/// A running server on a fresh database, for each backend.
class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates the account and, when `nickname` is given, names it. Fails the test otherwise.
    void addPlayer(const std::string& uuid, const std::string& nickname = "");
    /// The admin command `gift` on this database; returns the message id printed.
    std::string gift(const std::string& uuid, const std::string& sku, int count,
                     const std::string& title = "", const std::string& text = "");

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
};

#define SERVER_TEST_BACKENDS(suite)                                                             \
    INSTANTIATE_TEST_SUITE_P(Sqlite, suite, ::testing::Values(::server_test::Backend::Sqlite)); \
    INSTANTIATE_TEST_SUITE_P(Postgres, suite, ::testing::Values(::server_test::Backend::Postgres))

}  // namespace server_test
