/*
 * Turns a command line into one of three actions: running the HTTP server, writing a gift message
 * for a player, or storing the share setting. RunCommandLine picks the command and parses its
 * options; the command then checks their values before it opens the database. A bad value is
 * thrown as UsageError and ends in RunCommandLine's single catch, which prints the reason with the
 * usage text. Failures of the database or the address are logged where they occur and come back as
 * kExitFailure.
 */
#include "server/Commands.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "server/Api.h"
#include "server/CommandLine.h"
#include "server/DatabaseUrl.h"
#include "server/HttpService.h"
#include "server/Log.h"
#include "server/Secrets.h"
#include "server/Storage.h"
#include "server/Text.h"

namespace tovaro_server {

namespace {

using Options = std::map<std::string, std::string>;

/// A wrong command line: its reason goes to stderr and the process exits with 2.
struct UsageError {
    std::string reason;
};

std::string Value(const Options& options, const char* name, const std::string& fallback = "") {
    const auto found = options.find(name);
    return found == options.end() ? fallback : found->second;
}

// The fallback is returned without a range check. A given value must parse and lie within low and
// high, both included: with 1 to 1024, "0" and "1025" throw and "1024" passes.
int64_t NumberOption(const Options& options, const char* name, int64_t fallback, int64_t low,
                     int64_t high) {
    const auto found = options.find(name);
    if (found == options.end()) return fallback;
    const std::optional<int64_t> number = ParseDecimal(found->second);
    if (!number || *number < low || *number > high) {
        throw UsageError{std::string(name) + " must be a number from " + std::to_string(low) +
                         " to " + std::to_string(high) + ", not \"" + found->second + "\""};
    }
    return *number;
}

std::string TextOption(const Options& options, const char* name) {
    std::string text = Value(options, name);
    if (!IsStorableText(text)) throw UsageError{std::string(name) + " is not UTF-8 text"};
    return text;
}

/// mkdir -p for the folder of an SQLite file; the folder is the owner's alone.
void MakeParentFolders(const std::string& file) {
    // Starting at 1 skips the root slash: "/srv/data/a.db" makes "/srv" and then "/srv/data",
    // parents first, and "a.db" makes nothing.
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            Log("cannot create %s: %s", folder.c_str(), std::strerror(errno));
            return;
        }
    }
}

// Besides choosing the URL, this creates the folders of an SQLite path. The callers run it after
// their other option checks, so a refused command line leaves no folder behind.
DatabaseUrl DatabaseOption(const Options& options) {
    DatabaseUrl url = DatabaseUrl::defaultLocation();
    if (options.count("--db")) {
        std::string error;
        std::optional<DatabaseUrl> parsed = DatabaseUrl::parse(Value(options, "--db"), &error);
        if (!parsed) throw UsageError{error};
        url = *parsed;
    }
    if (url.kind == DatabaseUrl::Kind::Sqlite) MakeParentFolders(url.location);
    return url;
}

// Null means that the reason is already logged, so callers just return kExitFailure.
std::unique_ptr<Storage> OpenStorage(const DatabaseUrl& url, std::size_t connections) {
    try {
        return std::make_unique<Storage>(url, connections);
    } catch (const SqlError& error) {
        Log("cannot use the database %s: %s", url.redacted().c_str(), error.what());
        return nullptr;
    }
}

