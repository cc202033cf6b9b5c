/*
 * Runs tests over loopback HTTP against a real server process with a database made for that test.
 * SetUp creates the database first and then starts the server on its URL; the first line the
 * server prints supplies the port that get and post use. Admin commands run as separate processes
 * on the same database, so their effects reach the server only through storage. SQLite tests get a
 * folder each, while PostgreSQL tests get a numbered database in one shared cluster. A request
 * without an answer comes back as status 0.
 */
#include "tests/server/ServerFixture.h"

#include <httplib.h>
#include <json/reader.h>
#include <json/writer.h>
#include <libpq-fe.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace server_test {

using tovaro_server::testing::ChildProcess;
using tovaro_server::testing::PostgresCluster;
using tovaro_server::testing::TempFolder;

namespace {

/// Rounds of PBKDF2 in the tests: the fewest allowed, so that creating accounts stays cheap.
constexpr const char* kTestPasswordIterations = "1000";

// Starts the cluster on the first call, so a run with only SQLite tests never pays for it. The
// lock covers both the check and the creation, which keeps two threads from starting two clusters.
PostgresCluster& SharedCluster() {
    static std::mutex mutex;
    static std::unique_ptr<PostgresCluster> cluster;
    std::lock_guard<std::mutex> lock(mutex);
    if (!cluster) cluster = std::make_unique<PostgresCluster>();
    return *cluster;
}

// Makes PostgreSQL write its changed pages from memory to the data files, so that a scan of those
// files can find recent rows. The result and the connection are separate libpq objects, and each
// has its own release call.
void Checkpoint(const std::string& uri) {
    PGconn* conn = PQconnectdb(uri.c_str());
    PQclear(PQexec(conn, "CHECKPOINT"));
    PQfinish(conn);
}

// A new client for each request means that threads calling get at once share no connection state.
httplib::Client ClientFor(int port) {
    httplib::Client client("127.0.0.1", port);
    // Paths go out as the test wrote them. The nickname tests depend on this, since they send
    // escapes such as %2F and deliberately broken ones.
    client.set_url_encode(false);
    client.set_keep_alive(false);
    client.set_read_timeout(30, 0);
    return client;
}

Reply ReplyOf(const httplib::Result& result) {
    Reply reply;
    // There is no response to read after a transport failure. The status stays 0, which equals no
    // HTTP status, so a status check fails cleanly.
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    return reply;
}

}  // namespace

bool TestDatabase::PostgresAvailable() {
    return PostgresCluster::BinaryFolder().has_value();
}

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    if (backend == Backend::Sqlite) {
        // folder_ is set for SQLite only; filesOnDisk checks backend_ before using it.
        folder_ = std::make_unique<TempFolder>("tovaro-sqlite");
        url_ = "sqlite:" + folder_->path() + "/platform.db";
        return;
    }
    // The counter is atomic and shared by all instances, giving test1, test2 and so on, so no two
    // databases in this process's cluster get the same name.
    static std::atomic<int> next{0};
    const std::string name = "test" + std::to_string(++next);
    SharedCluster().createDatabase(name);
    url_ = SharedCluster().uri(name);
}

std::vector<std::string> TestDatabase::filesOnDisk() const {
    std::string root;
    if (backend_ == Backend::Sqlite) {
        root = folder_->path();
    } else {
        // Must come before the listing, or recent rows might still be only in the server's memory.
        // The cluster folder holds the databases of other tests too, so the list is wider than
        // this one database.
        Checkpoint(url_);
        root = SharedCluster().dataFolder();
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    return files;
}

Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // A failed parse may already have filled part of value, so a fresh null is returned instead of
    // it.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        return Json::Value();
    return value;
}

std::string ServerBinary() {
    return TOVARO_SERVER_BINARY;
}

