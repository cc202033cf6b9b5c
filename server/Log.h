#pragma once

namespace tovaro_server {

/// One diagnostic line on stderr, "tovaro-server: " + the formatted text. Safe from any thread.
/// Never pass a password, a password hash or a request body.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tovaro_server
