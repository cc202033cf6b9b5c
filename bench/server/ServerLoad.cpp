// tovaro-server under load, beside a bare cpp-httplib server in the same run (docs/performance.md).
//
// 1. Mixed traffic: many concurrent keep-alive clients on loopback send the game's requests
//    (sendScore, getScore, getScores, getMessages, create) to a tovaro-server on a seeded database,
//    then the same requests to a bare cpp-httplib server whose one handler answers a constant,
//    with the same worker threads. Throughput and p50/p99 latency of both, and their ratios; any
//    error (a transport failure or an unexpected status) fails the run.
// 2. Rank at scale: getScore (with its rank) and getScores page 1 on a leaderboard of 1,000 players
//    and on one of 1,000,000 (seeded in bulk), one request at a time; the large costs as a ratio to
//    the small.
// Both parts run on SQLite and, when it is installed, on a throw-away PostgreSQL cluster. The run
// is bounded in requests and in time. `--quick` is the small run CI makes (SQLite only).
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/DatabaseUrl.h"
#include "server/Storage.h"
#include "server/testing/ChildProcess.h"
#include "server/testing/PostgresCluster.h"

namespace {

using Clock = std::chrono::steady_clock;
using tovaro_server::testing::ChildProcess;
using tovaro_server::testing::PostgresCluster;
using tovaro_server::testing::TempFolder;

const std::string kBoard = "com.qorun.tovaro.alltime";

struct Settings {
    bool quick = false;
    bool sqlite = true;
    bool postgres = true;
    bool load = true;              // the mixed traffic
    bool rank = true;              // the rank at scale
    int clients = 32;              // concurrent client connections
    int threads = 32;              // worker threads of both servers
    int requests = 40000;          // of the mixed traffic, per server
    double seconds = 60;           // at most, per server
    int loadPlayers = 10000;       // seeded before the mixed traffic
    int64_t smallBoard = 1000;     // players of the small leaderboard
    int64_t largeBoard = 1000000;  // players of the large one
    int rankRequests = 300;        // of each kind, per leaderboard
    // PBKDF2 rounds of the server in the mixed traffic: the fewest, so that the figures show the
    // server rather than the hash, whose cost at the default rounds is measured on its own.
    std::string passwordIterations = "1000";
};

// ---- the servers -----------------------------------------------------------------------------

/// A bare cpp-httplib server: one handler, one constant answer, cpp-httplib's own pool with the
/// given threads and the timeouts tovaro-server uses. Runs in a child process of this program.
int RunBaseline(int threads) {
    httplib::Server server;
    server.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<size_t>(threads));
    };
    server.set_keep_alive_timeout(2);
    server.set_keep_alive_max_count(1000);
    server.set_tcp_nodelay(true);
    server.Get("[\\s\\S]*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"maxPages\":0,\"scores\":[]}", "application/json; charset=utf-8");
    });
    server.Post("[\\s\\S]*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"uuid\":\"x\"}", "application/json; charset=utf-8");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::printf("baseline: listening on http://127.0.0.1:%d/GamePlatform\n", port);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}

/// A server child process and its port, read from its "listening on" line.
struct RunningServer {
    std::unique_ptr<ChildProcess> process;
    int port = 0;
};

RunningServer Start(std::vector<std::string> argv, const std::string& log) {
    ChildProcess::Options options;
    options.argv = std::move(argv);
    options.stderrFile = log;
    RunningServer server;
    server.process = std::make_unique<ChildProcess>(options);
    const std::optional<std::string> line = server.process->readLine(120);
    const std::size_t colon = line ? line->rfind(':') : std::string::npos;
    if (colon == std::string::npos) {
        std::fprintf(stderr, "bench: the server did not start:\n%s\n",
                     tovaro_server::testing::ReadFile(log).c_str());
        std::exit(1);
    }
    server.port = std::atoi(line->c_str() + colon + 1);
    return server;
}

std::string SelfPath() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

RunningServer StartServer(const Settings& settings, const std::string& db, const std::string& log) {
    std::vector<std::string> argv = {TOVARO_SERVER_BINARY,
                                     "serve",
                                     "--listen",
                                     "127.0.0.1:0",
                                     "--db",
                                     db,
                                     "--threads",
                                     std::to_string(settings.threads)};
    if (!settings.passwordIterations.empty()) {
        argv.insert(argv.end(), {"--password-iterations", settings.passwordIterations});
    }
    return Start(argv, log);
}

