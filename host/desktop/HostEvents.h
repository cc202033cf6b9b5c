#pragma once

#include <json/value.h>

#include <functional>
#include <string>
#include <vector>

namespace desktop {

/// The host-side events a scenario's `{"host": {"event": NAME, ...}}` step can cause (a push id
/// arriving, a web view closing, ...). Each is a handler registered under its name by the part
/// of the host or game that owns it. Engine thread only.
class HostEvents {
public:
    /// Runs the event. The whole step object (`event` and its other fields) is passed in.
    /// Returns false with `*error` set when the event could not be delivered.
    using Handler = std::function<bool(const Json::Value& event, std::string* error)>;

    /// Registers (or replaces) the handler of `name`.
    static void registerHandler(const std::string& name, Handler handler);
    static void removeHandler(const std::string& name);
    /// True when a handler is registered under `name`.
    static bool has(const std::string& name);
    /// The registered event names, sorted.
    static std::vector<std::string> names();

    /// Delivers `event` (an object with a string `event`, or an object of one member whose key
    /// is the event's name: `{"push": ID}`) to its handler. Returns false with `*error` naming
    /// the problem for a malformed event, an unknown name, or a failed handler.
    static bool dispatch(const Json::Value& event, std::string* error);
};

}  // namespace desktop
