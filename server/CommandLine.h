#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovaro_server {

/// One option of a command, as its usage text shows it.
struct OptionRule {
    const char* name;       ///< "--listen"
    const char* valueName;  ///< "HOST:PORT", or nullptr for a flag
    const char* help;       ///< one line; says the default
    bool required;
};

/// A command and its options: the one table that the parser, the usage text and the docs'
/// option list are made from.
struct CommandRule {
    const char* name;
    const char* summary;
    std::vector<OptionRule> options;
};

/// serve, gift and share.
const std::vector<CommandRule>& Commands();
const CommandRule* FindCommand(const std::string& name);

/// The usage text of one command, or of the program when `command` is null.
std::string Usage(const CommandRule* command);

/// The options given to a command: name -> value ("" for a flag). Empty, with `error` set, for
/// an unknown option, a missing value or a missing required option. "--help" alone is always
/// accepted (as the value map {"--help": ""}).
std::optional<std::map<std::string, std::string>> ParseOptions(const CommandRule& command,
                                                               const std::vector<std::string>& args,
                                                               std::string* error);

}  // namespace tovaro_server
