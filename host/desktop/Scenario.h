#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace desktop {

class FrameLoop;
class HostStateDump;

/// A scenario: a JSON array of steps run in order against the running game (the steps are
/// listed in docs/scenarios.md). Each step is checked when the file is read, so a malformed
/// step fails before anything runs. Time in steps is game time: a step of S seconds runs the
/// frames that cover S seconds at the director's frame interval.
class Scenario {
public:
    /// Reads and checks a scenario file. Returns false with `*error` naming the file or the
    /// first malformed step.
    bool load(const std::string& path, std::string* error);
    /// Reads and checks a scenario given as text; `source` names it in the error.
    bool parseText(const std::string& text, const std::string& source, std::string* error);
    /// Checks a scenario given as JSON (an array of step objects).
    bool parse(const Json::Value& steps, std::string* error);

    /// True when some step takes a screenshot (so the run must draw pictures).
    bool takesScreenshots() const;
    size_t size() const { return steps_.size(); }

    /// Where the runner reports: one line per step as it finishes.
    using Printer = std::function<void(const std::string& line)>;

    /// Runs every step in order on `loop`, reading values from `dump`. Returns false at the
    /// first step that fails, with `*error` naming the step (its number and its JSON) and why.
    bool run(FrameLoop& loop, const HostStateDump& dump, const Printer& print, std::string* error);

    /// The first visible, enabled node named `name` in the running scene, as `tapNode` presses
    /// it (a menu item counts as enabled when it and its menu are); null while a transition runs
    /// or touches are not dispatched, or when there is none.
    static engine::Node* findTappable(const std::string& name);

    /// How long `tapNode` waits for its node to be there (seconds).
    static constexpr double kTapNodeWaitSeconds = 5;
    /// How long `waitFor` waits without a "timeout" (seconds).
    static constexpr double kDefaultWaitForSeconds = 10;

private:
    struct Step {
        std::string kind;  // the step's key: "wait", "tap", ...
        Json::Value body;  // the whole step object
    };
    bool check(const Json::Value& step, Step* out, std::string* why) const;
    bool runStep(const Step& step, std::string* why);

    // Step helpers; each returns false with `*why` set when the step fails.
    bool frames(uint64_t count, std::string* why);
    bool frame(std::string* why) { return frames(1, why); }
    uint64_t framesFor(double seconds) const;
    bool touch(char phase, const engine::Vec2& designPoint, std::string* why);
    bool waitFor(const Json::Value& body, std::string* why);
    bool tapNode(const std::string& name, std::string* why);
    bool expect(const Json::Value& body, std::string* why);
    bool text(const std::string& typed, std::string* why);

    std::vector<Step> steps_;
    FrameLoop* loop_ = nullptr;
    const HostStateDump* dump_ = nullptr;
};

/// Compares `value` (found at `path` in a dump; null when absent) with `expected` under
/// `relation` ("equals", "atLeast", "atMost", "exists"). Numbers compare by value whatever
/// their JSON type. Returns false with `*why` describing the mismatch.
bool compareDumpValue(const std::string& path, const Json::Value& value,
                      const std::string& relation, const Json::Value& expected, std::string* why);

}  // namespace desktop
