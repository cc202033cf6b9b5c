#pragma once

#include <json/value.h>

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

/// Reads XML property lists (sprite sheets, particle files) into JSON values: `dict` becomes an
/// object, `array` an array, `string` a string, `integer` and `real` numbers, `true`/`false`
/// bools (`date` and `data` stay strings). Stateless.
class PropertyList {
public:
    /// Parses `xml`; on failure returns false with a log line naming `source`, `out` null.
    static bool parse(const std::string& xml, const std::string& source, Json::Value* out);
    /// Reads and parses an asset; false (logged) when it is missing or unreadable.
    static bool readFile(const std::string& name, Json::Value* out);

    /// The numbers of a "{{x,y},{w,h}}" text as a rectangle; false when there are not four.
    static bool parseRect(const std::string& text, Rect* out);
    /// The numbers of a "{x,y}" text; false when there are not two.
    static bool parsePoint(const std::string& text, Vec2* out);
    static bool parseSize(const std::string& text, Size* out);
};

}  // namespace engine