/// "HOST:PORT", "[v6 address]:PORT".
void ParseListen(const std::string& text, HttpService::Settings* settings) {
    // The last colon splits, because an IPv6 host has colons of its own: "[::1]:8470" gives the
    // host "[::1]", stripped to "::1" below, and the port 8470.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError{"--listen needs HOST:PORT, not \"" + text + "\""};
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::optional<int64_t> port = ParseDecimal(text.substr(colon + 1));
    // The host is tested after the brackets are gone, since "[]:80" turns out empty only now. Port
    // 0 passes and asks for a free port.
    if (host.empty() || !port || *port > 65535)
        throw UsageError{"--listen needs HOST:PORT, not \"" + text + "\""};
    settings->host = host;
    settings->port = static_cast<int>(*port);
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Options are checked first, then the signals are blocked, then storage, handlers and service are
// built in the order in which they depend on each other. On a normal stop it returns after the
// service has ended and the storage is released.
int Serve(const Options& options) {
    HttpService::Settings http;
    ParseListen(Value(options, "--listen", "127.0.0.1:8470"), &http);
    http.threads = static_cast<std::size_t>(NumberOption(options, "--threads", 32, 1, 1024));
    // As many connections as workers by default: a worker that waits for a lock holds its
    // connection, and readers must never wait for one.
    const auto connections = static_cast<std::size_t>(
        NumberOption(options, "--db-connections", static_cast<int64_t>(http.threads), 1, 1024));
    Api::Settings api;
    api.passwordIterations =
        static_cast<int>(NumberOption(options, "--password-iterations", kDefaultPasswordIterations,
                                      kMinPasswordIterations, 100000000));
    // Half the cores for password hashes, so that a burst of creates leaves the rest for others.
    api.concurrentHashes = std::max(1u, std::thread::hardware_concurrency() / 2);
    http.tlsCertificate = Value(options, "--tls-cert");
    http.tlsKey = Value(options, "--tls-key");
    // True when exactly one of the two is set; both empty means plain http.
    if (http.tlsCertificate.empty() != http.tlsKey.empty()) {
        throw UsageError{"--tls-cert and --tls-key go together"};
    }
    const DatabaseUrl url = DatabaseOption(options);

    // SIGTERM and SIGINT are taken by one thread of ours, which stops the server; every thread
    // started from here on inherits the mask.
    sigset_t stopSignals;
    // A blocked signal stays pending until sigtimedwait below collects it. Left unblocked, it
    // would by default kill the process at once, in the middle of requests.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    if (options.count("--exit-with-parent")) {
        // A private server of a script or a game: it goes when they go, even killed.
        const pid_t parent = ::getppid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may die between the first getppid and prctl, and then no signal would ever
        // come; a changed parent id reveals that.
        if (::getppid() != parent) return kExitOk;  // the parent is already gone
    }

    std::unique_ptr<Storage> storage = OpenStorage(url, connections);
    if (!storage) return kExitFailure;
    const Api handlers(*storage, api);
    HttpService service(handlers, http);
    std::string error;
    // Binding comes before the URL is printed and before the waiter thread starts: url() needs the
    // bound port, and stop() needs the server that bind creates.
    if (!service.bind(&error)) {
        Log("%s", error.c_str());
        return kExitFailure;
    }
    if (http.tlsCertificate.empty() && !IsLoopback(http.host)) {
        Log("plain http on %s: put a TLS-terminating proxy in front, or use --tls-cert/--tls-key",
            http.host.c_str());
    }
    Log("database %s, schema version %d, %zu worker threads", url.redacted().c_str(),
        Storage::latestSchemaVersion(), http.threads);

    std::atomic<bool> done{false};
    // The 100 ms timeout lets the loop notice done when run() ends without a signal; a timeout
    // yields -1 and just goes round again.
    std::thread signalWaiter([&] {
        const timespec tick{0, 100 * 1000 * 1000};
        while (!done) {
            const int received = sigtimedwait(&stopSignals, nullptr, &tick);
            if (received == SIGTERM || received == SIGINT) {
                Log("stopping (%s)", received == SIGTERM ? "SIGTERM" : "SIGINT");
                service.stop();
                return;
            }
        }
    });
    std::printf("tovaro-server: listening on %s\n", service.url().c_str());
    // Stdout is fully buffered on a pipe or a file, so without the flush a process waiting for
    // this line would not see it while the server runs.
    std::fflush(stdout);
    service.run();
    done = true;
    signalWaiter.join();
    storage.reset();
    Log("stopped");
    return kExitOk;
}