CommandResult RunServer(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> argv{ServerBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return tovaro_server::testing::RunCommand(argv, 60, env);
}

// Returns only after the server has announced its address, so callers can send requests at once.
// On failure it records a test failure and leaves port_ at 0, which SetUp checks.
ServerProcess::ServerProcess(const std::string& databaseUrl, std::vector<std::string> extraArgs) {
    folder_ = std::make_unique<TempFolder>("tovaro-server-log");
    ChildProcess::Options options;
    // Port 0 lets the system pick a free port, so several servers can run side by side.
    options.argv = {ServerBinary(),
                    "serve",
                    "--listen",
                    "127.0.0.1:0",
                    "--db",
                    databaseUrl,
                    "--password-iterations",
                    kTestPasswordIterations,
                    "--threads",
                    "16"};
    options.argv.insert(options.argv.end(), extraArgs.begin(), extraArgs.end());
    // stderr goes to a file so that log() can read it at any time, apart from the line read below.
    options.stderrFile = folder_->path() + "/stderr";
    process_ = std::make_unique<ChildProcess>(options);
    const std::optional<std::string> line = process_->readLine(60);
    const std::string prefix = "tovaro-server: listening on ";
    // rfind with position 0 tests whether the line starts with the prefix.
    if (!line || line->rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "the server did not start: " << line.value_or("(no line)") << "\n"
                      << log();
        return;
    }
    url_ = line->substr(prefix.size());
    const std::size_t colon = url_.rfind(':');
    port_ = std::atoi(url_.c_str() + colon + 1);
}

// The process is stopped here, before the members go. folder_ is declared before process_, so the
// folder with the stderr file is destroyed after it.
ServerProcess::~ServerProcess() {
    if (process_) process_->stop();
}

// The path must begin with a slash, because it is appended directly to /GamePlatform.
Reply ServerProcess::get(const std::string& path) const {
    httplib::Client client = ClientFor(port_);
    return ReplyOf(client.Get(("/GamePlatform" + path).c_str()));
}

Reply ServerProcess::post(const std::string& path, const std::string& body) const {
    httplib::Client client = ClientFor(port_);
    return ReplyOf(client.Post(("/GamePlatform" + path).c_str(), body, "application/json"));
}

// When the wait yields no exit code, the process is stopped through process_->stop, and that
// call's result is returned instead.
int ServerProcess::stop(int signal) {
    process_->signal(signal);
    if (const std::optional<int> code = process_->wait(30)) return *code;
    return process_->stop(1);
}

std::string ServerProcess::log() const {
    return tovaro_server::testing::ReadFile(folder_->path() + "/stderr");
}

std::string UserBody(const std::string& uuid, const std::string& password, const std::string& brand,
                     const std::string& pushId) {
    Json::Value user(Json::objectValue);
    // Every key starts as empty text, so those without a parameter, such as account and model, are
    // still present in the body.
    for (const char* key : {"uuid", "account", "password", "nickname", "name", "mdn",
                            "pushNotificationId", "networkCountryIso", "networkOperatorName",
                            "brand", "device", "manufacturer", "model", "versionSdk", "language"}) {
        user[key] = "";
    }
    user["uuid"] = uuid;
    user["password"] = password;
    user["brand"] = brand;
    user["pushNotificationId"] = pushId;
    return Json::StyledWriter().write(user);
}

void ServerTest::SetUp() {
    // GTEST_SKIP returns from SetUp and keeps the test body from running. TearDown still runs,
    // with server_ null, and resetting a null pointer does nothing.
    if (GetParam() == Backend::Postgres && !TestDatabase::PostgresAvailable()) {
        GTEST_SKIP() << "PostgreSQL is not installed (no initdb under /usr/lib/postgresql/*/bin; "
                        "scripts/setup installs the package postgresql): PostgreSQL tests skipped";
    }
    database_ = std::make_unique<TestDatabase>(GetParam());
    server_ = std::make_unique<ServerProcess>(database_->url());
    // A fatal failure in SetUp also keeps the test body from running against a server that did not
    // start.
    ASSERT_NE(server_->port(), 0);
}

// Ends the server while its database still exists; database_ is released later, with the fixture.
void ServerTest::TearDown() {
    server_.reset();
}

// A failed ASSERT leaves only this helper: the test is marked as failed but goes on. The nickname
// goes into the path unescaped, so callers should pass plain URL characters.
void ServerTest::addPlayer(const std::string& uuid, const std::string& nickname) {
    ASSERT_EQ(server_->post("/users/api/create/", UserBody(uuid)).status, 200) << uuid;
    if (nickname.empty()) return;
    const Reply named =
        server_->get("/users/api/updateUserWithNickname/" + uuid + "/" + nickname + "/");
    ASSERT_EQ(named.status, 200);
    // The status alone is not enough, because a nickname already in use is also answered with 200,
    // with DuplicateNickname as the body.
    ASSERT_EQ(named.body, nickname);
}

std::string ServerTest::gift(const std::string& uuid, const std::string& sku, int count,
                             const std::string& title, const std::string& text) {
    const CommandResult result =
        RunServer({"gift", "--db", database_->url(), "--uuid", uuid, "--sku", sku, "--count",
                   std::to_string(count), "--title", title, "--text", text});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string id = result.out;
    // The command prints the id as a line; the newline is cut so the id can go straight into a
    // path.
    while (!id.empty() && id.back() == '\n')
        id.pop_back();
    return id;
}

}  // namespace server_test
