#pragma once

#include <json/value.h>

#include <string>

namespace engine {

/// How `parseJsonText` reads.
struct JsonTextOptions {
    /// `//` and `/* */` comments are allowed (and dropped).
    bool allowComments = true;
    /// A key given twice in one object is an error.
    bool rejectDupKeys = false;
    /// jsoncpp's older `Json::Reader`, which the game's records were always read with (it
    /// refuses trailing commas that the newer reader accepts); otherwise `Json::CharReader`.
    bool olderReader = false;
};

/// The deepest nesting of arrays and objects jsoncpp reads (its readers throw beyond it).
constexpr int kJsonNestingLimit = 1000;

/// Parses JSON text from outside the program (a file, a stored record, a server's answer).
/// Never throws: text nested deeper than `kJsonNestingLimit`, like any syntax error, gives false
/// with `*error` saying why (the first problem only, one line) and `*root` null.
bool parseJsonText(const std::string& text, Json::Value* root, std::string* error,
                   const JsonTextOptions& options = {});

}  // namespace engine