// ---- seeding ---------------------------------------------------------------------------------

/// `players` accounts "seed-1"... with nicknames, and their scores on `board`, written in bulk;
/// then the count table is built from them as the server would have kept it.
void Seed(const std::string& db, const std::string& board, int64_t players) {
    std::string error;
    const tovaro_server::DatabaseUrl url = *tovaro_server::DatabaseUrl::parse(db, &error);
    tovaro_server::Storage storage(url, 1);  // creates the schema
    std::unique_ptr<tovaro_server::SqlConnection> connection = tovaro_server::OpenConnection(url);
    connection->beginWrite();
    connection->execute(
        "WITH RECURSIVE series(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM series WHERE i < $1) "
        "INSERT INTO users (uuid, account, password_hash, nickname, name, mdn, "
        "push_notification_id, network_country_iso, network_operator_name, brand, device, "
        "manufacturer, model, version_sdk, language, date_created) "
        "SELECT 'seed-' || i, '', '', 'n' || i, '', '', '', '', '', '', '', '', '', '', '', 0 "
        "FROM series",
        {players});
    // Scores spread evenly over 0 to 5,000,000 by a multiplicative hash of the player's number.
    connection->execute(
        "WITH RECURSIVE series(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM series WHERE i < $1) "
        "INSERT INTO scores (leaderboard, user_uuid, score, achieved_us) "
        "SELECT $2, 'seed-' || i, ((i * 2654435761) % 4294967296) % 5000000, i FROM series",
        {players, board});
    connection->commit();
    storage.rebuildScoreCounts(board);
    connection->executeScript("ANALYZE");  // as autovacuum or a long life would have
    for (int i = 1; i <= std::min<int64_t>(players, 200); ++i) {
        tovaro_server::MessageRecord gift;
        gift.userUuid = "seed-" + std::to_string(i);
        gift.sku = "item.coin";
        gift.itemCount = 100;
        gift.message = "礼物";
        for (int k = 0; k < 3; ++k)
            storage.addMessage(gift);
    }
}

// ---- measuring -------------------------------------------------------------------------------

struct Sample {
    const char* kind;
    double micros;
};

