/*
 * Converts XML property lists to JSON values and reads geometry out of their strings. `readFile`
 * loads the text and hands it to `parse`, which finds the root element and lets `convert` walk the
 * tree recursively. The geometry helpers work apart from that: they collect the numbers in a text
 * and accept it by their count alone.
 */
#include "engine/resources/PropertyList.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {

// Deeper nesting than any sheet or particle file has; a guard against hostile files.
constexpr int kMaxDepth = 64;  // levels

// Each nested element adds one to `depth`, starting from 0 at the root, so an element at depth 65
// fails the whole conversion. On failure `*out` may be partly filled, which is why `parse` resets
// it.
bool convert(const pugi::xml_node& node, Json::Value* out, int depth) {
    if (depth > kMaxDepth) return false;
    const char* kind = node.name();
    if (std::strcmp(kind, "dict") == 0) {
        *out = Json::Value(Json::objectValue);
        for (pugi::xml_node key = node.child("key"); key; key = key.next_sibling("key")) {
            // A key's value is the next sibling element. Two keys in a row therefore fail the
            // conversion, since the second is taken as a value and "key" is refused there.
            pugi::xml_node value = key.next_sibling();
            while (value && value.type() != pugi::node_element)
                value = value.next_sibling();
            // A last key with no value ends the dict without an error, keeping the pairs read so
            // far.
            if (!value) break;
            // A repeated key reuses the same member, so the later value wins.
            if (!convert(value, &(*out)[key.text().get()], depth + 1)) return false;
        }
        return true;
    }
    if (std::strcmp(kind, "array") == 0) {
        *out = Json::Value(Json::arrayValue);
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            // Text between the elements is not an item.
            if (item.type() != pugi::node_element) continue;
            Json::Value v;
            if (!convert(item, &v, depth + 1)) return false;
            out->append(v);
        }
        return true;
    }
    if (std::strcmp(kind, "integer") == 0) {
        *out = Json::Value(static_cast<Json::Int64>(node.text().as_llong()));
    } else if (std::strcmp(kind, "real") == 0) {
        *out = Json::Value(node.text().as_double());
    } else if (std::strcmp(kind, "true") == 0) {
        *out = Json::Value(true);
    } else if (std::strcmp(kind, "false") == 0) {
        *out = Json::Value(false);
    } else if (std::strcmp(kind, "key") == 0) {
        return false;  // a key outside a dict
    } else {
        *out = Json::Value(node.text().get());  // string, date, data
    }
    return true;
}

// Every number in `text`, in order; braces, commas and spaces separate them.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        // `*p` is not the terminator here, which matters because `strchr` would also match that.
        if (std::strchr("+-.0123456789", *p)) {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot starts no number; stepping over it keeps the loop moving.
            // "{{2,3},{10,-4}}" gives 2, 3, 10, -4.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

}  // namespace

bool PropertyList::parse(const std::string& xml, const std::string& source, Json::Value* out) {
    *out = Json::Value();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        log("PropertyList: %s is not XML (%s at byte %td)", source.c_str(), result.description(),
            result.offset);
        return false;
    }
    pugi::xml_node top = doc.child("plist");
    // Without a `plist` wrapper, the document's first element is taken as the root.
    pugi::xml_node root = top ? top.first_child() : doc.first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    if (!root || !convert(root, out, 0)) {
        log("PropertyList: %s is not a property list", source.c_str());
        *out = Json::Value();
        return false;
    }
    return true;
}

bool PropertyList::readFile(const std::string& name, Json::Value* out) {
    std::string xml;
    if (!FileUtils::getInstance()->getContents(name, &xml)) {
        *out = Json::Value();
        return false;
    }
    return parse(xml, name, out);
}

bool PropertyList::parseRect(const std::string& text, Rect* out) {
    std::vector<float> n = numbersIn(text);
    // Braces are not checked, so "1,2,3,4" passes too; with another count `*out` is left
    // untouched.
    if (n.size() != 4) return false;
    *out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool PropertyList::parsePoint(const std::string& text, Vec2* out) {
    std::vector<float> n = numbersIn(text);
    if (n.size() != 2) return false;
    *out = Vec2(n[0], n[1]);
    return true;
}

bool PropertyList::parseSize(const std::string& text, Size* out) {
    Vec2 p;
    // Signs are not checked here; `{-1,5}` is accepted, and a caller that needs positive sizes
    // must test for them.
    if (!parsePoint(text, &p)) return false;
    *out = Size(p.x, p.y);
    return true;
}

}  // namespace engine
