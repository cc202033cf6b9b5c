/*
 * Keeps one table of handlers by event name and passes each scenario event to the handler its name
 * selects, so a handler has to be registered before its event is dispatched.
 */
#include "host/desktop/HostEvents.h"

#include <map>

namespace desktop {

namespace {
std::map<std::string, HostEvents::Handler>& handlers() {
    // Built on first use, so a registration from another file's static initialiser finds it ready.
    static std::map<std::string, HostEvents::Handler> all;
    return all;
}
}  // namespace

void HostEvents::registerHandler(const std::string& name, Handler handler) {
    handlers()[name] = std::move(handler);
}

void HostEvents::removeHandler(const std::string& name) {
    handlers().erase(name);
}

bool HostEvents::has(const std::string& name) {
    return handlers().count(name) != 0;
}

std::vector<std::string> HostEvents::names() {
    std::vector<std::string> out;
    // A `std::map` is walked in key order, which is what sorts the names.
    for (const auto& entry : handlers())
        out.push_back(entry.first);
    return out;
}

bool HostEvents::dispatch(const Json::Value& event, std::string* error) {
    // {"event": NAME, ...}, or the short form {NAME: VALUE} of an event with one value.
    bool named = event.isObject() && event["event"].isString();
    // An "event" member that is not a string fits neither form, so {"event": 5} is refused, while
    // {"push": "abc"} runs "push".
    bool short_ = event.isObject() && !event.isMember("event") && event.size() == 1;
    if (!named && !short_) {
        *error = "a host step needs {\"event\": NAME, ...} or {NAME: VALUE}";
        return false;
    }
    std::string name = named ? event["event"].asString() : event.getMemberNames().front();
    auto it = handlers().find(name);
    if (it == handlers().end()) {
        std::string known;
        for (const auto& entry : handlers())
            known += (known.empty() ? "" : ", ") + entry.first;
        *error = "unknown host event '" + name +
                 "' (known: " + (known.empty() ? "none yet" : known) + ")";
        return false;
    }
    Handler handler = it->second;  // a handler may register others while it runs
    return handler(event, error);
}

}  // namespace desktop
