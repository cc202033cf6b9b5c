#pragma once

#include <string>

namespace kill_test {

/// How many kills (or sessions) a test runs: `longCount` when the environment asks for the long
/// mode (TOVARO_LONG_TESTS=1), else `shortCount`; `variable` (TOVARO_KILL_ROUNDS,
/// TOVARO_SOAK_SESSIONS), when set to a positive number, beats both.
int RoundCount(const char* variable, int shortCount, int longCount);

/// True in a build with the sanitizers (TOVARO_SANITIZE).
bool SanitizerBuild();

/// The desktop host `tovaro` of this build.
std::string TovaroBinary();

/// Writes `text` to `path`; false when it cannot.
bool WriteFile(const std::string& path, const std::string& text);

}  // namespace kill_test
