#pragma once

#include <string>
#include <vector>

#include "host/desktop/CommandLine.h"

namespace desktop {

/// `--sessions N`: the game run N times in a row, each time as a new process (this program
/// again, with the same options and `--records`) on the same data directory, as a phone's system
/// ends an app in the background and the player starts it again later. Each session's clock
/// starts a minute after the one before it ended (headless runs, or with --start-time), and with
/// --seed each session takes the next seed. The records a session starts with must be the ones
/// the session before it ended with (`SessionRecords::losses`); the first difference stops the
/// run at once, before the session has written anything, so that the data directory stays as the
/// session before left it.
///
/// Standard output carries the sessions' own lines (but their records lines), and per session:
///   sessions: session K of N ended (exit 0, frame F, peak resident R MiB, L live objects)
/// (the peak resident size is the process's, from the system; the live engine objects are
/// counted when the session last went to the background), then at the end
///   sessions: all N sessions ran; each started with everything the one before it ended with
/// A loss prints `sessions: session K of N lost what session K-1 ended with:` and one line per
/// value, and exits 1; a session that fails exits with its code.
class Sessions {
public:
    /// Seconds of engine time between the end of one session and the start of the next.
    static constexpr double kSecondsBetween = 60;

    /// Runs the sessions for the command line `argv` (which holds --sessions). Returns the exit
    /// code.
    static int run(int argc, const char* const* argv, const HostOptions& options);

    /// The arguments of session `index` (1-based) after argv[0]: `argv`'s without --sessions,
    /// --records, --start-time and --seed, then --records and the session's clock and seed.
    static std::vector<std::string> sessionArguments(int argc, const char* const* argv,
                                                     const HostOptions& options, int index,
                                                     long long startTime);
};

}  // namespace desktop
