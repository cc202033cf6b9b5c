/*
 * Chooses the server base URL: the host's answer when Normalise accepts it, otherwise the built-in
 * default. Get never returns an empty string, so callers can append paths without checking.
 */
#include "Platform/ServerBaseUrl.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string ServerBaseUrl::Normalise(const std::string& text) {
    size_t authority = 0;
    if (StartsWithNoCase(text, "http://"))
        authority = 7;
    else if (StartsWithNoCase(text, "https://"))
        authority = 8;
    else
        return "";
    if (text.find_first_of("?#@ \t\r\n") != std::string::npos) return "";
    std::string url = text;
    while (url.size() > authority && url.back() == '/')
        url.pop_back();
    size_t hostEnd = url.find('/', authority);
    if (hostEnd == authority || url.size() == authority) return "";  // no host
    return url;
}

std::string ServerBaseUrl::Get() {
    std::string answer;
    if (!engine::HostBridge::callStaticString(kHostMethod, &answer) || answer.empty())
        return kDefault;
    std::string url = Normalise(answer);
    if (url.empty()) {
        // The answer itself is not logged: it may hold credentials.
        engine::log(
            "ServerBaseUrl: the host's server URL is not an http or https base URL without "
            "user information, query or fragment; using %s",
            kDefault);
        return kDefault;
    }
    return url;
}
