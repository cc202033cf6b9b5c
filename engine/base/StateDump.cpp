/*
 * Holds a process-wide map from key to a function that builds that part of the dump, and runs
 * those functions only when a dump or a single section is asked for. Path lookup is separate: it
 * walks a finished JSON value and never calls a section.
 */
#include "engine/base/StateDump.h"

#include <cstdlib>
#include <map>

namespace engine {

namespace {
std::map<std::string, StateDump::Section>& sections() {
    static std::map<std::string, StateDump::Section> all;
    return all;
}
}  // namespace

void StateDump::setSection(const std::string& key, Section section) {
    sections()[key] = std::move(section);
}

void StateDump::removeSection(const std::string& key) {
    sections().erase(key);
}

Json::Value StateDump::collect() {
    Json::Value dump(Json::objectValue);
    auto copy = sections();  // a section may register others while it runs
    for (auto& entry : copy)
        dump[entry.first] = entry.second ? entry.second() : Json::Value();
    return dump;
}

Json::Value StateDump::section(const std::string& key) {
    auto found = sections().find(key);
    if (found == sections().end() || !found->second) return Json::Value();
    Section copy = found->second;  // it may register others while it runs
    return copy();
}

Json::Value StateDump::lookup(const Json::Value& dump, const std::string& path) {
    const Json::Value* at = &dump;
    size_t start = 0;
    // For "tower.0.color" the parts are "tower", "0" and "color". The `<=` lets an empty path or a
    // trailing dot still yield one empty part.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Tested before members, so an object's own "length" key is hidden by its size; nothing
        // may follow it in the path.
        if (part == "length" && (at->isArray() || at->isObject())) {
            if (dot != std::string::npos) return Json::Value();
            return Json::Value(static_cast<Json::UInt>(at->size()));
        }
        if (at->isArray()) {
            char* end = nullptr;
            long index = std::strtol(part.c_str(), &end, 10);
            // `strtol` reads an empty part as 0, hence the separate test, and stops at the "x" of
            // "2x", which leaves `*end` non-zero.
            if (part.empty() || *end != '\0' || index < 0 ||
                static_cast<Json::ArrayIndex>(index) >= at->size())
                return Json::Value();
            at = &(*at)[static_cast<Json::ArrayIndex>(index)];
        } else if (at->isObject()) {
            if (!at->isMember(part)) return Json::Value();
            at = &(*at)[part];
        } else {
            return Json::Value();
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *at;
}

}  // namespace engine
