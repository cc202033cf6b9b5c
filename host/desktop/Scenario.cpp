/*
 * Reads a scripted session from a JSON array and plays it against the running game. All steps are
 * checked for shape and range before any is kept, so the running half reads their bodies without
 * checking again. Steps then run in order until one fails, and the message names its number and
 * text. Game time passes by running frames on the loop, and input is queued first and given a
 * frame to be handled in. Conditions are judged against the same state dump the host writes to
 * files. The loop and dump pointers are set when a run starts, so the step helpers work only
 * within one.
 */
#include "host/desktop/Scenario.h"

#include <json/writer.h>

#include <cmath>
#include <set>
#include <sstream>

#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"
#include "engine/input/TextInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "host/desktop/FrameLoop.h"
#include "host/desktop/HostEvents.h"
#include "host/desktop/HostStateDump.h"

namespace desktop {

namespace {

// The finger scenario touches use.
constexpr int kScenarioTouchId = 0;
// A drag without "seconds" takes this long (seconds).
constexpr double kDefaultDragSeconds = 0.3;
// The longest stretch of game time one step may ask for (seconds: 100 days), and the farthest
// the clock may be moved at once (seconds: about 32 years, past the 32-bit tick's 49.7-day wrap
// many times). Beyond them a number is a mistake, and would overflow the frame count.
constexpr double kMaxStepSeconds = 100 * 86400.0;
constexpr double kMaxClockStep = 1e9;
// How far outside the design area a touch may land (points).
constexpr double kMaxCoordinate = 1e6;
// The largest scenario file read (bytes).
constexpr size_t kMaxScenarioBytes = 4u << 20;

const char* const kRelations[] = {"equals", "atLeast", "atMost", "exists"};

// The empty indentation puts the value on one line, which keeps messages and progress output to a
// line per step.
std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    builder["precision"] = 10;  // 0.2 reads "0.2", not its nearest double's 17 digits
    return Json::writeString(builder, value);
}

// A step as it appears in a message: whole unless it is long (a hostile file's huge value).
std::string quoted(const Json::Value& step) {
    constexpr size_t kMaxShown = 200;  // bytes
    std::string text = compact(step);
    if (text.size() <= kMaxShown) return text;
    // Moves the cut back while it would land on a UTF-8 continuation byte. For a character in
    // bytes 199 to 201, byte 200 is a continuation and byte 199 is not, so 199 bytes are kept and
    // the character is dropped whole.
    size_t keep = kMaxShown;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return text.substr(0, keep) + "...";
}

// The range test also refuses NaN, since a comparison with it is false.
bool isCoordinate(const Json::Value& v) {
    return v.isNumeric() && std::fabs(v.asDouble()) <= kMaxCoordinate;
}

bool isPoint(const Json::Value& v) {
    return v.isArray() && v.size() == 2 && isCoordinate(v[0]) && isCoordinate(v[1]);
}

// Expects a value that `isPoint` has accepted; it does no checking of its own.
engine::Vec2 point(const Json::Value& v) {
    return engine::Vec2(v[0].asFloat(), v[1].asFloat());
}

bool isSeconds(const Json::Value& v) {
    return v.isNumeric() && v.asDouble() >= 0 && v.asDouble() <= kMaxStepSeconds;
}

// The one relation key of a condition object, or "" (with `*why`) when there is not exactly one.
std::string relationOf(const Json::Value& body, bool allowExists, std::string* why) {
    std::string found;
    // Goes through the known relations instead of the object's keys, so "path", "timeout" and
    // other members do not disturb the search.
    for (const char* relation : kRelations) {
        // Where "exists" is not allowed it is passed over, so it neither counts as the relation
        // nor clashes with another.
        if (!allowExists && std::string(relation) == "exists") continue;
        if (!body.isMember(relation)) continue;
        if (!found.empty()) {
            *why =
                "give one of equals, atLeast, atMost" + std::string(allowExists ? ", exists" : "");
            return "";
        }
        found = relation;
    }
    if (found.empty()) {
        *why = "give one of equals, atLeast, atMost" + std::string(allowExists ? ", exists" : "");
        return "";
    }
    // Ordering needs a number to compare with. "equals" has no such limit and takes a JSON value
    // of any type.
    if ((found == "atLeast" || found == "atMost") && !body[found].isNumeric()) {
        *why = found + " wants a number";
        return "";
    }
    if (found == "exists" && !body[found].isBool()) {
        *why = "exists wants true or false";
        return "";
    }
    return found;
}

// A waitFor's timeout: beside the step ({"waitFor": {...}, "timeout": S}) or inside it.
const Json::Value& timeoutOf(const Json::Value& step) {
    // Static, because the function returns a reference that must stay valid after the call. A null
    // result means no timeout was given.
    static const Json::Value kNone;
    // The timeout beside the step wins when both places have one.
    if (step.isMember("timeout")) return step["timeout"];
    const Json::Value& condition = step["waitFor"];
    return condition.isObject() && condition.isMember("timeout") ? condition["timeout"] : kNone;
}

bool checkCondition(const Json::Value& body, bool allowExists, std::string* why) {
    // The object test has to come first, because JsonCpp does not allow looking up a member by
    // name in a number, string or array.
    if (!body.isObject() || !body["path"].isString() || body["path"].asString().empty()) {
        *why = "wants {\"path\": P, ...}";
        return false;
    }
    return !relationOf(body, allowExists, why).empty();
}

}  // namespace

