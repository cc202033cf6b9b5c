#pragma once

#include <optional>
#include <string>

namespace tovaro_server {

/// Where the server keeps its data, from `--db`: "sqlite:PATH" or a PostgreSQL connection URI
/// ("postgresql://..." or "postgres://...").
struct DatabaseUrl {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    std::string location;  ///< the SQLite file path, or the whole PostgreSQL URI

    /// Empty, with `error` set, for anything else.
    static std::optional<DatabaseUrl> parse(const std::string& text, std::string* error);
    /// sqlite:$XDG_DATA_HOME/tovaro-server/platform.db, else under ~/.local/share.
    static DatabaseUrl defaultLocation();

    /// The URL as it may be logged: a PostgreSQL password is replaced by "***".
    std::string redacted() const;
};

}  // namespace tovaro_server
