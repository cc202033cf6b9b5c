/*
 * Turns the text of --db into a kind and a location, or builds the default SQLite path from the
 * environment. parse judges only the form of the text; nothing here opens a file or a connection.
 * redacted works on a copy for the log, while location keeps the URI as given.
 */
#include "server/DatabaseUrl.h"

#include <cstdlib>

namespace tovaro_server {

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::optional<DatabaseUrl> DatabaseUrl::parse(const std::string& text, std::string* error) {
    DatabaseUrl url;
    if (StartsWith(text, "sqlite:")) {
        url.kind = Kind::Sqlite;
        url.location = text.substr(7);
        if (url.location.empty()) {
            *error = "sqlite: needs a file path (sqlite:PATH)";
            return std::nullopt;
        }
        // Every pooled connection would get a database of its own.
        if (url.location == ":memory:" || StartsWith(url.location, "file:")) {
            *error = "sqlite: needs a plain file path, not " + url.location;
            return std::nullopt;
        }
        return url;
    }
    if (StartsWith(text, "postgresql://") || StartsWith(text, "postgres://")) {
        url.kind = Kind::Postgres;
        url.location = text;
        return url;
    }
    *error = "--db must be sqlite:PATH or a postgresql:// URI";
    return std::nullopt;
}

DatabaseUrl DatabaseUrl::defaultLocation() {
    std::string base;
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME, and without HOME the
    // path starts at the current folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = ".";
    }
    DatabaseUrl url;
    url.location = base + "/tovaro-server/platform.db";
    return url;
}

std::string DatabaseUrl::redacted() const {
    if (kind == Kind::Sqlite) return "sqlite:" + location;
    // scheme://[user[:password]@]host...: hide what stands between the first ':' after the
    // scheme and the '@' of the authority part.
    std::string text = location;
    const std::size_t authority = text.find("://") + 3;
    const std::size_t end = text.find_first_of("/?#", authority);
    // Taking the last '@' of the authority keeps an '@' inside the password from ending the hidden
    // part early.
    const std::size_t at = text.rfind('@', end == std::string::npos ? text.size() : end);
    if (at != std::string::npos && at >= authority) {
        const std::size_t colon = text.find(':', authority);
        // Without a password the first colon may be the port's, as in "ann@db:5432"; it stands
        // after the '@', so nothing is replaced.
        if (colon != std::string::npos && colon < at)
            text.replace(colon + 1, at - colon - 1, "***");
    }
    // a password may also come as a query parameter
    const std::size_t query = text.find("password=");
    if (query != std::string::npos) {
        const std::size_t valueEnd = text.find('&', query);
        // The 9 is the length of "password="; "password=pw&x=1" becomes "password=***&x=1".
        text.replace(query + 9,
                     (valueEnd == std::string::npos ? text.size() : valueEnd) - query - 9, "***");
    }
    return text;
}

}  // namespace tovaro_server
