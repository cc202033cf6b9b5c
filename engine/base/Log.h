#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Writes one diagnostic line, printf-style. Safe from any thread. Lines go to stderr (unless
/// switched off), to the recent-lines buffer and to every capture hook. A line longer than
/// `kMaxLogLineBytes` is cut there (at a character boundary) and ends with a note of how long it
/// was, so a value from a damaged file or a server never floods the log.
void log(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

/// The longest line `log` writes, in bytes, before its note of the full length.
constexpr std::size_t kMaxLogLineBytes = 512;

/// Receives each logged line, without its newline, on the thread that logged it.
using LogHook = std::function<void(const std::string& line)>;

/// Registers a hook; returns its id for `removeLogHook`.
int addLogHook(LogHook hook);
void removeLogHook(int id);

/// Switches the copy of every line to stderr on or off (on by default).
void setLogToStderr(bool on);

/// The last lines logged, oldest first; at most `kRecentLogLines` are kept.
std::vector<std::string> recentLogLines();
constexpr std::size_t kRecentLogLines = 200;

/// Collects the lines logged while it lives (tests use it to check diagnostics).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    /// True when some captured line contains `text`.
    bool contains(const std::string& text) const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    int hookId_;
};

}  // namespace engine

/// Logs a failed check with the source file, the function and the line, and evaluates to the
/// condition. It never aborts: the caller decides what to do when it is false.
#define ENGINE_CHECK(cond, msg)                                                                 \
    ((cond) ? true                                                                              \
            : (::engine::log("Assert failed: %s, in %s, function %s, line %d", (msg), __FILE__, \
                             __func__, __LINE__),                                               \
               false))
