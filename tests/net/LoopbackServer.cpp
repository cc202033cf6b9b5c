/*
 * Runs a Python HTTP server as a child process and gives tests the URLs to reach it. The
 * constructor ties two pipes to the child's standard input and output, then blocks until the child
 * prints one line of JSON with its ports and certificate files. A failure before that line is
 * parsed leaves httpPort_ at 0, so ok() is false. The destructor closes the input pipe, which
 * tells the child to stop, and then waits for it.
 */
#include "net/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <json/json.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace net_test {

namespace {

std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

}  // namespace

LoopbackServer::LoopbackServer(bool tls) {
    int in[2], out[2];
    // Close-on-exec keeps the child from inheriting the parent's ends. With a copy of in[1] it
    // would hold its own input open and never see it close. The dup2 copies made for the child do
    // not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> args = {TOVARO_TEST_PYTHON, "-B", TOVARO_TEST_HTTP_SERVER};
    if (tls) args.push_back("--tls");
    std::vector<char*> argv;
    // The pointers lead into `args`, so it must not change or go away before the spawn.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // While the parent held this end open, readLine would wait forever on a child that died
    // without printing.
    close(out[1]);
    toChild_ = in[1];
    if (spawned != 0) {
        // Keeps the destructor from waiting for a process that was never started.
        pid_ = -1;
        close(out[0]);
        return;
    }
    std::string line = readLine(out[0]);  // "" when the server died before it could listen
    close(out[0]);
    Json::Value info;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(line.data(), line.data() + line.size(), &info, &errors) ||
        !info.isObject()) {
        std::fprintf(stderr, "loopback server did not start: '%s'\n", line.c_str());
        return;
    }
    httpPort_ = info.get("http", 0).asInt();
    httpsPort_ = info.get("https_ok", 0).asInt();
    wrongHostPort_ = info.get("https_wrong_host", 0).asInt();
    caOk_ = info.get("ca_ok", "").asString();
    caWrongHost_ = info.get("ca_wrong_host", "").asString();
}

LoopbackServer::~LoopbackServer() {
    // Must come before waitpid, which would otherwise wait for a child that is itself waiting for
    // input.
    if (toChild_ >= 0) close(toChild_);  // the server finishes when its input closes
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + path;
}

std::string LoopbackServer::httpsUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(httpsPort_) + path;
}

std::string LoopbackServer::wrongHostUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(wrongHostPort_) + path;
}

}  // namespace net_test
