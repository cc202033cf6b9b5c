/*
 * Reads typed values out of one node's JSON object. The getters go through take, which marks a key
 * as used even when its value then proves to have the wrong shape, so a bad value is not reported
 * a second time as an unknown key. The static parsers check shapes without logging, which lets the
 * timeline code use them with its own messages. Getters and parsers write their result after the
 * whole value has passed, so a caller's default survives a failure.
 */
#include "engine/layout/LayoutNodeProperties.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

LayoutNodeProperties::LayoutNodeProperties(const Json::Value& object, LayoutReader* reader,
                                           const std::string& file, const std::string& path,
                                           const Size& parentSize)
    : object_(object), reader_(reader), file_(file), path_(path), parentSize_(parentSize) {}

// The isObject test comes first because JsonCpp's isMember may be asked of an object or null, not
// of an array or a plain value.
bool LayoutNodeProperties::has(const char* key) const {
    return object_.isObject() && object_.isMember(key);
}

// The pointer leads into the document itself, so it is valid as long as the document lives
// unchanged.
const Json::Value* LayoutNodeProperties::take(const char* key) {
    if (!has(key)) return nullptr;
    used_.insert(key);
    return &object_[key];
}

void LayoutNodeProperties::warn(const char* key, const std::string& problem) const {
    log("LayoutReader: %s: node %s: \"%s\": %s", file_.c_str(), path_.c_str(), key,
        problem.c_str());
}

bool LayoutNodeProperties::getString(const char* key, std::string* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    if (!v->isString()) {
        warn(key, "expected a string");
        return false;
    }
    *out = v->asString();
    return true;
}

bool LayoutNodeProperties::getFloat(const char* key, float* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    // The type is tested before asDouble, which JsonCpp refuses for a value such as an array.
    if (!v->isNumeric() || !std::isfinite(v->asDouble())) {
        warn(key, "expected a number");
        return false;
    }
    *out = v->asFloat();
    return true;
}

bool LayoutNodeProperties::getInt(const char* key, int* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    // JsonCpp's isInt goes by value and range: 3.0 passes, while 3.5 and 3000000000 do not.
    if (!v->isInt()) {
        warn(key, "expected a whole number");
        return false;
    }
    *out = v->asInt();
    return true;
}

bool LayoutNodeProperties::getBool(const char* key, bool* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    if (!v->isBool()) {
        warn(key, "expected true or false");
        return false;
    }
    *out = v->asBool();
    return true;
}

bool LayoutNodeProperties::getPoint(const char* key, Vec2* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    if (!parsePoint(*v, parentSize_, out)) {
        warn(key, "expected [x, y] in points or \"n%\"");
        return false;
    }
    return true;
}

bool LayoutNodeProperties::getSize(const char* key, Size* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    if (!parseSize(*v, parentSize_, out)) {
        warn(key, "expected [width, height] (not negative) in points or \"n%\"");
        return false;
    }
    return true;
}

bool LayoutNodeProperties::getVec2(const char* key, Vec2* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    if (!parseVec2(*v, out)) {
        warn(key, "expected [x, y]");
        return false;
    }
    return true;
}

bool LayoutNodeProperties::getColor3(const char* key, Color3B* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    if (!parseColor3(*v, out)) {
        warn(key, "expected [r, g, b], each 0..255");
        return false;
    }
    return true;
}

bool LayoutNodeProperties::getNumbers(const char* key, size_t n, std::vector<float>* out) {
    const Json::Value* v = take(key);
    if (!v) return false;
    // The length must match exactly, and the loop below stops at the first entry that is not a
    // finite number. `out` is cleared after these checks, so a bad list leaves its old contents.
    bool ok = v->isArray() && v->size() == n;
    for (Json::ArrayIndex i = 0; ok && i < n; ++i)
        ok = (*v)[i].isNumeric() && std::isfinite((*v)[i].asDouble());
    if (!ok) {
        warn(key, "expected " + std::to_string(n) + " numbers");
        return false;
    }
    out->clear();
    for (Json::ArrayIndex i = 0; i < n; ++i)
        out->push_back((*v)[i].asFloat());
    return true;
}

// Meaningful once the loader and the reader have both finished with the node, since a key counts
// as unused until a getter or markUsed names it.
std::vector<std::string> LayoutNodeProperties::unusedKeys() const {
    std::vector<std::string> keys;
    if (!object_.isObject()) return keys;
    for (const std::string& k : object_.getMemberNames())
        if (!used_.count(k)) keys.push_back(k);
    return keys;
}

// ---- parsers ---------------------------------------------------------------------------------

bool LayoutNodeProperties::parseLength(const Json::Value& v, float whole, float* out) {
    if (v.isNumeric()) {
        if (!std::isfinite(v.asDouble())) return false;
        *out = v.asFloat();
        return true;
    }
    if (!v.isString()) return false;
    const std::string s = v.asString();
    // At least one character must stand before the sign, so a lone "%" is refused.
    if (s.size() < 2 || s.back() != '%') return false;
    char* end = nullptr;
    const std::string number = s.substr(0, s.size() - 1);
    // For "50%" and a `whole` of 320 the text "50" gives 160. Negative percentages pass here;
    // parseSize refuses them later.
    double percent = std::strtod(number.c_str(), &end);
    // `end` must have moved and must stand at the end of the text: "abc%" fails the first test and
    // "50x%" the second.
    if (end == number.c_str() || *end != '\0' || !std::isfinite(percent)) return false;
    *out = static_cast<float>(percent / 100.0 * whole);
    return true;
}

bool LayoutNodeProperties::parsePoint(const Json::Value& v, const Size& parent, Vec2* out) {
    if (!v.isArray() || v.size() != 2) return false;
    // Both axes go into a local first, so that a good x with a bad y does not leave `out` half
    // written.
    Vec2 p;
    if (!parseLength(v[0], parent.width, &p.x) || !parseLength(v[1], parent.height, &p.y))
        return false;
    *out = p;
    return true;
}

bool LayoutNodeProperties::parseSize(const Json::Value& v, const Size& parent, Size* out) {
    Vec2 p;
    // The sign is tested on the resolved lengths, so "-5%" of 200, which is -10, is refused just
    // like a plain -10.
    if (!parsePoint(v, parent, &p) || p.x < 0 || p.y < 0) return false;
    *out = Size(p.x, p.y);
    return true;
}

bool LayoutNodeProperties::parseVec2(const Json::Value& v, Vec2* out) {
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric()) return false;
    Vec2 p(v[0].asFloat(), v[1].asFloat());
    // Tested after the narrowing to float, so that a number too large for a float is refused as
    // well.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    *out = p;
    return true;
}

bool LayoutNodeProperties::parseColor3(const Json::Value& v, Color3B* out) {
    if (!v.isArray() || v.size() != 3) return false;
    int c[3];
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        if (!v[i].isInt() || v[i].asInt() < 0 || v[i].asInt() > 255) return false;
        c[i] = v[i].asInt();
    }
    *out =
        Color3B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
    return true;
}

// A single number scales both axes: 2 gives (2, 2), while [2, 1] is read as a pair.
bool LayoutNodeProperties::parseScale(const Json::Value& v, Vec2* out) {
    if (v.isNumeric()) {
        if (!std::isfinite(v.asDouble())) return false;
        *out = Vec2(v.asFloat(), v.asFloat());
        return true;
    }
    return parseVec2(v, out);
}

}  // namespace engine
