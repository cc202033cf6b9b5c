// The command line, and the serve command's life outside the API.
#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "server/DatabaseUrl.h"
#include "server/Storage.h"
#include "server/testing/ChildProcess.h"
#include "tests/server/ServerFixture.h"

namespace server_test {
namespace {

using tovaro_server::testing::TempFolder;

TEST(CommandLineTest, HelpListsEveryOptionAndTheDocsDescribeThem) {
    // Checked for content first, because an empty text would make each option below look
    // undocumented.
    const std::string docs = tovaro_server::testing::ReadFile(TOVARO_SERVER_DOCS);
    ASSERT_FALSE(docs.empty());
    for (const char* command : {"serve", "gift", "share"}) {
        const CommandResult help = RunServer({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(help.out.rfind(std::string("usage: tovaro-server ") + command, 0), 0u)
            << help.out;
        // A set, because the help may name an option more than once.
        std::set<std::string> options;
        const std::regex option("--[a-z-]+");
        for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
             it != std::sregex_iterator(); ++it) {
            options.insert(it->str());
        }
        // Without a lower bound the loop below would pass when the pattern finds nothing.
        EXPECT_GE(options.size(), 3u) << command;
        for (const std::string& name : options) {
            // Only the opening backtick is part of the search, so an option documented together
            // with its value, such as `--db URL`, is found too.
            EXPECT_NE(docs.find("`" + name), std::string::npos)
                << command << " " << name << " is not in docs/server.md";
        }
    }
    EXPECT_EQ(RunServer({"--help"}).exitCode, 0);
}

TEST(CommandLineTest, AWrongCommandLineExitsWithTwoAndTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Each reason is a fragment that must occur in the error output. 70000 is refused because TCP
    // ports end at 65535.
    const Case cases[] = {
        {{}, "usage"},
        {{"launch"}, "unknown command launch"},
        {{"serve", "--port", "1"}, "unknown option --port"},
        {{"serve", "extra"}, "unexpected argument extra"},
        {{"serve", "--listen"}, "--listen needs a value"},
        {{"serve", "--listen", "8470"}, "HOST:PORT"},
        {{"serve", "--listen", "127.0.0.1:70000"}, "HOST:PORT"},
        {{"serve", "--db", "mysql://x"}, "sqlite:PATH or a postgresql:// URI"},
        {{"serve", "--db", "sqlite::memory:"}, "plain file path"},
        {{"serve", "--threads", "0"}, "--threads must be a number from 1"},
        {{"serve", "--password-iterations", "10"}, "at least"},
        {{"serve", "--tls-cert", "c.pem"}, "go together"},
        {{"serve", "--db", "sqlite:/tmp/a", "--db", "sqlite:/tmp/b"}, "given twice"},
        {{"gift", "--uuid", "u", "--sku", "item.coin"}, "--count is required"},
        {{"gift", "--uuid", "u", "--sku", "item.coin", "--count", "many"},
         "--count must be a number"},
        {{"share", "--url", "https://x"}, "--text is required"},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunServer(c.args);
        // The first case has no arguments, so args[0] may not be read there.
        EXPECT_EQ(result.exitCode, 2) << (c.args.empty() ? "" : c.args[0]) << " " << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    }
}

TEST(CommandLineTest, TheDefaultDatabaseLivesUnderXdgDataHome) {
    TempFolder home("tovaro-xdg");
    // No --db is given, so the server has to work out the path from the variable. It must open the
    // database before it can tell that the player is unknown.
    const CommandResult result =
        RunServer({"gift", "--uuid", "nobody", "--sku", "item.coin", "--count", "1"},
                  {"XDG_DATA_HOME=" + home.path()});
    EXPECT_EQ(result.exitCode, 1);  // no such player, but the database was made where it belongs
    EXPECT_NE(result.err.find("no such player"), std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/tovaro-server/platform.db"));
}

TEST(CommandLineTest, ADatabaseOfANewerServerIsLeftAlone) {
    TempFolder folder("tovaro-schema");
    const std::string db = "sqlite:" + folder.path() + "/platform.db";
    std::string error;
    const tovaro_server::DatabaseUrl url = *tovaro_server::DatabaseUrl::parse(db, &error);
    // Constructing Storage creates the file and brings its schema up to date. The object is
    // temporary and gone by the end of this statement, before the version is changed below.
    EXPECT_EQ(tovaro_server::Storage(url, 1).schemaVersion(),
              tovaro_server::Storage::latestSchemaVersion());
    // 99 stands above the version this server knows, as if a later one had upgraded the file.
    tovaro_server::OpenConnection(url)->execute("UPDATE schema_version SET version = 99");
    const CommandResult result = RunServer({"serve", "--listen", "127.0.0.1:0", "--db", db});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("newer"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");  // never said it was listening
}

TEST(CommandLineTest, ExitWithParentStopsWhenItsStarterIsKilled) {
    TempFolder folder("tovaro-parent");
    tovaro_server::testing::ChildProcess::Options options;
    // The shell becomes the server's parent: & runs the server in the background and wait keeps
    // the shell alive. Without the &, a shell may replace itself with its last command, and the
    // signal would then hit the server directly.
    options.argv = {"/bin/sh", "-c",
                    "'" + ServerBinary() +
                        "' serve --listen 127.0.0.1:0 --exit-with-parent --db sqlite:" +
                        folder.path() + "/platform.db & wait"};
    options.stderrFile = folder.path() + "/stderr";
    tovaro_server::testing::ChildProcess starter(options);
    const std::optional<std::string> line = starter.readLine(30);
    ASSERT_TRUE(line.has_value());
    const int port = std::atoi(line->c_str() + line->rfind(':') + 1);
    httplib::Client client("127.0.0.1", port);
    // Shows that the server answers before the kill, so that the failed request at the end means
    // something.
    ASSERT_TRUE(client.Get("/GamePlatform/settings/api/getSetting/"));
    // SIGKILL cannot be caught, so the shell has no chance to pass anything on and the server must
    // notice the loss by itself.
    starter.signal(SIGKILL);
    starter.wait(10);
    bool stopped = false;
    // The server is a grandchild of this test and cannot be waited for like a child, so its log is
    // polled instead, 200 times at 25 ms or about 5 s.
    for (int i = 0; i < 200 && !stopped; ++i) {
        stopped = tovaro_server::testing::ReadFile(options.stderrFile).find("stopped") !=
                  std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_TRUE(stopped) << tovaro_server::testing::ReadFile(options.stderrFile);
    httplib::Client after("127.0.0.1", port);
    EXPECT_FALSE(after.Get("/GamePlatform/settings/api/getSetting/"));
}

TEST(CommandLineTest, ServesHttpsWithACertificate) {
    TempFolder folder("tovaro-tls");
    const std::string cert = folder.path() + "/cert.pem";
    const std::string key = folder.path() + "/key.pem";
    // The key is made on the spot and without a passphrase, so the server can load it unattended.
    // The common name is the address the client connects to, which verification compares.
    const CommandResult made = tovaro_server::testing::RunCommand(
        {"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
         "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ServerProcess server("sqlite:" + folder.path() + "/platform.db",
                         {"--tls-cert", cert, "--tls-key", key});
    EXPECT_EQ(server.url().rfind("https://127.0.0.1:", 0), 0u) << server.url();
    httplib::SSLClient client("127.0.0.1", server.port());
    // A self-signed certificate is its own issuer, so naming it as the CA lets verification stay
    // switched on.
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    const auto answer = client.Get("/GamePlatform/settings/api/getSetting/");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(server.stop(), 0);

    // Certificate and key are swapped: both files exist, so the failure comes from setting up TLS
    // and not from a missing file.
    const CommandResult broken =
        RunServer({"serve", "--listen", "127.0.0.1:0", "--db", "sqlite:" + folder.path() + "/p.db",
                   "--tls-cert", key, "--tls-key", cert});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("TLS"), std::string::npos) << broken.err;
}

}  // namespace
}  // namespace server_test
