#pragma once

namespace desktop {

/// A headless run ended by a signal from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT) first says
/// on stderr which process sent it, so that a test run killed by another process names it:
///   tovaro: SIGTERM from pid 4242 (uid 1000): /usr/bin/foo --bar
/// then dies of the signal as before (the exit status still shows the signal). A window leaves
/// these signals to SDL, which turns them into a quit of the game.
void reportTerminatingSignals();

/// Writes the report line for `signal` sent by `pid` (with `uid`) to `fd`; what the handler
/// does, for tests. Only async-signal-safe calls.
void writeSignalReport(int fd, int signal, long pid, long uid);

}  // namespace desktop
