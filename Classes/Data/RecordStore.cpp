/*
 * Moves records between their JSON text and the settings store: Save serializes and then writes,
 * while Read fetches the text through GetText and parses it into the record.
 */
#include "Data/RecordStore.h"

#include "Data/JsonSerializer.h"
#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

void RecordStore::Save(IJsonSerializable* record, const std::string& key) {
    std::string text;
    // Leaving here keeps the text already stored, since nothing has been written yet.
    if (!JsonSerializer::Serialize(record, text)) return;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(key, text);
    store->flush();
}

bool RecordStore::Read(IJsonSerializable* record, const std::string& key) {
    std::string text = GetText(key);
    // GetText gives the same empty string for an absent key, so a first start ends here without a
    // log line.
    if (text.empty()) return false;
    if (JsonSerializer::Deserialize(record, text)) return true;
    engine::log("RecordStore: the record under \"%s\" does not parse; it keeps its values",
                key.c_str());
    return false;
}

std::string RecordStore::GetText(const std::string& key) {
    return engine::UserDefault::getInstance()->getStringForKey(key, "");
}