// Decides one condition and words the mismatch. `*why` is written only on failure, so a caller
// polling in a loop keeps the latest mismatch.
bool compareDumpValue(const std::string& path, const Json::Value& value,
                      const std::string& relation, const Json::Value& expected, std::string* why) {
    // A missing path and a null value are treated alike: both read "nothing" and both count as not
    // existing.
    std::string got = value.isNull() ? std::string("nothing") : compact(value);
    if (relation == "exists") {
        bool exists = !value.isNull();
        // Both directions can pass: with `exists` false, a null value succeeds, while a value of 4
        // fails with "not to exist, got 4".
        if (exists == expected.asBool()) return true;
        *why =
            "expected " + path + (exists ? " not to exist, got " + got : " to exist, got nothing");
        return false;
    }
    bool numbers =
        value.isNumeric() && !value.isBool() && expected.isNumeric() && !expected.isBool();
    bool ok = false;
    std::string words;
    if (relation == "equals") {
        // JsonCpp's own comparison also compares types, so an integer 3 and a real 3.0 would
        // differ. Comparing as doubles makes them equal.
        ok = numbers ? value.asDouble() == expected.asDouble() : value == expected;
        words = "to equal ";
    } else {
        words = relation == "atLeast" ? "to be at least " : "to be at most ";
        // An ordering against something that is not a number leaves `ok` false, so it fails with
        // the usual message.
        if (numbers)
            ok = relation == "atLeast" ? value.asDouble() >= expected.asDouble()
                                       : value.asDouble() <= expected.asDouble();
    }
    if (ok) return true;
    *why = "expected " + path + " " + words + compact(expected) + ", got " + got;
    return false;
}

// ---- reading ---------------------------------------------------------------------------------

bool Scenario::load(const std::string& path, std::string* error) {
    std::string text, why;
    if (engine::FileUtils::readFile(path, &text, kMaxScenarioBytes, &why) !=
        engine::FileReadStatus::Ok) {
        *error = "cannot read the scenario " + path + (why.empty() ? "" : ": " + why);
        return false;
    }
    return parseText(text, path, error);
}

bool Scenario::parseText(const std::string& text, const std::string& source, std::string* error) {
    engine::JsonTextOptions options;
    // A parsed object holds each key once, so {"wait": 1, "wait": 2} would otherwise lose one of
    // its values without a word.
    options.rejectDupKeys = true;
    Json::Value root;
    std::string why;
    if (!engine::parseJsonText(text, &root, &why, options)) {
        *error = "the scenario " + source + " is not JSON: " + why;
        return false;
    }
    return parse(root, error);
}

