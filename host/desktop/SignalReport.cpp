/*
 * Makes a terminating signal leave one line on stderr naming its sender before it ends the
 * process. The line is built in fixed stack buffers by small append helpers and sent with a single
 * write, since a handler can interrupt the program in the middle of an allocation, where the heap
 * must not be used. Once the handler is installed, control comes in through the kernel's call,
 * goes through the report, and ends with the signal raised again under its default action.
 */
#include "host/desktop/SignalReport.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace desktop {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

const char* nameOf(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        case SIGQUIT:
            return "SIGQUIT";
        default:
            return "a signal";
    }
}

// Appends `text` to `line` (capacity `size`, `*used` bytes filled).
void append(char* line, size_t size, size_t* used, const char* text, size_t length) {
    // Text that does not fit is cut off silently: with a size of 599 and 590 used, a 20-byte text
    // adds 9 bytes. `*used` must not exceed `size` on entry, or this subtraction wraps.
    const size_t room = size - *used;
    const size_t n = length < room ? length : room;
    std::memcpy(line + *used, text, n);
    *used += n;
}

void appendText(char* line, size_t size, size_t* used, const char* text) {
    append(line, size, used, text, std::strlen(text));
}

void appendNumber(char* line, size_t size, size_t* used, long value) {
    char digits[24];
    size_t n = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic stays defined even for the smallest long, which has no
    // positive counterpart. The digits come out last one first, so they are appended backwards
    // below.
    unsigned long rest =
        negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && n < sizeof digits);
    if (negative) appendText(line, size, used, "-");
    while (n > 0)
        append(line, size, used, &digits[--n], 1);
}

void onSignal(int signal, siginfo_t* info, void*) {
    // The pid and uid fields are meaningful only for a signal sent by a process; otherwise -1
    // makes the report say that no sender is known.
    const bool fromProcess = info != nullptr && info->si_code <= 0;  // kill(), not the kernel
    writeSignalReport(STDERR_FILENO, signal, fromProcess ? static_cast<long>(info->si_pid) : -1,
                      fromProcess ? static_cast<long>(info->si_uid) : -1);
    // Dies of the signal, as without the report.
    struct sigaction plain {};
    // The signal is blocked while its handler runs, so the one raised below stays pending and
    // kills the process when this handler returns.
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal);
}

}  // namespace

void writeSignalReport(int fd, int signal, long pid, long uid) {
    char line[600];
    const size_t room = sizeof line - 1;  // the last byte for the newline
    size_t used = 0;
    appendText(line, room, &used, "tovaro: ");
    appendText(line, room, &used, nameOf(signal));
    if (pid <= 0) {
        appendText(line, room, &used, " (no sending process known)");
    } else {
        appendText(line, room, &used, " from pid ");
        appendNumber(line, room, &used, pid);
        appendText(line, room, &used, " (uid ");
        appendNumber(line, room, &used, uid);
        appendText(line, room, &used, "): ");
        // The sender's command line, its arguments separated by NULs.
        char path[40];
        size_t pathUsed = 0;
        appendText(path, sizeof path - 1, &pathUsed, "/proc/");
        appendNumber(path, sizeof path - 1, &pathUsed, pid);
        appendText(path, sizeof path - 1, &pathUsed, "/cmdline");
        path[pathUsed] = '\0';
        const int in = ::open(path, O_RDONLY | O_CLOEXEC);
        ssize_t got = 0;
        if (in >= 0) {
            got = ::read(in, line + used, room - used);
            ::close(in);
        }
        // An empty read counts as gone too, not only a failed open or read.
        if (got > 0) {
            for (ssize_t i = 0; i < got; ++i) {
                char& c = line[used + static_cast<size_t>(i)];
                if (c == '\0' || c == '\n') c = ' ';
            }
            used += static_cast<size_t>(got);
            // The NUL after the last argument has become a space by now: "foo\0--bar\0" ends up as
            // "foo --bar".
            while (used > 0 && line[used - 1] == ' ')
                --used;
        } else {
            appendText(line, room, &used, "(gone)");
        }
    }
    // The appends and the read stop at 599 bytes, so this index is still inside the buffer.
    line[used++] = '\n';
    const ssize_t written = ::write(fd, line, used);
    (void)written;
}

void reportTerminatingSignals() {
    struct sigaction report {};
    report.sa_sigaction = onSignal;
    report.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&report.sa_mask);
    for (int signal : kSignals) {
        struct sigaction current {};
        // A signal ignored by whoever started us stays ignored.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &report, nullptr);
    }
}

}  // namespace desktop
