/*
 * Keeps the server's commands and their options in one table, from which the usage text is written
 * and the command line is checked. A command found by name is passed to the parser, which returns
 * the given values as text, keyed by option name, or an error message. The defaults and number
 * ranges in the table are help text only: nothing here fills them in or enforces them, so whoever
 * reads the values has to.
 */
#include "server/CommandLine.h"

namespace tovaro_server {

const std::vector<CommandRule>& Commands() {
    // Lives until the program ends, so pointers handed out by FindCommand stay valid. In an
    // option's row a null second field marks a flag that takes no value, and the last field tells
    // whether the option is required.
    static const std::vector<CommandRule> kCommands = {
        {"serve",
         "serves the game-platform API below /GamePlatform until SIGTERM or SIGINT",
         {
             {"--listen", "HOST:PORT",
              "address to listen on (default 127.0.0.1:8470; port 0 picks a free one)", false},
             {"--db", "URL",
              "sqlite:PATH or postgresql://... (default "
              "sqlite:$XDG_DATA_HOME/tovaro-server/platform.db)",
              false},
             {"--threads", "N",
              "worker threads, each serving one connection at a time (default 32)", false},
             {"--db-connections", "N",
              "database connections shared by the workers (default: as many as --threads)", false},
             {"--password-iterations", "N",
              "PBKDF2-SHA256 rounds of a new password hash (default 600000, at least 1000)", false},
             {"--tls-cert", "FILE", "PEM certificate chain: serve https (with --tls-key)", false},
             {"--tls-key", "FILE", "PEM private key of --tls-cert", false},
             {"--exit-with-parent", nullptr,
              "stop, as on SIGTERM, when the process that started this one ends", false},
             {"--help", nullptr, "show this help", false},
         }},
        {"gift",
         "puts one gift into a player's mailbox and prints its message id",
         {
             {"--db", "URL", "the database, as for serve", false},
             {"--uuid", "UUID", "the player", true},
             {"--sku", "SKU", "what the gift holds: item.topaz, item.coin or item.life", true},
             {"--count", "N", "how many (1 to 2147483647)", true},
             {"--title", "TEXT", "the gift's title line (default empty)", false},
             {"--text", "TEXT", "the text under the title (default empty)", false},
             {"--type", "N", "the message type the game receives (default 0)", false},
             {"--help", nullptr, "show this help", false},
         }},
        {"share",
         "sets the share link and text that getSetting hands the game",
         {
             {"--db", "URL", "the database, as for serve", false},
             {"--url", "URL", "the link to share (http:// or https://)", true},
             {"--text", "TEXT", "the text shared with it", true},
             {"--help", nullptr, "show this help", false},
         }},
    };
    return kCommands;
}

const CommandRule* FindCommand(const std::string& name) {
    for (const CommandRule& command : Commands()) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

std::string Usage(const CommandRule* command) {
    std::string text;
    // Null asks for the list of commands instead of one command's options.
    if (!command) {
        text = "usage: tovaro-server COMMAND [OPTIONS]\n\ncommands:\n";
        for (const CommandRule& each : Commands()) {
            // Pads names to 8 columns, so "gift" gets 4 spaces. A command name may have at most 8
            // characters: beyond that the unsigned subtraction wraps to a huge count.
            text += std::string("  ") + each.name +
                    std::string(8 - std::string(each.name).size(), ' ') + each.summary + "\n";
        }
        return text + "\n'tovaro-server COMMAND --help' shows a command's options.\n";
    }
    text = std::string("usage: tovaro-server ") + command->name;
    for (const OptionRule& option : command->options) {
        std::string shown = option.name;
        if (option.valueName) shown += std::string(" ") + option.valueName;
        text += option.required ? " " + shown : " [" + shown + "]";
    }
    text += std::string("\n\n") + command->summary + "\n\noptions:\n";
    for (const OptionRule& option : command->options) {
        std::string shown = std::string("  ") + option.name;
        if (option.valueName) shown += std::string(" ") + option.valueName;
        // Lines up the help texts: "  --db URL" has 10 characters and gets 18 spaces. An entry of
        // 28 or more gets no padding, and the single space added below still separates it from its
        // help.
        if (shown.size() < 28) shown += std::string(28 - shown.size(), ' ');
        text += shown + " " + option.help + "\n";
    }
    return text;
}

std::optional<std::map<std::string, std::string>> ParseOptions(const CommandRule& command,
                                                               const std::vector<std::string>& args,
                                                               std::string* error) {
    // `error` is written only on the paths that return nullopt, so its content means nothing after
    // a success.
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, and only in an argument that starts with "--":
        // `--db=sqlite:a=b` gives the value `sqlite:a=b`, and `--title=` gives an empty one.
        if (const std::size_t equals = name.find('=');
            name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.erase(equals);
        }
        const OptionRule* found = nullptr;
        for (const OptionRule& option : command.options) {
            if (name == option.name) found = &option;
        }
        if (!found) {
            *error =
                name.rfind("--", 0) == 0 ? "unknown option " + name : "unexpected argument " + name;
            return std::nullopt;
        }
        // Drops the values read so far and skips the check for required options, so `gift --help`
        // works without a uuid. A mistake earlier on the line is still reported first.
        if (name == "--help") return std::map<std::string, std::string>{{"--help", ""}};
        if (values.count(name)) {
            *error = name + " is given twice";
            return std::nullopt;
        }
        if (!found->valueName) {
            if (inlineValue) {
                *error = name + " takes no value";
                return std::nullopt;
            }
            // A flag is stored with an empty value, so callers must test whether the key is
            // present, not what it holds.
            values[name] = "";
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                *error = name + " needs a value (" + found->valueName + ")";
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like: `--title --text` sets the title to
            // "--text". Moving `i` on keeps that argument from being read again as an option.
            inlineValue = args[++i];
        }
        values[name] = *inlineValue;
    }
    // Has to wait until all arguments are read, since options may come in any order. A required
    // option given an empty value passes.
    for (const OptionRule& option : command.options) {
        if (option.required && !values.count(option.name)) {
            *error = std::string(option.name) + " is required";
            return std::nullopt;
        }
    }
    return values;
}

}  // namespace tovaro_server
