/*
 * Keeps the identity record that the desktop host gives for its device and player, as one JSON
 * object in the data directory. loadOrCreate reads the file, fills each missing key from
 * deviceValues, makeUuid or an empty string, and writes the result back only if something changed.
 * The locale and uname supply the device's part. A damaged file is moved aside and an unreadable
 * one is left untouched, and in both cases the caller still gets a complete record.
 */
#include "host/desktop/DeviceUserRecord.h"

#include <json/writer.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace desktop {

namespace {

// The largest device user file read (bytes); the record takes a few hundred.
constexpr size_t kMaxFileBytes = 64u << 10;

// The locale's language and country ("zh_CN.UTF-8" gives "zh" and "cn"); "en" and "" without one.
void localeParts(std::string* language, std::string* country) {
    // In the order POSIX looks them up. The first one that is set and not empty decides, even if
    // it turns out to be "C".
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string locale;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    *language = "en";
    country->clear();
    // These locales name no language, so the defaults stand; "C.UTF-8" counts as "C".
    if (locale.size() < 2 || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
        return;
    std::string lang, ctry;
    size_t i = 0;
    // Each scan stops at the first character that is not a letter, which drops the encoding:
    // "de.UTF-8" gives "de" and no country. The cast to unsigned char is needed because isalpha
    // and tolower are undefined for negative values.
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    if (i < locale.size() && locale[i] == '_') {
        for (++i; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
            ctry += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    }
    if (!lang.empty()) *language = lang;
    *country = ctry;
}

std::string lowercase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const std::vector<std::string>& DeviceUserRecord::keys() {
    static const std::vector<std::string> kKeys = {"uuid",
                                                   "account",
                                                   "password",
                                                   "nickname",
                                                   "name",
                                                   "mdn",
                                                   "pushNotificationId",
                                                   "networkCountryIso",
                                                   "networkOperatorName",
                                                   "brand",
                                                   "device",
                                                   "manufacturer",
                                                   "model",
                                                   "versionSdk",
                                                   "language"};
    return kKeys;
}

Json::Value DeviceUserRecord::deviceValues() {
    Json::Value values(Json::objectValue);
    struct utsname system {};
    // If uname fails, the device falls back to "desktop", and the model and version to empty
    // strings.
    bool known = uname(&system) == 0;
    std::string language, country;
    localeParts(&language, &country);
    values["brand"] = "desktop";
    values["device"] = known ? lowercase(system.sysname) : std::string("desktop");
    values["manufacturer"] = "";
    values["model"] = known ? std::string(system.machine) : std::string();
    values["versionSdk"] = known ? std::string(system.release) : std::string();
    values["language"] = language;
    values["networkCountryIso"] = country;
    values["networkOperatorName"] = "";
    return values;
}

// Lays out 128 random bits as 8-4-4-4-12 hex digits, 36 characters in all. If high is
// 0x0123456789ABCDEF, its last group CDEF becomes 4DEF and the text starts "01234567-89ab-4def"; a
// low starting with FFFF gives "bfff" as the fourth group. The same generator state gives the same
// result.
std::string DeviceUserRecord::makeUuid(std::mt19937_64& random) {
    uint64_t high = random(), low = random();
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;    // the RFC 4122 variant
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx",
                  static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xFFFF),
                  static_cast<unsigned>(high & 0xFFFF), static_cast<unsigned>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

std::string DeviceUserRecord::toText(const Json::Value& record) {
    Json::StreamWriterBuilder builder;
    // No indentation puts the whole record on one line, and with emitUTF8 a nickname in another
    // script stays readable instead of being escaped.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, record);
}

Json::Value DeviceUserRecord::loadOrCreate(const std::string& dataDir, std::mt19937_64& random) {
    const std::string path = dataDir + "/" + kFileName;
    Json::Value record(Json::objectValue);
    // Starts as true so that a missing or discarded file leads to a write; only a file that parses
    // as an object clears it.
    bool changed = true;
    bool writable = true;
    std::string text, why;
    const engine::FileReadStatus read =
        engine::FileUtils::readFile(path, &text, kMaxFileBytes, &why);
    // A file over the limit is treated like a damaged one: moved aside, not parsed.
    if (read == engine::FileReadStatus::Ok || read == engine::FileReadStatus::TooLarge) {
        Json::Value kept;
        if (read == engine::FileReadStatus::Ok && engine::parseJsonText(text, &kept, &why) &&
            kept.isObject()) {
            record = kept;
            changed = false;
        } else {
            const std::string aside = engine::FileUtils::moveAside(path);
            engine::log(
                "desktop host: %s is not a JSON object (%s); kept aside as %s, a new device "
                "user is made",
                path.c_str(), why.empty() ? "not an object" : why.c_str(), aside.c_str());
        }
    } else if (read != engine::FileReadStatus::Missing) {
        // There but not readable: another player's record may be in it, so it is not replaced.
        engine::log(
            "desktop host: %s cannot be read (%s); a device user is made for this run "
            "and the file is left alone",
            path.c_str(), why.c_str());
        // The record made below then lasts for this run only.
        writable = false;
    }
    const Json::Value device = deviceValues();
    for (const std::string& key : keys()) {
        // On a missing key the subscript adds a null, which is not a string, so absent values and
        // values of a wrong type are both replaced. Strings already stored stay, even where the
        // device now reports something else, and keys outside the list are kept.
        if (record[key].isString()) continue;
        changed = true;
        if (key == "uuid")
            record[key] = makeUuid(random);
        else
            record[key] = device.isMember(key) ? device[key] : Json::Value("");
    }
    // An empty string passes the test above, which suits the other keys, but the uuid must not be
    // blank.
    if (record["uuid"].asString().empty()) {
        record["uuid"] = makeUuid(random);
        changed = true;
    }
    // A complete record is not rewritten, so an ordinary start leaves the file as it is.
    if (changed && writable) {
        if (engine::FileUtils::writeFileAtomically(path, toText(record) + "\n"))
            engine::log("desktop host: the device user record is kept in %s", path.c_str());
        // else: logged by the file utilities; the record still answers for this run
    }
    return record;
}

}  // namespace desktop
