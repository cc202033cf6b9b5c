#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Data/JsonField.h"
#include "Data/JsonSerializer.h"
#include "Platform/WebService.h"
#include "engine/base/Log.h"

/// Reads a list answer of the server ({"maxPages": N, "<listKey>": [records]}) into `list`:
/// when `body` is a JSON object, `*maxPages` takes "maxPages" (default 0) and each element of
/// the array, in order, is written back as styled text, read into a new record by
/// JsonSerializer and appended. At most `pageSize` elements are taken (the page asked for; a
/// longer list is logged and cut there). False, with nothing changed, when the body is not a
/// JSON object.
template <class Record>
bool ReadListAnswer(const std::string& body, const char* listKey, std::size_t pageSize,
                    std::vector<std::unique_ptr<Record>>* list, int* maxPages) {
    Json::Value root;
    if (!WebService::ParseJsonObject(body, &root)) return false;
    *maxPages = JsonField::GetInt(root, "maxPages", 0);
    const Json::Value& elements = JsonField::Member(root, listKey);
    if (!elements.isArray()) {
        if (!elements.isNull())
            engine::log("WebService: \"%s\" of a list answer is not an array; no entries", listKey);
        return true;
    }
    if (elements.size() > pageSize)
        engine::log("WebService: a list answer holds %u \"%s\" for a page of %zu; the rest dropped",
                    elements.size(), listKey, pageSize);
    for (Json::ArrayIndex i = 0; i < elements.size() && i < pageSize; ++i) {
        auto record = std::make_unique<Record>();
        JsonSerializer::Deserialize(record.get(), elements[i].toStyledString());
        list->push_back(std::move(record));
    }
    return true;
}
