#pragma once

#include <string>
#include <vector>

namespace tovaro_server {

/// Exit codes of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  ///< the database or the address could not be used, no such player
constexpr int kExitCommandLine = 2;  ///< a wrong command line; the reason is on stderr

/// tovaro-server's entry point: `args` are the arguments after the program name.
int RunCommandLine(const std::vector<std::string>& args);

}  // namespace tovaro_server