bool Scenario::parse(const Json::Value& steps, std::string* error) {
    // Steps from an earlier parse are dropped before anything can fail, so an error never leaves
    // an old scenario in place.
    steps_.clear();
    if (!steps.isArray()) {
        *error = "a scenario is a JSON array of steps";
        return false;
    }
    for (Json::ArrayIndex i = 0; i < steps.size(); ++i) {
        Step step;
        std::string why;
        if (!check(steps[i], &step, &why)) {
            *error = "step " + std::to_string(i + 1) + " " + quoted(steps[i]) + ": " + why;
            // One bad step discards those already accepted: a scenario is kept whole or not at
            // all.
            steps_.clear();
            return false;
        }
        steps_.push_back(step);
    }
    return true;
}

// Finds the single key that names the step's kind, then checks that key's value by kind. `out` is
// filled only when everything passed. A new kind needs an entry in `kKinds`, a branch here for its
// value and one in `runStep`.
bool Scenario::check(const Json::Value& step, Step* out, std::string* why) const {
    static const std::set<std::string> kKinds = {
        "wait", "waitFor",    "tap",   "tapNode", "drag",       "touchDown", "touchMove", "touchUp",
        "back", "background", "clock", "text",    "screenshot", "dump",      "expect",    "host"};
    if (!step.isObject()) {
        *why = "a step is a JSON object";
        return false;
    }
    std::string kind;
    for (const std::string& key : step.getMemberNames()) {
        // These keys modify a step and do not name one. A timeout is accepted only beside
        // "waitFor"; with another kind it ends up as an unknown step.
        if (key == "note" || (key == "timeout" && step.isMember("waitFor"))) continue;
        if (!kKinds.count(key)) {
            *why = "unknown step '" + key + "'";
            return false;
        }
        if (!kind.empty()) {
            *why = "one step per object ('" + kind + "' and '" + key + "')";
            return false;
        }
        kind = key;
    }
    if (kind.empty()) {
        *why = "no step in it";
        return false;
    }
    if (step.isMember("note") && !step["note"].isString()) {
        *why = "note wants a string";
        return false;
    }
    const Json::Value& v = step[kind];
    bool ok = true;
    if (kind == "wait" || kind == "background") {
        ok = isSeconds(v);
        if (!ok) *why = kind + " wants seconds (a number of 0 or more)";
    } else if (kind == "tap" || kind == "touchDown" || kind == "touchMove" || kind == "touchUp") {
        ok = isPoint(v);
        if (!ok) *why = kind + " wants [x, y] in design points";
    } else if (kind == "tapNode" || kind == "text" || kind == "screenshot" || kind == "dump") {
        // Only "text" may be empty, which submits the edit box without typing. An empty node name
        // or file path is refused.
        ok = v.isString() && (kind == "text" || !v.asString().empty());
        if (!ok) *why = kind + " wants a string";
    } else if (kind == "back") {
        // False is refused, so a step that reads like "do not press back" cannot pass and then
        // press it.
        ok = v.isBool() && v.asBool();
        if (!ok) *why = "back wants true";
    } else if (kind == "drag") {
        // The order matters: "from" and "to" may be looked up only once the value is known to be
        // an object. A missing one reads as null and fails the point test.
        ok = v.isObject() && isPoint(v["from"]) && isPoint(v["to"]) &&
             (!v.isMember("seconds") || isSeconds(v["seconds"]));
        if (!ok) *why = "drag wants {\"from\": [x, y], \"to\": [x, y], \"seconds\": S}";
    } else if (kind == "clock") {
        // Limits the size and not the sign, so a negative number passes too.
        ok =
            v.isObject() && v["add"].isNumeric() && std::fabs(v["add"].asDouble()) <= kMaxClockStep;
        if (!ok) *why = "clock wants {\"add\": seconds}";
    } else if (kind == "expect") {
        ok = checkCondition(v, true, why);
    } else if (kind == "waitFor") {
        if (!v.isObject()) {
            ok = false;
            *why = "waitFor wants {\"state\": NAME} or {\"path\": P, ...}";
        } else if (v.isMember("state")) {
            // When "state" is present it decides alone; a path or relation beside it is not looked
            // at.
            ok = v["state"].isString() && !v["state"].asString().empty();
            if (!ok) *why = "waitFor state wants a class name";
        } else {
            ok = checkCondition(v, false, why);
        }
        const Json::Value& timeout = timeoutOf(step);
        // An explicit null counts as no timeout, and the default applies when the step runs.
        if (ok && !timeout.isNull() && !isSeconds(timeout)) {
            ok = false;
            *why = "timeout wants seconds";
        }
    } else if (kind == "host") {
        // The short form must name a registered event, or any one-member object would pass.
        ok = v.isObject() &&
             (v["event"].isString() || (!v.isMember("event") && v.size() == 1 &&
                                        HostEvents::has(v.getMemberNames().front())));
        if (!ok) *why = "host wants {\"event\": NAME, ...} or {NAME: VALUE}";
    }
    if (!ok) return false;
    out->kind = kind;
    // Keeps the whole step, not just the value, because the run still needs the note and the
    // timeout beside it.
    out->body = step;
    return true;
}

