#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tovaro_server::testing {

/// A child process for tests and benchmarks. It dies with the thread that started it
/// (PR_SET_PDEATHSIG), so a crashed test leaves no server or database behind.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> argv;  ///< argv[0] is the program's path
        std::vector<std::string>
            env;                   ///< "NAME=value" set (or replaced) in the child's environment
        std::string stdoutFile;    ///< "" keeps a pipe to read lines from (readLine)
        std::string stderrFile;    ///< "" inherits the parent's stderr
        std::optional<uid_t> uid;  ///< run as this user (and `gid`): the parent is root
        gid_t gid = 0;
        int deathSignal = 9;  ///< sent to the child when the parent thread ends
    };

    explicit ChildProcess(const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    /// The next line of the child's stdout (without its newline), waiting at most `seconds`;
    /// empty at the end of the output or on time-out.
    std::optional<std::string> readLine(double seconds);
    /// Everything the child writes to stdout until it closes it, waiting at most `seconds`.
    std::string readAll(double seconds);
    /// Sends `signal`, unless the child has been reaped (its pid may be another process's).
    void signal(int signal);
    /// Waits at most `seconds` for the child to end: its exit code, 128 + a signal that ended
    /// it, or empty when it is still running.
    std::optional<int> wait(double seconds);
    /// SIGTERM, then SIGKILL after `seconds`; returns the exit code as wait() does.
    int stop(double seconds = 10);

private:
    pid_t pid_ = -1;
    int stdoutPipe_ = -1;
    std::string buffer_;
    std::optional<int> status_;
    bool lost_ = false;  // waitpid failed: the pid is no longer ours to signal
};

/// Runs a program to its end: exit code, stdout, stderr.
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
CommandResult RunCommand(const std::vector<std::string>& argv, double seconds = 60,
                         const std::vector<std::string>& env = {});

/// A fresh folder under /tmp, removed with everything in it by the destructor.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tovaro-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// The contents of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

}  // namespace tovaro_server::testing
