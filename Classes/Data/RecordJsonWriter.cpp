#include "Data/RecordJsonWriter.h"

#include <json/value.h>
#include <json/writer.h>

#include <cmath>
#include <cstdio>
#include <vector>

// Json::StyledWriter is deprecated in this jsoncpp, but its text is what the records are written
// in, and it quotes strings exactly as the records were stored. The deprecation warning is
// silenced here, around its use only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The styled writer's indentation per level and the width an array on one line stays under.
const std::string kIndent = "   ";
constexpr size_t kRightMargin = 74;

// A string exactly as the styled writer quotes it (embedded NULs and all).
std::string QuotedString(const Json::Value& string) {
    std::string text = Json::StyledWriter().write(string);
    text.pop_back();  // its final newline
    return text;
}

// The text of a value that takes no lines of its own: a scalar or an empty container.
std::string ScalarText(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return "null";
        case Json::intValue:
            return Json::valueToString(value.asLargestInt());
        case Json::uintValue:
            return Json::valueToString(value.asLargestUInt());
        case Json::realValue:
            return RecordJsonWriter::RealText(value.asDouble());
        case Json::stringValue:
            return QuotedString(value);
        case Json::booleanValue:
            return value.asBool() ? "true" : "false";
        case Json::arrayValue:
            return "[]";
        case Json::objectValue:
            return "{}";
    }
    return "null";
}

bool IsContainerWithItems(const Json::Value& value) {
    return (value.isArray() || value.isObject()) && !value.empty();
}

// The items of `array` when it goes on one line: all of them plain values, and the line
// "[ a, b ]" shorter than the margin. Empty when it takes several lines.
std::vector<std::string> OneLineItems(const Json::Value& array) {
    const Json::ArrayIndex size = array.size();
    if (size * 3 >= kRightMargin) return {};
    std::vector<std::string> items;
    size_t length = 4 + (size - 1) * 2;  // "[ ", ", " between items, " ]"
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        if (IsContainerWithItems(array[i])) return {};
        items.push_back(ScalarText(array[i]));
        length += items.back().size();
    }
    if (length >= kRightMargin) return {};
    return items;
}

// Appends `value`, whose first line continues the text so far and whose further lines are
// indented by `indent`.
void Append(const Json::Value& value, const std::string& indent, std::string& text) {
    if (!IsContainerWithItems(value)) {
        text += ScalarText(value);
        return;
    }
    const std::string inner = indent + kIndent;
    if (value.isObject()) {
        text += '{';
        const Json::Value::Members names = value.getMemberNames();
        for (size_t i = 0; i < names.size(); ++i) {
            text += '\n' + inner + Json::valueToQuotedString(names[i].c_str()) + " : ";
            Append(value[names[i]], inner, text);
            if (i + 1 < names.size()) text += ',';
        }
        text += '\n' + indent + '}';
        return;
    }
    const std::vector<std::string> items = OneLineItems(value);
    if (!items.empty()) {
        text += "[ ";
        for (size_t i = 0; i < items.size(); ++i)
            text += (i > 0 ? ", " : "") + items[i];
        text += " ]";
        return;
    }
    text += '[';
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        text += '\n' + inner;
        Append(value[i], inner, text);
        if (i + 1 < value.size()) text += ',';
    }
    text += '\n' + indent + ']';
}

}  // namespace

std::string RecordJsonWriter::Write(const Json::Value& root) {
    std::string text;
    Append(root, std::string(), text);
    text += '\n';
    return text;
}

std::string RecordJsonWriter::WriteInLibraryNotation(const Json::Value& root) {
    return Json::StyledWriter().write(root);
}

std::string RecordJsonWriter::RealText(double value) {
    if (!std::isfinite(value)) return Json::valueToString(value);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%#.16g", value);
    std::string text = buffer;
    for (char& c : text) {
        if (c == ',') c = '.';  // a locale's decimal comma
    }
    // With sixteen digits before the point the older writers left the point last
    // ("2500000000000000."), which is not JSON; the zero after it makes it a real again.
    if (text.back() == '.') return text + '0';
    if (text.back() != '0') return text;
    const size_t lastNonZero = text.find_last_not_of('0');
    for (size_t i = lastNonZero; i != std::string::npos; --i) {
        if (text[i] == '.') {
            text.resize(lastNonZero + 2);
            break;
        }
        if (text[i] < '0' || text[i] > '9') break;  // a sign or an exponent: kept whole
    }
    return text;
}

#pragma GCC diagnostic pop