bool Scenario::takesScreenshots() const {
    for (const Step& step : steps_) {
        if (step.kind == "screenshot") return true;
    }
    return false;
}

// ---- running ---------------------------------------------------------------------------------

bool Scenario::run(FrameLoop& loop, const HostStateDump& dump, const Printer& print,
                   std::string* error) {
    // Borrowed for the step helpers; the caller must keep both alive until the run returns.
    loop_ = &loop;
    dump_ = &dump;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        std::string why;
        // The first failure ends the run, since later steps usually build on the state the earlier
        // ones left.
        if (!runStep(step, &why)) {
            *error = "step " + std::to_string(i + 1) + " " + quoted(step.body) + ": " + why;
            return false;
        }
        std::ostringstream line;
        line << "scenario: step " << (i + 1) << "/" << steps_.size() << " " << step.kind << " "
             << compact(step.body[step.kind]) << ": ok (frame "
             << engine::Director::getInstance()->getTotalFrames() << ")";
        if (step.body.isMember("note")) line << " - " << step.body["note"].asString();
        print(line.str());
    }
    return true;
}

// Relies on `check` having accepted the step, so values are converted here without type tests.
// Steps that act through frames return false if the game ends meanwhile.
bool Scenario::runStep(const Step& step, std::string* why) {
    const Json::Value& v = step.body[step.kind];
    engine::Director* director = engine::Director::getInstance();
    const std::string& k = step.kind;
    if (k == "wait") return frames(framesFor(v.asDouble()), why);
    if (k == "waitFor") return waitFor(step.body, why);
    // Press and release get a frame each, so the game handles the touch as held before it ends.
    // The chain stops at the first part that fails.
    if (k == "tap")
        return touch('d', point(v), why) && frame(why) && touch('u', point(v), why) && frame(why);
    if (k == "tapNode") return tapNode(v.asString(), why);
    if (k == "touchDown") return touch('d', point(v), why) && frame(why);
    if (k == "touchMove") return touch('m', point(v), why) && frame(why);
    if (k == "touchUp") return touch('u', point(v), why) && frame(why);
    if (k == "drag") {
        engine::Vec2 from = point(v["from"]), to = point(v["to"]);
        double seconds = v.isMember("seconds") ? v["seconds"].asDouble() : kDefaultDragSeconds;
        // At least one move, even for a drag of 0 seconds, which also keeps `n` from being zero in
        // the division below.
        uint64_t n = std::max<uint64_t>(1, framesFor(seconds));
        if (!touch('d', from, why) || !frame(why)) return false;
        for (uint64_t i = 1; i <= n; ++i) {
            // Runs from 1/n to exactly 1, so the last move lands on `to`. At 1/60 s per frame the
            // default 0.3 s gives 18 moves, and with the frames for press and release the drag
            // takes 20.
            float t = static_cast<float>(i) / static_cast<float>(n);
            if (!touch('m', from + (to - from) * t, why) || !frame(why)) return false;
        }
        return touch('u', to, why) && frame(why);
    }
    if (k == "back") {
        // The key is only queued; the frame after it lets the game handle it.
        director->queueBackKey();
        return frame(why);
    }
    if (k == "background" || k == "clock") {
        // Only a virtual clock can be moved, so with a real one both steps fail before anything
        // has changed.
        if (!engine::Clock::isVirtual()) {
            *why = "the clock is not virtual in this run";
            return false;
        }
        if (k == "clock") {
            // No frame runs here, so the game meets the new time only when a later step runs one.
            engine::Clock::advance(v["add"].asDouble());
            return true;
        }
        // The time has to pass between the two calls, so that the game finds it gone by on return.
        // No frames run in between.
        loop_->enterBackground();
        engine::Clock::advance(v.asDouble());
        loop_->enterForeground();
        return true;
    }
    if (k == "text") return text(v.asString(), why);
    if (k == "screenshot") {
        // Before the first frame nothing has been drawn, so one is run to have a picture to save.
        if (director->getTotalFrames() == 0 && !frame(why)) return false;
        return loop_->saveScreenshot(v.asString(), why);
    }
    if (k == "dump") return dump_->writeFile(v.asString(), why);
    // Like "dump", this looks at the state the previous steps left and runs no frame of its own.
    if (k == "expect") return expect(v, why);
    if (k == "host") return HostEvents::dispatch(v, why);
    *why = "unknown step '" + k + "'";
    return false;
}

