/*
 * Parses JSON text with one of two jsoncpp readers and turns both ways they fail, a false return
 * with messages or a thrown exception, into one result. The chosen helper fills the root or an
 * error text; on failure the entry point then clears the root and trims the text to its first
 * problem.
 */
#include "engine/base/JsonText.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace engine {

namespace {

std::string firstLine(std::string text) {
    // jsoncpp's messages start with "* Line 1, Column 2\n  Syntax error: ..."
    while (!text.empty() && (text.front() == '*' || text.front() == ' '))
        text.erase(0, 1);
    for (char& c : text)
        if (c == '\n') c = ' ';
    // Each pass drops one space of a pair, so the three spaces left by a newline and its indent
    // take two passes.
    while (text.find("  ") != std::string::npos)
        text.erase(text.find("  "), 1);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Json::Reader is deprecated in this jsoncpp; it stays for the records written against it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool parseWithOlderReader(const std::string& text, bool comments, Json::Value* root,
                          std::string* error) {
    Json::Features features = Json::Features::all();
    features.allowComments_ = comments;
    Json::Reader reader(features);
    if (reader.parse(text, *root, comments)) return true;
    *error = reader.getFormattedErrorMessages();
    return false;
}

#pragma GCC diagnostic pop

bool parseWithCharReader(const std::string& text, const JsonTextOptions& options, Json::Value* root,
                         std::string* error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = options.allowComments;
    builder["rejectDupKeys"] = options.rejectDupKeys;
    builder["stackLimit"] = kJsonNestingLimit;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), root, error);
}

}  // namespace

bool parseJsonText(const std::string& text, Json::Value* root, std::string* error,
                   const JsonTextOptions& options) {
    std::string why;
    bool ok = false;
    try {
        ok = options.olderReader ? parseWithOlderReader(text, options.allowComments, root, &why)
                                 : parseWithCharReader(text, options, root, &why);
    } catch (const std::exception& e) {
        // jsoncpp's readers throw at their nesting limit instead of failing.
        why = std::string("nested deeper than ") + std::to_string(kJsonNestingLimit) + " levels (" +
              e.what() + ")";
    }
    // A failed reader may leave a partly filled value, hence the reset; `error` may be null but
    // `root` may not. The cut at "\n*" must come before `firstLine`, which turns the newlines that
    // separate the messages into spaces.
    if (!ok) {
        *root = Json::Value();
        if (error) *error = firstLine(why.substr(0, why.find("\n*")));
    }
    return ok;
}

}  // namespace engine
