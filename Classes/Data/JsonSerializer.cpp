#include "Data/JsonSerializer.h"

#include <json/value.h>

#include <exception>

#include "Data/IJsonSerializable.h"
#include "Data/RecordJsonWriter.h"
#include "engine/base/JsonText.h"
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

bool JsonSerializer::Parse(const std::string& text, Json::Value* root, std::string* error) {
    // The records were always read with jsoncpp's older reader, comments allowed.
    engine::JsonTextOptions options;
    options.olderReader = true;
    return engine::parseJsonText(text, root, error, options);
}

bool JsonSerializer::Deserialize(IJsonSerializable* object, const std::string& text) {
    if (object == nullptr) return false;
    Json::Value root;
    std::string error;
    if (!Parse(text, &root, &error)) return false;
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
