/*
 * Turns the lines of a text font file into page, glyph and kerning tables, and shares loaded fonts
 * by full path. A load resolves the path, tries the cache, then hands the text to parse, which
 * splits each line with readRecord and acts on its tag; lines with other tags are ignored. Glyph
 * and kerning queries are then plain lookups in the finished tables.
 */
#include "engine/resources/BitmapFont.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// More pages than any font needs; a guard against a hostile `page id`.
constexpr int kMaxPages = 64;  // pages

// Never destroyed at exit: its textures' destructors call the texture destroy listeners, whose
// registry may already be gone by then. `purgeCache()` empties it in order.
std::map<std::string, RefPtr<BitmapFont>>& cache() {
    static auto* fonts = new std::map<std::string, RefPtr<BitmapFont>>;
    return *fonts;
}

// The tag of a record line and its key=value fields; values may be quoted and hold spaces.
struct Record {
    std::string tag;
    std::map<std::string, std::string> fields;

    // Gives the fallback when the key is absent or its value does not start with a number. Parsing
    // stops at the first character that does not fit, so "12px" gives 12.
    long number(const char* key, long fallback = 0) const {
        auto it = fields.find(key);
        if (it == fields.end()) return fallback;
        char* end = nullptr;
        long v = std::strtol(it->second.c_str(), &end, 10);
        return end == it->second.c_str() ? fallback : v;
    }
    std::string text(const char* key) const {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    }
};

// Scans the line once. `page id=0 file="a b.png"` gives the tag "page" and the fields id -> "0"
// and file -> "a b.png". Quotes have no escapes, and an unclosed one runs to the end of the line.
// A key without '=' gets an empty value; a repeated key keeps its last value.
Record readRecord(const std::string& line) {
    Record r;
    size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skipSpace();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        r.tag += line[i++];
    while (true) {
        skipSpace();
        if (i >= n) break;
        std::string key;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t')
            key += line[i++];
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"')
                    value += line[i++];
                if (i < n) ++i;
            } else {
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    value += line[i++];
            }
        }
        // A stray "=5" leaves the key empty and is dropped; its characters are already consumed,
        // so the loop still moves on.
        if (!key.empty()) r.fields[key] = value;
    }
    return r;
}

// Keeps the final slash so that a page's file name can be appended directly: "fonts/a.fnt" gives
// "fonts/", and "a.fnt" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

BitmapFont* BitmapFont::load(const std::string& fntFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    auto it = cache().find(path);
    if (it != cache().end()) return it->second.get();
    std::string text;
    if (!FileUtils::getInstance()->getContents(path, &text)) {
        log("BitmapFont: cannot read the font %s", fntFile.c_str());
        return nullptr;
    }
    BitmapFont* font = parse(text, folderOf(path), fntFile);
    // Only successes are stored, so a failed font is read again at the next call. The map's
    // reference keeps the font alive after the autorelease done in parse.
    if (font) cache()[path] = font;
    return font;
}

BitmapFont* BitmapFont::parse(const std::string& text, const std::string& folder,
                              const std::string& source) {
    // Not autoreleased until the text is accepted, which lets the failure path below delete it
    // directly.
    auto* font = new BitmapFont;
    bool sawCommon = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Record r = readRecord(line);
        if (r.tag == "common") {
            sawCommon = true;
            font->lineHeight_ = static_cast<float>(r.number("lineHeight"));
            font->base_ = static_cast<float>(r.number("base"));
        } else if (r.tag == "page") {
            long id = r.number("id", -1);
            if (id < 0 || id >= kMaxPages) {
                log("BitmapFont: bad page id in %s", source.c_str());
                continue;
            }
            // Pages may come in any order: id 2 first makes three entries, with 0 and 1 null until
            // their own lines are read.
            if (font->pages_.size() <= static_cast<size_t>(id)) font->pages_.resize(id + 1);
            const std::string file = r.text("file");
            Texture2D* page =
                file.empty()
                    ? nullptr
                    : TextureCache::getInstance()->addImage(file[0] == '/' ? file : folder + file);
            if (!page)
                log("BitmapFont: page %ld (%s) of %s is missing", id, file.c_str(), source.c_str());
            // Stored even when null, so that the other pages keep the indexes that glyphs refer
            // to.
            font->pages_[id] = page;
        } else if (r.tag == "char") {
            long id = r.number("id", -1);
            if (id < 0) continue;
            Glyph g;
            g.rect =
                Rect(static_cast<float>(r.number("x")), static_cast<float>(r.number("y")),
                     static_cast<float>(r.number("width")), static_cast<float>(r.number("height")));
            g.xOffset = static_cast<float>(r.number("xoffset"));
            g.yOffset = static_cast<float>(r.number("yoffset"));
            g.xAdvance = static_cast<float>(r.number("xadvance"));
            g.page = static_cast<int>(r.number("page"));
            font->glyphs_[static_cast<uint32_t>(id)] = g;
        } else if (r.tag == "kerning") {
            long first = r.number("first", -1), second = r.number("second", -1);
            if (first < 0 || second < 0) continue;
            // The first code point fills the high half and the second the low half, so order
            // matters: (1, 2) gives 0x100000002 and (2, 1) gives 0x200000001. The lookup in
            // kerning() must pack its key the same way.
            uint64_t key = (static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second);
            font->kernings_[key] = static_cast<float>(r.number("amount"));
        }
    }
    if (!sawCommon || font->glyphs_.empty()) {
        log("BitmapFont: %s is not an AngelCode text font", source.c_str());
        delete font;
        return nullptr;
    }
    font->autorelease();
    return font;
}

void BitmapFont::purgeCache() {
    // Drops the cache's references only: a font retained elsewhere lives on, but the next load of
    // its path parses a new one.
    cache().clear();
}

const BitmapFont::Glyph* BitmapFont::glyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings_.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace engine
