/*
 * Starts a program with fork and execve, collects its stdout through a pipe or a file, and reaps
 * it within a time limit. The constructor builds the argument and environment arrays before it
 * forks, because the child may not allocate memory between fork and exec. Bytes read past a line
 * wait in buffer_ for the next readLine or readAll. Once status_ or lost_ is set the pid is never
 * signalled again, and the destructor stops a child for which neither is set. RunCommand combines
 * these steps for a program that runs to its end.
 */
#include "server/testing/ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tovaro_server::testing {

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Only async-signal-safe calls between fork and exec.
[[noreturn]] void StartChild(const ChildProcess::Options& options, char* const* argv,
                             char* const* envp, int outFd, int errFd, pid_t parent) {
    // dup2 leaves close-on-exec off on the copy, so stdout and stderr survive execve while the
    // original descriptors close by themselves.
    if (outFd >= 0) ::dup2(outFd, STDOUT_FILENO);
    if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
    if (options.uid) {
        // The groups change first: after setuid the process is no longer root and may not change
        // them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(options.gid) != 0 ||
            ::setuid(*options.uid) != 0) {
            ::_exit(126);
        }
    }
    // After the change of user, which clears it.
    ::prctl(PR_SET_PDEATHSIG, options.deathSignal);
    // If the parent died before prctl took effect, no signal would ever come; a different parent
    // pid reveals that. Exit codes 125, 126 and 127 tell this case, a failed change of user and a
    // failed exec apart.
    if (::getppid() != parent) ::_exit(125);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

int OpenForWriting(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

}  // namespace

ChildProcess::ChildProcess(const Options& options) {
    std::vector<char*> argv;
    for (const std::string& arg : options.argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& set : options.env) {
            // Compares up to and including the '=', so "PATH=/x" replaces "PATH=/bin" but leaves
            // "PATHEXT=1" alone.
            replaced =
                replaced || text.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0;
        }
        if (!replaced) environment.push_back(text);
    }
    environment.insert(environment.end(), options.env.begin(), options.env.end());
    std::vector<char*> envp;
    // The pointers borrow the strings' storage, so environment must not change from here until the
    // fork.
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    int outFd = -1;
    if (options.stdoutFile.empty()) {
        // Close-on-exec also matters for children started later: one that inherited this write end
        // would keep the pipe open, and readAll would run into its time-out instead of seeing the
        // end.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        outFd = pipeFds[1];
    } else {
        outFd = OpenForWriting(options.stdoutFile);
    }
    const int errFd = options.stderrFile.empty() ? -1 : OpenForWriting(options.stderrFile);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) StartChild(options, argv.data(), envp.data(), outFd, errFd, parent);
    // The parent's own copy of the write end has to go too, or the pipe would not end when the
    // child exits.
    if (outFd >= 0) ::close(outFd);
    if (errFd >= 0) ::close(errFd);
    stdoutPipe_ = pipeFds[0];
    if (pid_ < 0) throw std::runtime_error("fork failed");
}

ChildProcess::~ChildProcess() {
    // May block for up to 5 s after SIGTERM and another 5 s after SIGKILL.
    if (!status_ && !lost_) stop(5);
    if (stdoutPipe_ >= 0) ::close(stdoutPipe_);
}

std::optional<std::string> ChildProcess::readLine(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const std::size_t newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        const double left = seconds - SecondsSince(start);
        if (stdoutPipe_ < 0 || left <= 0) return std::nullopt;
        pollfd poller{stdoutPipe_, POLLIN, 0};
        // The extra millisecond rounds up, so a remainder of 0.4 ms does not become a zero
        // time-out and a busy loop. A time-out or an interrupted poll goes back to the deadline
        // check.
        if (::poll(&poller, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(stdoutPipe_, chunk, sizeof chunk);
        // A last line without a newline is not returned here; it stays in buffer_, where readAll
        // still finds it.
        if (got <= 0) return std::nullopt;
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string ChildProcess::readAll(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    // Whatever readLine took from the pipe but did not return comes first.
    std::string all = std::move(buffer_);
    buffer_.clear();
    while (stdoutPipe_ >= 0) {
        const double left = seconds - SecondsSince(start);
        if (left <= 0) break;
        pollfd poller{stdoutPipe_, POLLIN, 0};
        if (::poll(&poller, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(stdoutPipe_, chunk, sizeof chunk);
        if (got <= 0) break;
        all.append(chunk, static_cast<std::size_t>(got));
    }
    return all;
}

void ChildProcess::signal(int signal) {
    // Once the child has been reaped its pid may belong to another process by now.
    if (!status_ && !lost_) ::kill(pid_, signal);
}

std::optional<int> ChildProcess::wait(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    while (!status_ && !lost_) {
        int raw = 0;
        const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // The shell's convention: a child ended by SIGKILL (9) yields 137.
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        if (done < 0 && errno != EINTR) {
            // Not our child any more (reaped elsewhere): never signalled again, no exit code.
            std::fprintf(stderr, "ChildProcess: waitpid(%d) failed: %s\n", static_cast<int>(pid_),
                         std::strerror(errno));
            lost_ = true;
            break;
        }
        // Tested after waitpid, so wait(0) still asks once and serves as a poll.
        if (SecondsSince(start) >= seconds) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

int ChildProcess::stop(double seconds) {
    signal(SIGTERM);
    if (const std::optional<int> code = wait(seconds)) return *code;
    signal(SIGKILL);
    // -1 means that no exit code could be had: the child was lost or is still not reaped.
    return wait(seconds).value_or(-1);
}

CommandResult RunCommand(const std::vector<std::string>& argv, double seconds,
                         const std::vector<std::string>& env) {
    // Declared before child and so destroyed after it: the folder goes only when the child has
    // been stopped. Stderr goes to a file in it because only stdout is drained; a second pipe
    // could fill up and block the child.
    TempFolder folder("tovaro-command");
    ChildProcess::Options options;
    options.argv = argv;
    options.env = env;
    options.stderrFile = folder.path() + "/stderr";
    ChildProcess child(options);
    CommandResult result;
    const auto start = std::chrono::steady_clock::now();
    result.out = child.readAll(seconds);
    // Reading and waiting share one limit: if reading took 45 of 60 s, 15 are left. A child that
    // overruns it is stopped.
    const std::optional<int> code = child.wait(std::max(0.0, seconds - SecondsSince(start)));
    result.exitCode = code ? *code : child.stop(1);
    result.err = ReadFile(options.stderrFile);
    return result;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw, as a destructor must not.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace tovaro_server::testing