struct Summary {
    double seconds = 0;
    std::size_t requests = 0;
    std::size_t errors = 0;
    std::size_t reconnects = 0;  // requests sent again after a closed kept-alive connection
    std::map<std::string, std::vector<double>> latencies;  // by kind, and "all"
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

/// One request of the mix, chosen by weight: sendScore 25, getScore 30, getScores 15,
/// getMessages 20, create 10.
struct Request {
    const char* kind;
    std::string path;
    std::string body;  // a POST when not empty
};

Request NextRequest(std::mt19937_64& random, int players, int client, int* created) {
    const int pick = static_cast<int>(random() % 100);
    const std::string player =
        "seed-" + std::to_string(1 + random() % static_cast<unsigned>(players));
    if (pick < 25) {
        return {"sendScore",
                "/GamePlatform/scores/api/sendScore/" + kBoard + "/" + player + "/" +
                    std::to_string(random() % 6000000) + "/",
                ""};
    }
    if (pick < 55)
        return {"getScore", "/GamePlatform/scores/api/getScore/" + kBoard + "/" + player + "/", ""};
    if (pick < 70) {
        return {"getScores",
                "/GamePlatform/leaderboards/api/getScores/" + kBoard + "/100/" +
                    std::to_string(1 + random() % 5) + "/",
                ""};
    }
    if (pick < 90)
        return {"getMessages", "/GamePlatform/messages/api/getMessages/" + player + "/50/1/", ""};
    const std::string uuid = "load-" + std::to_string(client) + "-" + std::to_string(++*created);
    return {"create", "/GamePlatform/users/api/create/",
            "{\n   \"uuid\" : \"" + uuid + "\",\n   \"password\" : \"pw-" + uuid +
                "\",\n   \"brand\" : \"bench\",\n   \"model\" : \"load\"\n}\n"};
}

/// The mixed traffic against the server on `port`: `settings.clients` threads, each on its own
/// keep-alive connection, until the requests are sent or the time is up.
Summary Load(const Settings& settings, int port) {
    std::atomic<int> next{0};
    std::atomic<std::size_t> errors{0};
    std::atomic<std::size_t> reconnects{0};
    std::vector<std::vector<Sample>> samples(static_cast<std::size_t>(settings.clients));
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(settings.seconds));
    std::vector<std::thread> clients;
    for (int c = 0; c < settings.clients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);  // else a POST's body waits for the delayed ACK
            client.set_url_encode(false);
            client.set_read_timeout(30, 0);
            std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + 1);
            int created = 0;
            while (next++ < settings.requests && Clock::now() < deadline) {
                const Request request = NextRequest(random, settings.loadPlayers, c, &created);
                const Clock::time_point sent = Clock::now();
                const auto send = [&] {
                    return request.body.empty() ? client.Get(request.path.c_str())
                                                : client.Post(request.path.c_str(), request.body,
                                                              "application/json");
                };
                httplib::Result result = send();
                // A kept-alive connection the server has just closed fails before any answer;
                // like the game's client (libcurl), send it again once on a fresh connection.
                if (!result && (result.error() == httplib::Error::Read ||
                                result.error() == httplib::Error::Write)) {
                    ++reconnects;
                    result = send();
                }
                const double micros =
                    std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
                if (!result || result->status != 200) {
                    if (errors++ < 5) {
                        std::fprintf(stderr, "bench: %s %s: %s\n", request.kind,
                                     request.path.c_str(),
                                     result ? std::to_string(result->status).c_str()
                                            : httplib::to_string(result.error()).c_str());
                    }
                }
                samples[static_cast<std::size_t>(c)].push_back({request.kind, micros});
            }
        });
    }
    for (std::thread& client : clients)
        client.join();
    Summary summary;
    summary.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    summary.errors = errors;
    summary.reconnects = reconnects;
    for (const std::vector<Sample>& list : samples) {
        for (const Sample& sample : list) {
            summary.latencies[sample.kind].push_back(sample.micros);
            summary.latencies["all"].push_back(sample.micros);
        }
    }
    summary.requests = summary.latencies["all"].size();
    return summary;
}

bool MixedTraffic(const Settings& settings, const std::string& name, const std::string& db,
                  const std::string& logs) {
    Seed(db, kBoard, settings.loadPlayers);
    RunningServer baseline =
        Start({SelfPath(), "--baseline-server", std::to_string(settings.threads)},
              logs + "/baseline.log");
    const Summary bare = Load(settings, baseline.port);
    baseline.process->stop();
    RunningServer server = StartServer(settings, db, logs + "/" + name + "-load.log");
    const Summary ours = Load(settings, server.port);
    server.process->stop();

    const auto throughput = [](const Summary& s) {
        return static_cast<double>(s.requests) / s.seconds;
    };
    const std::vector<double>& all = ours.latencies.at("all");
    const std::vector<double>& bareAll = bare.latencies.at("all");
    std::printf("\nmixed traffic, %s: %d clients, %d worker threads, %zu requests each\n",
                name.c_str(), settings.clients, settings.threads, ours.requests);
    std::printf("  %-22s %12s %10s %10s %8s %11s\n", "", "requests/s", "p50 us", "p99 us", "errors",
                "reconnects");
    std::printf("  %-22s %12.0f %10.0f %10.0f %8zu %11zu\n", "bare cpp-httplib", throughput(bare),
                Percentile(bareAll, 0.5), Percentile(bareAll, 0.99), bare.errors, bare.reconnects);
    std::printf("  %-22s %12.0f %10.0f %10.0f %8zu %11zu\n", "tovaro-server", throughput(ours),
                Percentile(all, 0.5), Percentile(all, 0.99), ours.errors, ours.reconnects);
    std::printf("  %-22s %12.3f %10.1f %10.1f\n", "ratio (server / bare)",
                throughput(ours) / throughput(bare),
                Percentile(all, 0.5) / Percentile(bareAll, 0.5),
                Percentile(all, 0.99) / Percentile(bareAll, 0.99));
    for (const char* kind : {"sendScore", "getScore", "getScores", "getMessages", "create"}) {
        const auto found = ours.latencies.find(kind);
        if (found == ours.latencies.end()) continue;
        std::printf("    %-20s %12zu %10.0f %10.0f\n", kind, found->second.size(),
                    Percentile(found->second, 0.5), Percentile(found->second, 0.99));
    }
    return ours.errors == 0 && bare.errors == 0;
}

