#pragma once

#include <string>

/// The game server's base URL: the one setting of the online client. The host answers it
/// ("GetGamePlatformServerUrl", "()Ljava/lang/String;": the desktop host's `--server URL`, the
/// JVM host's `-Dtovaro.server=URL`); without an answer the built-in default stands. Every
/// record and screen that sends requests takes its own copy when it is made.
class ServerBaseUrl {
public:
    /// The reference server's address on this machine.
    static constexpr const char* kDefault = "http://127.0.0.1:8470/GamePlatform";
    /// The host method that answers the setting.
    static constexpr const char* kHostMethod = "GetGamePlatformServerUrl";

    /// The configured base URL, without a trailing slash. An answer that is not an http or
    /// https URL with a host, or that carries user information, a query or a fragment (none of
    /// which a base URL has, and which would end up in log lines), is logged and the default
    /// is used instead.
    static std::string Get();

    /// `text` as a base URL (trailing slashes removed), or "" when it is not one (see Get()).
    static std::string Normalise(const std::string& text);
};
