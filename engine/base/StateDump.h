#pragma once

#include <json/value.h>

#include <functional>
#include <string>

namespace engine {

/// The registry of what a state dump shows. Each subsystem registers a section under a stable
/// key; the headless runner and the scenario steps read the dump as one JSON object. Engine
/// thread only.
class StateDump {
public:
    /// Produces the section's value at the moment of the dump; `Json::nullValue` is allowed.
    using Section = std::function<Json::Value()>;

    /// Registers (or replaces) the section `key`.
    static void setSection(const std::string& key, Section section);
    static void removeSection(const std::string& key);
    /// Every registered section, by key.
    static Json::Value collect();
    /// The section `key` now; null when no such section is registered.
    static Json::Value section(const std::string& key);
    /// The value at a dotted path ("gameData.coin", "play.tower.0.color"; "length" gives an
    /// array's or object's size). Null when the path leads nowhere.
    static Json::Value lookup(const Json::Value& dump, const std::string& path);
};

}  // namespace engine