/// What one create costs with the server's default PBKDF2 rounds, one at a time.
bool CreateAtDefaultRounds(const Settings& settings, const std::string& name, const std::string& db,
                           const std::string& logs) {
    Settings defaults = settings;
    defaults.passwordIterations.clear();
    RunningServer server = StartServer(defaults, db, logs + "/" + name + "-create.log");
    httplib::Client client("127.0.0.1", server.port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::vector<double> times;
    bool ok = true;
    for (int i = 0; i < 10; ++i) {
        const std::string uuid = "rounds-" + std::to_string(i);
        const Clock::time_point sent = Clock::now();
        const httplib::Result result = client.Post(
            "/GamePlatform/users/api/create/",
            "{\"uuid\": \"" + uuid + "\", \"password\": \"pw-" + uuid + "\"}", "application/json");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        ok = ok && result && result->status == 200;
    }
    server.process->stop();
    std::printf("  create with the default PBKDF2 rounds, one at a time: %.0f ms (median of 10)\n",
                Percentile(times, 0.5));
    return ok;
}

/// One leaderboard's server and the requests measured on it.
struct Board {
    RunningServer server;
    std::unique_ptr<httplib::Client> client;
    std::map<std::string, std::vector<std::string>> paths;  // by kind, taken in turn
    std::map<std::string, std::vector<double>> micros;      // by kind
};

/// A seeded leaderboard of `players`, served.
std::unique_ptr<Board> OpenBoard(const Settings& settings, const std::string& db, int64_t players,
                                 const std::string& log) {
    const Clock::time_point start = Clock::now();
    Seed(db, kBoard, players);
    std::printf("  seeded %lld players in %.1f s\n", static_cast<long long>(players),
                std::chrono::duration<double>(Clock::now() - start).count());
    auto board = std::make_unique<Board>();
    board->server = StartServer(settings, db, log);
    board->client = std::make_unique<httplib::Client>("127.0.0.1", board->server.port);
    board->client->set_keep_alive(true);
    board->client->set_tcp_nodelay(true);
    std::mt19937_64 random(17);
    for (int i = 0; i < 100; ++i) {
        const std::string player =
            "seed-" + std::to_string(1 + random() % static_cast<uint64_t>(players));
        board->paths["getScore"].push_back("/GamePlatform/scores/api/getScore/" + kBoard + "/" +
                                           player + "/");
        board->paths["getNicknameWithUuid"].push_back(
            "/GamePlatform/users/api/getNicknameWithUuid/" + player + "/");
    }
    board->paths["getScores"] = {"/GamePlatform/leaderboards/api/getScores/" + kBoard + "/100/1/"};
    return board;
}

/// `count` requests of each kind on `board`, one at a time; false on an answer that is not 200
/// with a body.
bool Measure(Board& board, int count) {
    bool ok = true;
    for (auto& [kind, paths] : board.paths) {
        for (int i = 0; i < count; ++i) {
            const std::string& path = paths[static_cast<std::size_t>(i) % paths.size()];
            const Clock::time_point sent = Clock::now();
            const httplib::Result result = board.client->Get(path.c_str());
            board.micros[kind].push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
            ok = ok && result && result->status == 200 && !result->body.empty();
        }
    }
    return ok;
}

/// Both leaderboards served side by side and measured in alternating rounds, so that the load
/// of the machine weighs on both alike.
bool RankAtScale(const Settings& settings, const std::string& name, const std::string& smallDb,
                 const std::string& largeDb, const std::string& logs) {
    std::printf("\nrank at scale, %s:\n", name.c_str());
    std::unique_ptr<Board> small =
        OpenBoard(settings, smallDb, settings.smallBoard, logs + "/" + name + "-small.log");
    std::unique_ptr<Board> large =
        OpenBoard(settings, largeDb, settings.largeBoard, logs + "/" + name + "-large.log");
    constexpr int kRounds = 10;
    bool ok = Measure(*small, 20) && Measure(*large, 20);  // warm-up, not kept
    small->micros.clear();
    large->micros.clear();
    for (int round = 0; round < kRounds; ++round) {
        ok = Measure(*small, settings.rankRequests / kRounds) && ok;
        ok = Measure(*large, settings.rankRequests / kRounds) && ok;
    }
    small->server.process->stop();
    large->server.process->stop();
    std::printf("  %-34s %10s %10s %8s\n", "median us", std::to_string(settings.smallBoard).c_str(),
                std::to_string(settings.largeBoard).c_str(), "ratio");
    const std::pair<const char*, const char*> rows[] = {
        {"getScore", "getScore (with its rank)"},
        {"getScores", "getScores page 1 (100)"},
        {"getNicknameWithUuid", "getNicknameWithUuid (a key lookup)"}};
    for (const auto& [kind, label] : rows) {
        const double a = Percentile(small->micros[kind], 0.5);
        const double b = Percentile(large->micros[kind], 0.5);
        std::printf("  %-34s %10.0f %10.0f %8.2f\n", label, a, b, b / a);
    }
    if (!ok) std::printf("  errors: some answers were not 200 with a body\n");
    return ok;
}

bool RunBackend(const Settings& settings, const std::string& name,
                const std::function<std::string(const std::string&)>& newDatabase,
                const std::string& logs) {
    bool ok = true;
    if (settings.load) {
        const std::string load = newDatabase("load");
        ok = MixedTraffic(settings, name, load, logs);
        if (!settings.quick) ok = CreateAtDefaultRounds(settings, name, load, logs) && ok;
    }
    if (settings.rank) {
        ok = RankAtScale(settings, name, newDatabase("small"), newDatabase("large"), logs) && ok;
    }
    return ok;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: bench_server [--quick] [--backend sqlite|postgres|both] [--part load|rank|both] "
        "[--clients N] "
        "[--threads N] [--requests N] [--seconds S] [--players N] [--password-iterations N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--baseline-server")
        return RunBaseline(std::atoi(argv[2]));
    ::signal(SIGPIPE, SIG_IGN);
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg.rfind("--benchmark_", 0) == 0) continue;  // scripts/bench's, for the others
        if (arg == "--quick") {
            settings.quick = true;
            settings.postgres = false;
            settings.clients = 8;
            settings.threads = 8;
            settings.requests = 2000;
            settings.seconds = 20;
            settings.loadPlayers = 500;
            settings.largeBoard = 20000;
            settings.rankRequests = 50;
        } else if (arg == "--backend" && hasValue) {
            const std::string backend = argv[++i];
            settings.sqlite = backend != "postgres";
            settings.postgres = backend != "sqlite";
        } else if (arg == "--part" && hasValue) {
            const std::string part = argv[++i];
            settings.load = part != "rank";
            settings.rank = part != "load";
        } else if (arg == "--clients" && hasValue) {
            settings.clients = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--threads" && hasValue) {
            settings.threads = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--requests" && hasValue) {
            settings.requests = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--seconds" && hasValue) {
            settings.seconds = std::max(1.0, std::atof(argv[++i]));
        } else if (arg == "--players" && hasValue) {
            settings.largeBoard = std::max<int64_t>(settings.smallBoard, std::atoll(argv[++i]));
        } else if (arg == "--password-iterations" && hasValue) {
            settings.passwordIterations = argv[++i];
        } else {
            return Usage();
        }
    }
    TempFolder logs("tovaro-bench");
    bool ok = true;
    if (settings.sqlite) {
        TempFolder data("tovaro-bench-sqlite");
        ok = RunBackend(
                 settings, "SQLite",
                 [&](const std::string& name) {
                     return "sqlite:" + data.path() + "/" + name + ".db";
                 },
                 logs.path()) &&
             ok;
    }
    if (settings.postgres) {
        if (!PostgresCluster::BinaryFolder()) {
            std::printf("\nPostgreSQL is not installed: its part is skipped\n");
        } else {
            PostgresCluster cluster(true);  // durable, as SQLite is
            ok = RunBackend(
                     settings, "PostgreSQL",
                     [&](const std::string& name) {
                         cluster.createDatabase(name);
                         return cluster.uri(name);
                     },
                     logs.path()) &&
                 ok;
        }
    }
    std::printf("\n%s\n", ok ? "bench: no errors" : "bench: ERRORS (see above)");
    return ok ? 0 : 1;
}