// Option values are checked before the database is opened. The new message's id goes to stdout and
// diagnostics go to stderr, so a script can capture the id alone.
int Gift(const Options& options) {
    MessageRecord message;
    message.userUuid = TextOption(options, "--uuid");
    message.sku = TextOption(options, "--sku");
    if (message.sku.empty()) throw UsageError{"--sku is empty"};
    message.itemCount = static_cast<int>(NumberOption(options, "--count", 0, 1, 2147483647));
    message.message = TextOption(options, "--title");
    message.messageContent = TextOption(options, "--text");
    message.type = static_cast<int>(NumberOption(options, "--type", 0, 0, 2147483647));
    // Another sku is only noted, not refused: the message is still written.
    if (message.sku != "item.topaz" && message.sku != "item.coin" && message.sku != "item.life") {
        Log("note: the game credits only item.topaz, item.coin and item.life; \"%s\" will be "
            "delivered and credit nothing",
            message.sku.c_str());
    }
    const DatabaseUrl url = DatabaseOption(options);
    std::unique_ptr<Storage> storage = OpenStorage(url, 1);
    if (!storage) return kExitFailure;
    try {
        const std::optional<std::string> id = storage->addMessage(message);
        if (!id) {
            Log("no such player: %s", message.userUuid.c_str());
            return kExitFailure;
        }
        std::printf("%s\n", id->c_str());
        return kExitOk;
    } catch (const SqlError& error) {
        Log("cannot write the gift: %s", error.what());
        return kExitFailure;
    }
}

int Share(const Options& options) {
    ShareSetting setting;
    setting.kakaoLinkUrl = TextOption(options, "--url");
    setting.kakaoLinkContent = TextOption(options, "--text");
    if (setting.kakaoLinkUrl.rfind("http://", 0) != 0 &&
        setting.kakaoLinkUrl.rfind("https://", 0) != 0) {
        throw UsageError{"--url must start with http:// or https://"};
    }
    const DatabaseUrl url = DatabaseOption(options);
    std::unique_ptr<Storage> storage = OpenStorage(url, 1);
    if (!storage) return kExitFailure;
    try {
        storage->setShareSetting(setting);
        return kExitOk;
    } catch (const SqlError& error) {
        Log("cannot write the share setting: %s", error.what());
        return kExitFailure;
    }
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    // The database holds password hashes and players' devices: its files are the owner's alone.
    ::umask(077);
    if (args.empty() || args[0] == "--help" || args[0] == "help" || args[0] == "-h") {
        // Help that was asked for is normal output and succeeds; an empty command line is an
        // error, so the same text goes to stderr with kExitCommandLine.
        std::fputs(Usage(nullptr).c_str(), args.empty() ? stderr : stdout);
        return args.empty() ? kExitCommandLine : kExitOk;
    }
    const CommandRule* command = FindCommand(args[0]);
    if (!command) {
        std::fprintf(stderr, "tovaro-server: unknown command %s\n\n%s", args[0].c_str(),
                     Usage(nullptr).c_str());
        return kExitCommandLine;
    }
    std::string error;
    const std::optional<Options> options =
        ParseOptions(*command, std::vector<std::string>(args.begin() + 1, args.end()), &error);
    try {
        if (!options) throw UsageError{error};
        // Handled before the dispatch, so asking for help neither checks values nor opens a
        // database.
        if (options->count("--help")) {
            std::fputs(Usage(command).c_str(), stdout);
            return kExitOk;
        }
        const std::string name = command->name;
        if (name == "serve") return Serve(*options);
        if (name == "gift") return Gift(*options);
        // A command of the table other than serve and gift ends here, so a new one needs its own
        // branch above.
        return Share(*options);
    } catch (const UsageError& usage) {
        std::fprintf(stderr, "tovaro-server %s: %s\n\n%s", command->name, usage.reason.c_str(),
                     Usage(command).c_str());
        return kExitCommandLine;
    }
}

}  // namespace tovaro_server
