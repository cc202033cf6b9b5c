#pragma once

#include <json/value.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class LayoutReader;

/// The properties of one node of a layout file, as a node loader reads them. Each getter marks its
/// key as used; the reader logs the keys nobody used. A value of the wrong shape is logged (file,
/// node, key, problem) and the getter returns false, so the node keeps its default.
///
/// Points and sizes are `[x, y]` arrays whose entries are numbers (design points) or strings
/// ending in "%" (percent of the parent's content size along that axis).
class LayoutNodeProperties {
public:
    /// `object` must outlive this view. `path` names the node in log lines; `parentSize` is what
    /// percentages refer to.
    LayoutNodeProperties(const Json::Value& object, LayoutReader* reader, const std::string& file,
                         const std::string& path, const Size& parentSize);

    /// True when the node has `key` (does not mark it used).
    bool has(const char* key) const;
    /// The raw value of `key` (marked used), or null when absent.
    const Json::Value* take(const char* key);

    bool getString(const char* key, std::string* out);
    bool getFloat(const char* key, float* out);
    bool getInt(const char* key, int* out);
    bool getBool(const char* key, bool* out);
    /// `[x, y]` with percentages of the parent size.
    bool getPoint(const char* key, Vec2* out);
    /// `[width, height]` with percentages of the parent size.
    bool getSize(const char* key, Size* out);
    /// `[x, y]` of plain numbers (anchor points, midpoints).
    bool getVec2(const char* key, Vec2* out);
    /// `[r, g, b]`, each 0..255.
    bool getColor3(const char* key, Color3B* out);
    /// `n` plain numbers.
    bool getNumbers(const char* key, size_t n, std::vector<float>* out);

    /// Logs a problem with `key` of this node.
    void warn(const char* key, const std::string& problem) const;

    /// The keys no getter used, in the file's key order (sorted).
    std::vector<std::string> unusedKeys() const;
    /// Marks `key` used (for keys the reader itself handles).
    void markUsed(const char* key) { used_.insert(key); }

    const Size& getParentSize() const { return parentSize_; }
    /// The reader running this read (for selector resolution).
    LayoutReader* getReader() const { return reader_; }
    const std::string& getFile() const { return file_; }
    const std::string& getPath() const { return path_; }

    // ---- value parsers shared with timelines ---------------------------------------------------
    /// A number or "<number>%" of `whole`.
    static bool parseLength(const Json::Value& v, float whole, float* out);
    static bool parsePoint(const Json::Value& v, const Size& parent, Vec2* out);
    static bool parseSize(const Json::Value& v, const Size& parent, Size* out);
    static bool parseVec2(const Json::Value& v, Vec2* out);
    static bool parseColor3(const Json::Value& v, Color3B* out);
    /// A number, or `[sx, sy]`.
    static bool parseScale(const Json::Value& v, Vec2* out);

private:
    const Json::Value& object_;
    LayoutReader* reader_;
    std::string file_;
    std::string path_;
    Size parentSize_;
    std::set<std::string> used_;
};

}  // namespace engine
