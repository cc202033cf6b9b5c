/*
 * Runs the program as a chain of child processes, one at a time, and checks that each starts with
 * the records the one before it ended with. The child's arguments are derived from this process's
 * own, its output is read through a pipe until it closes, and only then is the child reaped. The
 * records, the clock and the exit code gathered on the way decide whether the chain goes on and at
 * what time the next child starts. The first loss or failure ends the whole run.
 */
#include "host/desktop/Sessions.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "host/desktop/SessionRecords.h"

namespace desktop {

namespace {

constexpr int kExitFailed = 1;
// Options the sessions set themselves, each with its value but --records.
const char* const kValueOptions[] = {"--sessions", "--start-time", "--seed"};

void say(const std::string& line) {
    // Flushed line by line, so that progress shows at once even when stdout is a pipe or a file.
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void fail(const std::string& line) {
    std::fprintf(stderr, "tovaro: %s\n", line.c_str());
}

// What one session printed and how it ended.
struct SessionRun {
    // Both bodies stay empty until a matching line arrives, which is how `run` notices a session
    // that printed none.
    std::optional<Json::Value> start;  // the `records: start` body
    std::optional<Json::Value> saved;  // the last `records: saved` (or `end`) body
    int exitCode = -1;
    long peakKiB = 0;  // the process's peak resident size
    bool stoppedEarly = false;
};

// Starts this program again with `args`; its stdout comes back through `*out`.
pid_t startSession(const std::vector<std::string>& args, int* out) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the new program. The copy that `dup2` makes on
    // stdout does not inherit the flag, so that one stays open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> all{"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not change or go away before the
    // exec. The array is built before the fork because allocating memory in the child is not
    // async-signal-safe.
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::dup2(fds[1], STDOUT_FILENO);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a session never outlives the run
        // If the parent died between the fork and the `prctl`, no death signal would come; a
        // changed parent id reveals that case.
        if (::getppid() != parent) ::_exit(125);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    *out = fds[0];
    return pid;
}

// Reads the session's lines as they come: records lines are kept, the others passed on.
// `onStart` sees the start records at once and may ask to stop the session (returns false).
template <class OnStart>
void readSession(int fd, SessionRun* run, OnStart onStart, pid_t pid) {
    // From here the stream owns `fd`, and `fclose` closes it. If `fdopen` fails, the descriptor is
    // closed by hand and `run` keeps no records.
    FILE* in = ::fdopen(fd, "r");
    if (!in) {
        ::close(fd);
        return;
    }
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t got = 0;
    // `getline` reuses and grows one buffer, so it is freed once, after the loop.
    while ((got = ::getline(&buffer, &capacity, in)) > 0) {
        std::string text(buffer, static_cast<size_t>(got));
        if (text.back() != '\n') break;  // a line cut off by the session's end
        text.pop_back();
        std::string label;
        Json::Value body;
        if (!SessionRecords::parseLine(text, &label, &body)) {
            say(text);
        } else if (label == "start" && !run->start) {
            // Only the first start line is kept and checked. Saved and end lines overwrite each
            // other instead, so the last one stands for the session's end.
            run->start = body;
            if (!onStart(body)) {
                ::kill(pid, SIGKILL);
                // The loop goes on after the kill and drains what the pipe still holds; it ends
                // when the write end closes.
                run->stoppedEarly = true;
            }
        } else if (label == "saved" || label == "end") {
            run->saved = body;
        }
    }
    std::free(buffer);
    std::fclose(in);
}

void waitForSession(pid_t pid, SessionRun* run) {
    int status = 0;
    rusage usage{};
    // A signal that interrupts the wait is no result, so the call is repeated until the child is
    // reaped.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // Death by signal maps to 128 plus the signal number, as in a shell: SIGKILL (9) gives 137.
    run->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux reports `ru_maxrss` in KiB, which `figures` divides by 1024 for MiB.
    run->peakKiB = usage.ru_maxrss;
}

std::string figures(const SessionRun& run) {
    char text[160];
    // `saved` must be set; `run` checks that before it calls this.
    const Json::Value& end = *run.saved;
    std::snprintf(text, sizeof text,
                  "exit %d, frame %llu, peak resident %.1f MiB, %llu live objects", run.exitCode,
                  static_cast<unsigned long long>(end["frame"].asUInt64()),
                  static_cast<double>(run.peakKiB) / 1024.0,
                  static_cast<unsigned long long>(end["liveObjects"].asUInt64()));
    return text;
}

}  // namespace

std::vector<std::string> Sessions::sessionArguments(int argc, const char* const* argv,
                                                    const HostOptions& options, int index,
                                                    long long startTime) {
    std::vector<std::string> args;
    // Starts at 1 because `startSession` supplies the program path itself. Dropping `--sessions`
    // keeps a child from starting a chain of its own.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--records") continue;
        bool dropped = false;
        for (const char* name : kValueOptions) {
            const std::string option = name;
            if (arg == option) {
                ++i;  // and its value
                dropped = true;
            } else if (arg.compare(0, option.size() + 1, option + "=") == 0) {
                dropped = true;
            }
        }
        if (!dropped) args.push_back(arg);
    }
    args.push_back("--records");
    // A session with a window and no given start time gets no `--start-time` at all.
    if (options.headless || options.startTime) {
        args.push_back("--start-time");
        args.push_back(std::to_string(startTime));
    }
    if (options.seed) {
        args.push_back("--seed");
        // Each session gets its own repeatable seed: with seed 7, session 3 runs with 9.
        args.push_back(std::to_string(*options.seed + static_cast<uint64_t>(index - 1)));
    }
    return args;
}

