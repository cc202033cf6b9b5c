#pragma once

#include <json/value.h>

#include <string>
#include <typeinfo>

#include "engine/base/Clock.h"

namespace desktop {

/// The desktop host's state dump: every section registered with `engine::StateDump`, plus the
/// host's own keys (docs/scenarios.md lists them):
///   frame    frames run so far
///   time     seconds on the engine clock since the host started (virtual in headless runs)
///   state    the current game state's class name, or null (the game's "state" section)
///   screens  class names of the running scene's layers, bottom to top (the incoming scene's
///            while a transition runs)
///   paused   whether the director is paused
///   log      the last 200 log lines
///   audio    the audio backend, the track and its state
///   engine   liveObjects: how many engine objects (`engine::Ref`) are alive
/// Nothing in it depends on addresses or the wall clock in a headless run, so equal runs dump
/// equal bytes.
class HostStateDump {
public:
    /// `start` is the engine clock's time when the host started.
    explicit HostStateDump(const engine::TimeOfDay& start) : start_(start) {}

    /// The dump now.
    Json::Value collect() const;
    /// The dump as text: two-space indentation, keys sorted, numbers to at most 6 decimals.
    static std::string toText(const Json::Value& dump);
    /// Writes the dump now to `path` (replacing it atomically). Returns false with `*error` set
    /// when it cannot.
    bool writeFile(const std::string& path, std::string* error) const;

    /// The readable (demangled) class name of a polymorphic object's dynamic type.
    template <class T>
    static std::string className(const T& object) {
        return demangle(typeid(object).name());
    }
    static std::string demangle(const char* mangled);

private:
    engine::TimeOfDay start_;
};

}  // namespace desktop
