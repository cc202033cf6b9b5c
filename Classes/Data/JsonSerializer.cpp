#include "Data/JsonSerializer.h"

#include <json/reader.h>
#include <json/value.h>

#include <exception>

#include "Data/IJsonSerializable.h"
#include "Data/RecordJsonWriter.h"
#include "engine/base/Log.h"

bool JsonSerializer::Serialize(IJsonSerializable* object, std::string& out) {
    if (object == nullptr) return false;
    out = RecordJsonWriter::Write(ToValue(object));
    return true;
}

Json::Value JsonSerializer::ToValue(IJsonSerializable* object) {
    Json::Value root;
    if (object != nullptr) object->Serialize(root);
    return root;
}

// Json::Reader is deprecated in this jsoncpp, but it is the reader whose comment handling the
// stored records were read with. The deprecation warning is silenced here, around its use only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool JsonSerializer::Deserialize(IJsonSerializable* object, const std::string& text) {
    if (object == nullptr) return false;
    Json::Reader reader;
    Json::Value root;
    try {
        // The reader throws, rather than failing, on text nested deeper than its stack limit.
        if (!reader.parse(text, root, true)) return false;
    } catch (const std::exception& e) {
        engine::log("JsonSerializer: text that cannot be read (%s); the record is untouched",
                    e.what());
        return false;
    }
    try {
        object->Deserialize(root);
    } catch (const std::exception& e) {
        // The records read through JsonField and should never get here; this is the last guard
        // that keeps bad stored data from ending the game.
        engine::log("JsonSerializer: a record could not be read (%s); it keeps what it read",
                    e.what());
    }
    return true;
}

#pragma GCC diagnostic pop