// Counts the director's frames and not the loop's turns, because a turn may pass without a frame.
bool Scenario::frames(uint64_t count, std::string* why) {
    engine::Director* director = engine::Director::getInstance();
    uint64_t target = director->getTotalFrames() + count;
    // A minimised window runs no frames; the loop waits until it is back.
    while (director->getTotalFrames() < target) {
        // Tested before every turn, since after the game has ended the target might never be
        // reached and the loop would not finish.
        if (loop_->isQuit()) {
            *why = "the game ended (frame " + std::to_string(director->getTotalFrames()) + ")";
            return false;
        }
        loop_->runFrame();
    }
    return true;
}

// Rounds up, so a wait is not cut short: at 1/60 s per frame, 0.01 s is 0.6 of a frame and becomes
// 1. Zero seconds gives 0 frames.
uint64_t Scenario::framesFor(double seconds) const {
    double interval = engine::Director::getInstance()->getAnimationInterval();
    // A small slack so that 1.0 s at 1/60 s is 60 frames, not 61 from rounding.
    return static_cast<uint64_t>(std::ceil(seconds / interval - 1e-6));
}

// Only queues the touch: 'd' begins it, 'm' moves it and any other phase ends it. The caller must
// run a frame for the game to see it.
bool Scenario::touch(char phase, const engine::Vec2& designPoint, std::string* why) {
    engine::Director* director = engine::Director::getInstance();
    if (loop_->isQuit()) {
        *why = "the game ended";
        return false;
    }
    engine::Vec2 pixel = director->convertToUI(designPoint);
    switch (phase) {
        case 'd':
            director->queueTouchBegin(kScenarioTouchId, pixel.x, pixel.y);
            break;
        case 'm':
            director->queueTouchMove(kScenarioTouchId, pixel.x, pixel.y);
            break;
        default:
            director->queueTouchEnd(kScenarioTouchId, pixel.x, pixel.y);
            break;
    }
    return true;
}

