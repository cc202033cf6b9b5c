#include "Data/JsonSerializer.h"

#include <json/reader.h>
#include <json/writer.h>

#include <exception>

#include "Data/IJsonSerializable.h"
#include "engine/base/Log.h"

// Json::StyledWriter and Json::Reader are deprecated in this jsoncpp, but they are the ones whose
// output and comment handling the stored records were written with: the save file's digest covers
// the styled writer's exact bytes. The deprecation warning is silenced here, around their use only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool JsonSerializer::Serialize(IJsonSerializable* object, std::string& out) {
    if (object == nullptr) return false;
    Json::Value root;
    object->Serialize(root);
    Json::StyledWriter writer;
    out = writer.write(root);
    return true;
}

bool JsonSerializer::Deserialize(IJsonSerializable* object, const std::string& text) {
    if (object == nullptr) return false;
    Json::Reader reader;
    Json::Value root;
    if (!reader.parse(text, root, true)) return false;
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
