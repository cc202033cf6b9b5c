/*
 * Runs a private PostgreSQL server: initdb fills a data folder, a postgres child starts on it, and
 * the constructor returns only once the server answers a ping on its Unix socket. folder_ holds
 * the data, the socket and the logs, so stop() ends the server before it deletes the folder. Both
 * programs run as the user that Unprivileged() picks, who must own the folder first. uri(),
 * createDatabase() and dataFolder() read folder_ and may not be called after stop().
 */
#include "server/testing/PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace tovaro_server::testing {

namespace {

constexpr const char* kUser = "tovaro";
constexpr const char* kPort = "5432";  // only names the socket file; nothing listens on TCP

struct RunAs {
    std::optional<uid_t> uid;
    gid_t gid = 0;
};

// An empty uid means no change of user: a process that is not root runs PostgreSQL as itself.
RunAs Unprivileged() {
    RunAs as;
    if (::geteuid() != 0) return as;
    for (const char* name : {"postgres", "nobody"}) {
        if (const passwd* entry = ::getpwnam(name)) {
            as.uid = entry->pw_uid;
            as.gid = entry->pw_gid;
            return as;
        }
    }
    throw std::runtime_error(
        "running as root, and neither postgres nor nobody exists to run PostgreSQL");
}

// mkdtemp makes the folder accessible to its owner only, so without this the other user could
// create neither the data folder nor the socket in it.
void GiveTo(const std::string& path, const RunAs& as) {
    if (as.uid && ::chown(path.c_str(), *as.uid, as.gid) != 0) {
        throw std::runtime_error("cannot hand " + path + " to the PostgreSQL user");
    }
}

std::string Connection(const std::string& socketFolder, const std::string& database) {
    return "host=" + socketFolder + " port=" + kPort + " user=" + kUser + " dbname=" + database;
}

}  // namespace

std::optional<std::string> PostgresCluster::BinaryFolder() {
    if (const char* folder = std::getenv("TOVARO_PG_BIN"); folder && *folder) {
        // A folder named by the variable is final: if it has no initdb the answer is empty, with
        // no fallback to the system's folders.
        if (::access((std::string(folder) + "/initdb").c_str(), X_OK) == 0)
            return std::string(folder);
        return std::nullopt;
    }
    std::optional<std::string> best;
    int bestVersion = -1;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const std::string bin = entry.path().string() + "/bin";
        // Versions compare as numbers, because as text "9" would beat "16". A name that does not
        // start with a number counts as 0.
        const int version = std::atoi(entry.path().filename().c_str());
        if (version > bestVersion && ::access((bin + "/initdb").c_str(), X_OK) == 0 &&
            ::access((bin + "/postgres").c_str(), X_OK) == 0) {
            best = bin;
            bestVersion = version;
        }
    }
    return best;
}

PostgresCluster::PostgresCluster(bool durable) {
    const std::optional<std::string> bin = BinaryFolder();
    if (!bin) throw std::runtime_error("PostgreSQL's initdb and postgres are not installed");
    const RunAs as = Unprivileged();
    folder_ = std::make_unique<TempFolder>("tovaro-pg");
    GiveTo(folder_->path(), as);

    ChildProcess::Options initdb;
    initdb.argv = {*bin + "/initdb", "-D", dataFolder(), "-U",         kUser,      "-A",
                   "trust",          "-E", "UTF8",       "--locale=C", "--no-sync"};
    initdb.stdoutFile = folder_->path() + "/initdb.log";
    initdb.stderrFile = folder_->path() + "/initdb.err";
    initdb.uid = as.uid;
    initdb.gid = as.gid;
    {
        ChildProcess child(initdb);
        const std::optional<int> code = child.wait(120);
        // A time-out gives an empty optional, which also differs from 0. The log is read before
        // the exception unwinds, which stops the child and removes the folder.
        if (code != 0) {
            throw std::runtime_error("initdb failed:\n" + ReadFile(initdb.stderrFile));
        }
    }

    ChildProcess::Options server;
    server.argv = {*bin + "/postgres",
                   "-D",
                   dataFolder(),
                   "-k",
                   folder_->path(),
                   "-p",
                   kPort,
                   "-c",
                   "listen_addresses=",
                   "-c",
                   "max_connections=300",
                   "-c",
                   "shared_buffers=128MB"};
    // Gives up surviving a crash of the machine in exchange for faster commits.
    if (!durable) {
        for (const char* setting :
             {"fsync=off", "synchronous_commit=off", "full_page_writes=off"}) {
            server.argv.insert(server.argv.end(), {"-c", setting});
        }
    }
    server.stdoutFile = folder_->path() + "/postgres.log";
    server.stderrFile = folder_->path() + "/postgres.err";
    server.uid = as.uid;
    server.gid = as.gid;
    // SIGKILL, the default, would give the postmaster no chance to end its server processes; on
    // SIGQUIT it takes them down with it.
    server.deathSignal = SIGQUIT;
    postmaster_ = std::make_unique<ChildProcess>(server);

    const std::string ping = Connection(folder_->path(), "postgres");
    const auto start = std::chrono::steady_clock::now();
    while (PQping(ping.c_str()) != PQPING_OK) {
        // wait(0) notices a server that has already exited, so a bad start fails at once and not
        // after 60 s.
        if (postmaster_->wait(0) ||
            std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
            // Must come before stop(), which deletes the log with the folder.
            const std::string log = ReadFile(server.stderrFile);
            stop();
            throw std::runtime_error("PostgreSQL did not start:\n" + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PostgresCluster::~PostgresCluster() {
    stop();
}

std::string PostgresCluster::uri(const std::string& name) const {
    // The host part stays empty and the socket folder goes into the query, since its slashes would
    // end the host part. The name is inserted as it is, without percent-encoding.
    return std::string("postgresql://") + kUser + "@/" + name + "?host=" + folder_->path() +
           "&port=" + kPort;
}

void PostgresCluster::createDatabase(const std::string& name) {
    PGconn* conn = PQconnectdb(Connection(folder_->path(), "postgres").c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied now, because PQfinish frees the message. The connection object needs PQfinish
        // even when connecting failed.
        error = PQerrorMessage(conn);
    } else {
        // The quotes keep capital letters, which PostgreSQL would otherwise fold to lower case, so
        // the name matches the one in uri().
        PGresult* result = PQexec(conn, ("CREATE DATABASE \"" + name + "\"").c_str());
        if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQerrorMessage(conn);
        PQclear(result);
    }
    PQfinish(conn);
    if (!error.empty()) throw std::runtime_error("CREATE DATABASE " + name + ": " + error);
}

void PostgresCluster::stop() {
    if (postmaster_) {
        // ChildProcess::stop alone would begin with SIGTERM, on which PostgreSQL waits for its
        // clients to leave; SIGINT disconnects them. A second call finds both pointers empty and
        // does nothing.
        postmaster_->signal(SIGINT);
        if (!postmaster_->wait(30)) postmaster_->stop(5);
        postmaster_.reset();
    }
    folder_.reset();
}

}  // namespace tovaro_server::testing