int Sessions::run(int argc, const char* const* argv, const HostOptions& options) {
    long long startTime =
        options.startTime ? static_cast<long long>(*options.startTime) : std::time(nullptr);
    std::optional<Json::Value> previousEnd;
    for (int index = 1; index <= options.sessions; ++index) {
        const std::string name =
            "session " + std::to_string(index) + " of " + std::to_string(options.sessions);
        int out = -1;
        const pid_t pid =
            startSession(sessionArguments(argc, argv, options, index, startTime), &out);
        if (pid < 0) {
            fail("sessions: cannot start " + name + ": " + std::strerror(errno));
            return kExitFailed;
        }
        SessionRun run;
        std::vector<std::string> lost;
        readSession(
            out, &run,
            [&](const Json::Value& start) {
                // The first session has nothing to compare with, so `lost` stays empty and it runs
                // on.
                if (previousEnd) lost = SessionRecords::losses(*previousEnd, start["records"]);
                return lost.empty();
            },
            pid);
        waitForSession(pid, &run);
        // Tested before the exit code, because a session stopped for a loss was killed and would
        // otherwise be reported as a plain failure with 137.
        if (!lost.empty()) {
            say("sessions: " + name + " lost what session " + std::to_string(index - 1) +
                " ended with:");
            for (const std::string& line : lost)
                say("  " + line);
            return kExitFailed;
        }
        if (run.exitCode != 0) {
            fail("sessions: " + name + " failed (exit " + std::to_string(run.exitCode) + ")");
            // Codes 1 to 127 are passed on as they are; death by signal, 128 and up here, becomes
            // `kExitFailed`.
            return run.exitCode > 0 && run.exitCode < 128 ? run.exitCode : kExitFailed;
        }
        if (!run.start || !run.saved) {
            fail("sessions: " + name + " printed no " + (run.start ? "saved" : "start") +
                 " records");
            return kExitFailed;
        }
        say("sessions: " + name + " ended (" + figures(run) + ")");
        previousEnd = (*run.saved)["records"];
        // Rounding up keeps the next start from falling before the last saved clock: 1000.2
        // becomes 1001, and then the pause is added.
        startTime = static_cast<long long>(std::ceil((*run.saved)["clock"].asDouble())) +
                    static_cast<long long>(kSecondsBetween);
    }
    say("sessions: all " + std::to_string(options.sessions) +
        " sessions ran; each started with everything the one before it ended with");
    return 0;
}

}  // namespace desktop
