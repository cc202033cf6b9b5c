#pragma once

#include <json/value.h>

#include <string>

/// Type-checked reads of one member of a JSON object (or one element of an array). jsoncpp throws
/// when a value is converted to a type it cannot hold (a string read as an integer); these never
/// do. An absent member, or a container that is not an object (array), gives `fallback` quietly;
/// a member of the wrong type gives `fallback` and a log line naming the key.
class JsonField {
public:
    /// A JSON integer (or an integral real) in the 32-bit range.
    static int GetInt(const Json::Value& object, const char* key, int fallback);
    /// `GetInt` with a value outside lo..hi brought to the nearer end, logged with `where` (the
    /// record or the file) and the key: for data that must stay within what the game holds.
    static int GetIntWithin(const Json::Value& object, const char* key, int lo, int hi,
                            int fallback, const std::string& where);
    /// A JSON integer (or an integral real) in the 64-bit range.
    static long long GetInt64(const Json::Value& object, const char* key, long long fallback);
    /// A JSON boolean; a number counts as true when it is not zero.
    static bool GetBool(const Json::Value& object, const char* key, bool fallback);
    /// Any JSON number.
    static double GetDouble(const Json::Value& object, const char* key, double fallback);
    /// Any JSON number, narrowed to float.
    static float GetFloat(const Json::Value& object, const char* key, float fallback);
    /// A JSON string.
    static std::string GetString(const Json::Value& object, const char* key,
                                 const std::string& fallback);

    /// Element `index` of an array read as a boolean, as `GetBool` does.
    static bool GetBoolAt(const Json::Value& array, unsigned index, bool fallback);

    /// The member `key` when `object` is an object holding it, else a null value.
    static const Json::Value& Member(const Json::Value& object, const char* key);
};
