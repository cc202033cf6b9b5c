#include "host/desktop/SessionRecords.h"

#include <json/writer.h>

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Ref.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"

namespace desktop {

namespace {

constexpr const char* kLinePrefix = "records: ";

// The settings store comes first: building a record for the other sections (the lives, the
// quests) may store its defaults there.
const char* const kSections[] = {"settings", "gameData", "player", "lives", "quests", "stats"};
// The player's values kept from one session to the next (not the level-up flag of the last
// game).
const char* const kPlayerKeys[] = {"level", "exp"};
// Settings-store keys of the records the sections above show as the game reads them. Their
// stored text may change form without changing what it holds (a finished game's quest counters
// are written as zeros, then left out once the play screen has gone; the lives' time stamps),
// so they are compared through their sections.
const char* const kKeysShownBySections[] = {
    "questCurrentLevel",    "theme0_Quest", "theme1_Quest", "Theme0_QuestCurLevel",
    "Theme1_QuestCurLevel", "lifeData",     "myInfoMation"};

std::string oneLine(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// A value as a loss message shows it: whole unless it is long (a record's stored text).
std::string shown(const Json::Value& value) {
    constexpr size_t kMaxShown = 120;  // bytes
    if (value.isNull()) return "nothing";
    std::string text = oneLine(value);
    if (text.size() <= kMaxShown) return text;
    size_t keep = kMaxShown;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return text.substr(0, keep) + "...";
}

// A stored record's text compares by what it holds, so that a message names the value that
// changed ("settings.myInfoMation.AllPlayGame") rather than the whole text.
Json::Value asRecord(const Json::Value& value) {
    if (!value.isString() || value.asString().find('{') == std::string::npos) return value;
    Json::Value parsed;
    std::string error;
    if (!engine::parseJsonText(value.asString(), &parsed, &error) || !parsed.isObject())
        return value;
    return parsed;
}

// A quest's counters with the zeros of conditions not yet counted: the game keeps none for a
// quest of no game yet, and reads zeros for it from the stored text.
Json::Value withZeros(const Json::Value& counters, Json::ArrayIndex size) {
    Json::Value padded = counters;
    while (padded.size() < size)
        padded.append(0);
    return padded;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void compare(const std::string& path, const Json::Value& before, const Json::Value& after,
             std::vector<std::string>* out) {
    Json::Value a = asRecord(before);
    Json::Value b = asRecord(after);
    if (a.isArray() && b.isArray() && endsWith(path, ".counters")) {
        const Json::ArrayIndex size = std::max(a.size(), b.size());
        a = withZeros(a, size);
        b = withZeros(b, size);
    }
    if (a.isObject() && b.isObject()) {
        for (const std::string& key : a.getMemberNames())
            compare(path + "." + key, a[key], b.isMember(key) ? b[key] : Json::Value(), out);
        for (const std::string& key : b.getMemberNames()) {
            if (!a.isMember(key)) compare(path + "." + key, Json::Value(), b[key], out);
        }
        return;
    }
    if (a.isArray() && b.isArray() && a.size() == b.size()) {
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            compare(path + "." + std::to_string(i), a[i], b[i], out);
        return;
    }
    if (a == b) return;
    // Lives grow back while no session runs.
    if (path == "lives.count" && a.isNumeric() && b.isNumeric() && b.asInt64() >= a.asInt64())
        return;
    out->push_back(path + ": " + shown(before) + " before, " + shown(after) + " after");
}

}  // namespace

Json::Value SessionRecords::collect() {
    Json::Value records(Json::objectValue);
    for (const char* key : kSections) {
        Json::Value section = engine::StateDump::section(key);
        if (section.isNull()) continue;
        if (std::string(key) == "player") {
            Json::Value kept(Json::objectValue);
            for (const char* name : kPlayerKeys)
                kept[name] = section[name];
            section = kept;
        } else if (std::string(key) == "settings") {
            for (const char* shownKey : kKeysShownBySections)
                section.removeMember(shownKey);
        } else if (std::string(key) == "lives") {
            Json::Value kept(Json::objectValue);
            kept["count"] = section["count"];
            section = kept;
        }
        records[key] = section;
    }
    return records;
}

std::string SessionRecords::line(const std::string& label) {
    Json::Value body(Json::objectValue);
    engine::Director* director = engine::Director::existingInstance();
    body["frame"] = static_cast<Json::UInt64>(director ? director->getTotalFrames() : 0);
    body["clock"] = engine::Clock::nowSeconds();
    body["liveObjects"] = static_cast<Json::UInt64>(engine::Ref::liveCount());
    body["records"] = collect();
    return kLinePrefix + label + " " + oneLine(body);
}

bool SessionRecords::parseLine(const std::string& text, std::string* label, Json::Value* body) {
    const std::string prefix = kLinePrefix;
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    size_t space = text.find(' ', prefix.size());
    if (space == std::string::npos) return false;
    std::string error;
    if (!engine::parseJsonText(text.substr(space + 1), body, &error) || !body->isObject() ||
        !(*body)["records"].isObject())
        return false;
    *label = text.substr(prefix.size(), space - prefix.size());
    return true;
}

std::vector<std::string> SessionRecords::losses(const Json::Value& previous,
                                                const Json::Value& next) {
    std::vector<std::string> out;
    for (const std::string& key : previous.getMemberNames())
        compare(key, previous[key], next.isMember(key) ? next[key] : Json::Value(), &out);
    return out;
}

void RecordsFrameLoop::enterBackground() {
    inner().enterBackground();
    print_(SessionRecords::line("saved"));
}

}  // namespace desktop
