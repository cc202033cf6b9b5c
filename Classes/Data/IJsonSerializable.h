#pragma once

#include <json/value.h>

/// A record that persists as JSON: it writes its members into an object value and reads them
/// back. Reading never throws: a missing or wrongly typed member gives the member's read default
/// (see JsonField).
class IJsonSerializable {
public:
    virtual ~IJsonSerializable() = default;
    /// Writes the record's members into `root` (an object value once written).
    virtual void Serialize(Json::Value& root) = 0;
    /// Reads the record's members from `root`; members absent from it take their read defaults.
    virtual void Deserialize(Json::Value& root) = 0;
};
