/*
 * Reads JSON members without letting a bad type reach jsoncpp's throwing conversions. The getters
 * that take a key fetch the value through one lookup, return the fallback quietly for null, then
 * test the type before converting; a mismatch is logged and also gives the fallback. Array
 * elements follow the same pattern by index.
 */
#include "Data/JsonField.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"

namespace {

// Member returns a reference, so its "not found" result must outlive the call.
const Json::Value kNull;

const char* TypeName(const Json::Value& v) {
    switch (v.type()) {
        case Json::nullValue:
            return "null";
        case Json::intValue:
        case Json::uintValue:
            return "an integer";
        case Json::realValue:
            return "a real";
        case Json::stringValue:
            return "a string";
        case Json::booleanValue:
            return "a boolean";
        case Json::arrayValue:
            return "an array";
        case Json::objectValue:
            return "an object";
    }
    return "a value";
}

void LogWrongType(const char* key, const Json::Value& v, const char* wanted) {
    engine::log("JsonField: \"%s\" holds %s, not %s; using its default", key, TypeName(v), wanted);
}

}  // namespace

// The object test comes first because jsoncpp's `find` rejects other types such as arrays. A
// stored JSON null and an absent key look the same to callers.
const Json::Value& JsonField::Member(const Json::Value& object, const char* key) {
    if (!object.isObject()) return kNull;
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : kNull;
}

int JsonField::GetInt(const Json::Value& object, const char* key, int fallback) {
    const Json::Value& v = Member(object, key);
    if (v.isNull()) return fallback;
    // 3.0 passes as 3, while 3.5 or 3000000000 is logged and gives the fallback.
    if (v.isInt()) return v.asInt();
    LogWrongType(key, v, "a 32-bit integer");
    return fallback;
}

int JsonField::GetIntWithin(const Json::Value& object, const char* key, int lo, int hi,
                            int fallback, const std::string& where) {
    // The fallback goes through the range test too, so one outside lo..hi is clamped and logged.
    // With 0..100, a stored 150 gives 100. `lo` must not exceed `hi`.
    const int value = GetInt(object, key, fallback);
    if (value >= lo && value <= hi) return value;
    const int clamped = value < lo ? lo : hi;
    engine::log("%s: \"%s\" %d is outside %d..%d; clamped to %d", where.c_str(), key, value, lo, hi,
                clamped);
    return clamped;
}

long long JsonField::GetInt64(const Json::Value& object, const char* key, long long fallback) {
    const Json::Value& v = Member(object, key);
    if (v.isNull()) return fallback;
    if (v.isInt64()) return v.asInt64();
    LogWrongType(key, v, "a 64-bit integer");
    return fallback;
}

bool JsonField::GetBool(const Json::Value& object, const char* key, bool fallback) {
    const Json::Value& v = Member(object, key);
    if (v.isNull()) return fallback;
    // 0 reads as false and 2 as true; a string such as "true" is refused.
    if (v.isBool() || v.isNumeric()) return v.asBool();
    LogWrongType(key, v, "a boolean");
    return fallback;
}

double JsonField::GetDouble(const Json::Value& object, const char* key, double fallback) {
    const Json::Value& v = Member(object, key);
    if (v.isNull()) return fallback;
    if (v.isNumeric()) return v.asDouble();
    LogWrongType(key, v, "a number");
    return fallback;
}

float JsonField::GetFloat(const Json::Value& object, const char* key, float fallback) {
    const Json::Value& v = Member(object, key);
    if (v.isNull()) return fallback;
    if (v.isNumeric()) {
        // 1e39 is a finite double but too large for a float, so it falls through to the log and
        // the fallback.
        double d = v.asDouble();
        // A value beyond float's range would be undefined to narrow.
        if (std::isfinite(d) && std::fabs(d) <= 3.4e38) return static_cast<float>(d);
    }
    LogWrongType(key, v, "a float");
    return fallback;
}

std::string JsonField::GetString(const Json::Value& object, const char* key,
                                 const std::string& fallback) {
    const Json::Value& v = Member(object, key);
    if (v.isNull()) return fallback;
    // The type test matters here because `asString` would turn the number 5 into "5" instead of
    // failing.
    if (v.isString()) return v.asString();
    LogWrongType(key, v, "a string");
    return fallback;
}

bool JsonField::GetBoolAt(const Json::Value& array, unsigned index, bool fallback) {
    // Short or missing arrays are normal input: with two elements, index 2 gives the fallback
    // without a log line.
    if (!array.isArray() || index >= array.size()) return fallback;
    const Json::Value& v = array[index];
    if (v.isBool() || v.isNumeric()) return v.asBool();
    if (!v.isNull())
        engine::log("JsonField: element %u holds %s, not a boolean; using its default", index,
                    TypeName(v));
    return fallback;
}