// Looks at the dump, runs a frame and looks again until the condition holds or the frame limit is
// reached.
bool Scenario::waitFor(const Json::Value& body, std::string* why) {
    const Json::Value& v = body["waitFor"];
    const Json::Value& timeout = timeoutOf(body);
    uint64_t limit = framesFor(timeout.isNull() ? kDefaultWaitForSeconds : timeout.asDouble());
    bool byState = v.isMember("state");
    std::string path = byState ? std::string("state") : v["path"].asString();
    // The short form {"state": NAME} is turned into path "state" with the relation "equals", so
    // both forms share the loop below.
    std::string relation = byState ? std::string("equals") : relationOf(v, false, why);
    const Json::Value& expected = byState ? v["state"] : v[relation];
    std::string mismatch;
    for (uint64_t i = 0;; ++i) {
        // The dump is collected anew on each pass, since the frame in between may have changed it.
        Json::Value value = engine::StateDump::lookup(dump_->collect(), path);
        if (compareDumpValue(path, value, relation, expected, &mismatch)) return true;
        // Tested after the comparison, so the state reached by the last frame still counts. A
        // timeout of 0.5 s at 1/60 s allows 30 frames and 31 looks; a timeout of 0 looks once.
        if (i == limit) break;
        if (!frame(why)) return false;
    }
    *why = "timed out after " + std::to_string(limit) + " frames: " + mismatch;
    return false;
}

// Searches the running scene depth first and returns the first visible, enabled node of that name,
// or null. The pointer is good only until the next frame, which may remove the node.
engine::Node* Scenario::findTappable(const std::string& name) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    // Touches are not dispatched while a transition runs: the node is not tappable yet.
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene) ||
        !director->getTouchDispatcher()->isDispatchEvents())
        return nullptr;
    std::vector<engine::Node*> stack{scene};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (!node->isVisible()) continue;  // nor anything under it
        if (node->getName() == name) {
            auto* item = dynamic_cast<engine::MenuItem*>(node);
            auto* menu = item ? dynamic_cast<engine::Menu*>(item->getParent()) : nullptr;
            // A node that is not a menu item needs only to be visible. A menu item must be enabled
            // itself, and so must the menu directly above it, if there is one.
            bool enabled = !item || (item->isEnabled() && (!menu || menu->isEnabled()));
            // A disabled match does not end the search: its children and other nodes of the same
            // name still get their chance.
            if (enabled) return node;
        }
        const auto& children = node->getChildren();
        // Pushed in reverse, so the first child is popped first and nodes are visited in child
        // order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

// Waits for the node by running frames, which lets a button appear, become enabled or arrive with
// a finished transition before it is tapped.
bool Scenario::tapNode(const std::string& name, std::string* why) {
    uint64_t limit = framesFor(kTapNodeWaitSeconds);
    for (uint64_t i = 0;; ++i) {
        if (engine::Node* node = findTappable(name)) {
            const engine::Size& size = node->getContentSize();
            // Half the content size is the middle in the node's own coordinates: (50, 20) for a
            // 100 by 40 button. It is worked out once, so the release uses the same point even if
            // the press moves or removes the node.
            engine::Vec2 centre =
                node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
            return touch('d', centre, why) && frame(why) && touch('u', centre, why) && frame(why);
        }
        if (i == limit) break;
        if (!frame(why)) return false;
    }
    *why = "no visible, enabled node named '" + name + "' within " +
           std::to_string(static_cast<int>(kTapNodeWaitSeconds)) + " s";
    return false;
}

bool Scenario::expect(const Json::Value& body, std::string* why) {
    std::string path = body["path"].asString();
    // Cannot come back empty here, because `check` has put the same body through the same test.
    std::string relation = relationOf(body, true, why);
    Json::Value value = engine::StateDump::lookup(dump_->collect(), path);
    return compareDumpValue(path, value, relation, body[relation], why);
}

bool Scenario::text(const std::string& typed, std::string* why) {
    engine::TextInputTarget* target = engine::TextInput::getFocus();
    if (!target) {
        *why = "no focused edit box";
        return false;
    }
    // An empty text skips the typing but still submits, like pressing return in an untouched box.
    if (!typed.empty()) target->insertText(typed);
    target->submitText();
    // Gives the game a frame to react to the submitted text before the next step looks at the
    // result.
    return frame(why);
}

}  // namespace desktop
