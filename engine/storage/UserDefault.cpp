/*
 * Holds settings as one JSON object in memory and carries it to and from a file. The first
 * `getInstance` builds the store and runs `load`; getters and setters then work on `values_`
 * alone, and only `flush` writes. Unless the file is missing, `load` adopts the parsed object,
 * moves a damaged file aside, or leaves an unreadable one in place and records why in
 * `readFailure_`, which `flush` checks before writing.
 */
#include "engine/storage/UserDefault.h"

#include <json/writer.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kSettingsFile = "settings.json";
UserDefault* gUserDefault = nullptr;

// A stored value of another kind than asked for: numbers and bools convert, a numeric string is
// parsed, anything else gives the caller's default.
bool toDouble(const Json::Value& v, double* out) {
    if (v.isNumeric() || v.isBool()) {
        *out = v.isBool() ? (v.asBool() ? 1 : 0) : v.asDouble();
        return true;
    }
    if (v.isString()) {
        const std::string s = v.asString();
        char* end = nullptr;
        // `strtod` reports overflow only through errno and does not reset it on success, so an
        // older error would refuse a good number. `1e999` is refused this way.
        errno = 0;
        double d = std::strtod(s.c_str(), &end);
        // The whole text has to be a number: `12` is taken, `12px` stops at the p and is refused.
        // Empty text needs its own test, because `end` then points at the terminator too.
        if (!s.empty() && end && *end == '\0' && errno == 0) {
            *out = d;
            return true;
        }
    }
    return false;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!gUserDefault) {
        gUserDefault = new UserDefault;
        gUserDefault->load();
    }
    return gUserDefault;
}

void UserDefault::destroyInstance() {
    delete gUserDefault;
    gUserDefault = nullptr;
}

UserDefault::UserDefault() {
    const std::string& dir = FileUtils::getInstance()->getWritablePath();
    if (dir.empty())
        log("UserDefault: no data directory is set; %s is kept in the working directory",
            kSettingsFile);
    // Joined without a separator, so the directory has to end in one. The path is fixed for the
    // life of the instance.
    path_ = dir + kSettingsFile;
}

void UserDefault::load() {
    std::string text, why;
    switch (FileUtils::readFile(path_, &text, kMaxFileBytes, &why)) {
        case FileReadStatus::Missing:
            return;  // a first start: nothing stored yet
        case FileReadStatus::NotAFile:
        case FileReadStatus::Unreadable:
            // There, but not ours to read: writing over it could destroy what the player has.
            readFailure_ =
                path_ + " " + (why.rfind("is ", 0) == 0 ? why : "cannot be read: " + why);
            log("UserDefault: %s cannot be read (%s); it is left alone, the store starts empty "
                "and is not written this run",
                path_.c_str(), why.c_str());
            return;
        case FileReadStatus::TooLarge:
            break;  // damaged: moved aside below
        case FileReadStatus::Ok: {
            Json::Value parsed;
            // Parsed into a local, so a failed parse leaves `values_` the empty object it started
            // as.
            if (parseJsonText(text, &parsed, &why) && parsed.isObject()) {
                values_ = std::move(parsed);
                return;
            }
            if (why.empty()) why = "not a JSON object";
            break;
        }
    }
    // Damaged and oversized files both arrive here. `readFailure_` stays empty even if the move
    // fails, so `flush` remains allowed.
    std::string failure;
    std::string aside = FileUtils::moveAside(path_, &failure);
    if (!aside.empty())
        log("UserDefault: %s is unreadable (%s); moved aside as %s, starting empty", path_.c_str(),
            why.c_str(), aside.c_str());
    else
        log("UserDefault: %s is unreadable (%s) and could not be moved aside (%s); starting empty "
            "without overwriting it until the next flush",
            path_.c_str(), why.c_str(), failure.c_str());
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& fallback) const {
    // The const lookup gives a null value for a missing key and adds nothing, so a missing key and
    // a stored null both yield the fallback.
    const Json::Value& v = values_[key];
    if (v.isString()) return v.asString();
    if (v.isNull()) return fallback;
    if (v.isBool() || v.isNumeric()) return v.asString();
    log("UserDefault: %s does not hold a string", key.c_str());
    return fallback;
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback) const {
    const Json::Value& v = values_[key];
    if (v.isNull()) return fallback;
    if (v.isInt()) return v.asInt();
    double d = 0;
    // `strtod` accepts `nan` and `inf`, and casting a double outside the range of int is
    // undefined, so both are ruled out before the cast. 2.9 gives 2; 3000000000 gives the
    // fallback.
    if (toDouble(v, &d) && std::isfinite(d) && d >= INT32_MIN && d <= INT32_MAX)
        return static_cast<int>(d);
    log("UserDefault: %s does not hold an integer", key.c_str());
    return fallback;
}

bool UserDefault::getBoolForKey(const std::string& key, bool fallback) const {
    const Json::Value& v = values_[key];
    if (v.isNull()) return fallback;
    if (v.isBool()) return v.asBool();
    if (v.isString()) {
        if (v.asString() == "true") return true;
        if (v.asString() == "false") return false;
    }
    double d = 0;
    if (toDouble(v, &d)) return d != 0;
    log("UserDefault: %s does not hold a bool", key.c_str());
    return fallback;
}

float UserDefault::getFloatForKey(const std::string& key, float fallback) const {
    return static_cast<float>(getDoubleForKey(key, fallback));
}

double UserDefault::getDoubleForKey(const std::string& key, double fallback) const {
    const Json::Value& v = values_[key];
    if (v.isNull()) return fallback;
    double d = 0;
    if (toDouble(v, &d)) return d;
    log("UserDefault: %s does not hold a number", key.c_str());
    return fallback;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // The non-const lookup adds a missing key; an existing value is replaced together with its
    // kind.
    values_[key] = value;
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    values_[key] = value;
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    values_[key] = value;
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    // Widening is exact, so `getFloatForKey` narrows back to the same float.
    values_[key] = static_cast<double>(value);
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    values_[key] = value;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    values_.removeMember(key);
}

bool UserDefault::flush() {
    // Only `load` sets this, so the refusal lasts until `destroyInstance` and a new load.
    if (!readFailure_.empty()) {
        log("UserDefault: not written: %s", readFailure_.c_str());
        return false;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    // Bytes of strings go out as they are: escaping would decode them as UTF-8 and change any
    // that are not (a lone 0xb7 would swallow the next byte).
    builder["emitUTF8"] = true;
    std::string text = Json::writeString(builder, values_) + "\n";
    return FileUtils::writeFileAtomically(path_, text);
}

}  // namespace engine
