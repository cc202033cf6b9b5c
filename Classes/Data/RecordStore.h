#pragma once

#include <string>

class IJsonSerializable;

/// The way every record except the save file persists: its styled JSON text as a string under a
/// fixed key of the settings store (`engine::UserDefault`), which is flushed at once.
class RecordStore {
public:
    /// Serializes `record`, stores the text under `key` and flushes the store.
    static void Save(IJsonSerializable* record, const std::string& key);
    /// Reads the text under `key` into `record`. False, with the record unchanged, when the key
    /// is absent or its text does not parse.
    static bool Read(IJsonSerializable* record, const std::string& key);
    /// The text stored under `key`; the empty string when absent.
    static std::string GetText(const std::string& key);
};
