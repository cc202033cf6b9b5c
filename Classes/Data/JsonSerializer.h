#pragma once

#include <string>

namespace Json {
class Value;
}
class IJsonSerializable;

/// Converts records to and from JSON text. The text is jsoncpp's styled form with reals in the
/// older notation (`RecordJsonWriter`), which fixes the bytes of the save file and of every
/// record in the settings store.
class JsonSerializer {
public:
    /// Writes `object` as styled JSON text into `out`. False (and `out` untouched) for null.
    static bool Serialize(IJsonSerializable* object, std::string& out);
    /// The JSON value `object` writes itself into (null for a null object).
    static Json::Value ToValue(IJsonSerializable* object);
    /// Parses record text (comments allowed) as the records are always read. Never throws: text
    /// nested too deeply, like any syntax error, gives false with `*error` saying why.
    static bool Parse(const std::string& text, Json::Value* root, std::string* error);
    /// Parses `text` (comments allowed) and hands the root to `object`. False for a null object
    /// or unparsable text, in which case the object is untouched.
    static bool Deserialize(IJsonSerializable* object, const std::string& text);
};
