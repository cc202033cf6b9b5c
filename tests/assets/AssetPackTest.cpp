// Checks the generated asset pack under TOVARO_ASSET_ROOT: every frame name the game asks for
// (frame_names.txt) is defined by a sprite sheet, every frame name in the game's code is in that
// list and in the pack, every sheet's texture exists and holds all of its frames, every file the
// game opens by path (asset_files.txt) exists, the bitmap fonts cover the signs the game prints,
// the particle systems finish, the sounds are plain MP3 streams, every frame and file the
// layouts name is in the pack, and the system face has every character the game shows.
#include <gtest/gtest.h>

#include <json/json.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/CodeFrameNames.h"
#include "engine/resources/FontFace.h"
#include "engine/resources/FontTable.h"
#include "engine/resources/Utf8.h"

namespace fs = std::filesystem;

namespace {

/// Characters every bitmap font must have: digits and the signs of scores, times, combos, ranks.
const std::string kRequiredGlyphs = "0123456789,+-CX :./%()";

// All fields start at zero, so a frame whose text gives no numbers keeps a width and height of 0
// and also fails the bounds check in EverySheetHasItsTextureAndItsFramesLieInside.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct Frame {
    std::string sheet;  ///< the sheet's path relative to the asset root
    Rect rect;          ///< pixels in the texture, top-left origin
    bool rotated = false;
};

// One parsed sheet. The frames stay in file order with any repeated name kept, unlike the
// fixture's map, which holds one entry per name.
struct Sheet {
    std::string path;   ///< relative to the asset root
    fs::path texture;   ///< absolute path of the texture file
    int metaWidth = 0;  ///< texture size the sheet states, pixels
    int metaHeight = 0;
    std::vector<std::pair<std::string, Frame>> frames;
};

// An unset variable becomes an empty path, because building a path from a null pointer is
// undefined. The fixture's SetUp turns the empty path into a failure.
fs::path assetRoot() {
    const char* root = std::getenv("TOVARO_ASSET_ROOT");
    return root ? fs::path(root) : fs::path();
}

// Blank lines and lines starting with # are skipped. A list that cannot be opened comes back empty
// instead of failing here, so the tests that loop over a list first assert a minimum size;
// otherwise they would pass without checking anything.
std::vector<std::string> readList(const std::string& file) {
    std::ifstream in(fs::path(TOVARO_ASSET_LISTS_DIR) / file);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the line feed. In a list saved with CRLF endings each name would
        // keep its carriage return and match no frame or file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        names.push_back(line);
    }
    return names;
}

/// Width and height from a PNG's header, or nothing when the file is not a PNG.
std::optional<std::pair<int, int>> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at offset 16 and height at offset 20. A missing or shorter file fails the read and
    // gives nothing, so callers need no separate existence check.
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head)) return std::nullopt;
    // PNG stores integers with the high byte first, whatever the machine's own order: the bytes 00
    // 00 04 00 give 4 << 8 = 1024.
    auto be32 = [&](int at) {
        return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
    };
    return std::make_pair(be32(16), be32(20));
}

/// The value node that follows <key>name</key> in a property-list dict.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // A property list writes each entry as a key element followed by its value element. Only keys
    // directly in this dict are compared, not those of nested dicts. The pugixml default parse
    // drops whitespace-only text and comments, so the next sibling is the value. An absent key
    // gives a null node, whose text reads as empty or as the caller's default.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string(key.text().as_string()) == name) return key.next_sibling();
    }
    return {};
}

// For example, {{2,3},{40,50}} gives x 2, y 3, w 40, h 50. The result is true only when all four
// numbers were read; on failure the fields read before the mismatch are already changed.
bool parseRect(const std::string& text, Rect& r) {
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

bool parsePair(const std::string& text, int& a, int& b) {
    return std::sscanf(text.c_str(), "{%d,%d}", &a, &b) == 2;
}

// The extension includes its dot and is compared with case. A missing folder gives an empty list
// where the iterator would throw. Sorting matters because directory order is unspecified: it keeps
// the order of failures, and of sheets that share a frame name, the same on every run.
std::vector<fs::path> filesUnder(const fs::path& root, const std::string& extension) {
    std::vector<fs::path> found;
    if (!fs::is_directory(root)) return found;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file() && e.path().extension() == extension) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

/// Every sprite sheet under the root (plists with "frames" and "metadata"); particle plists and
/// anything else are skipped.
std::vector<Sheet> loadSheets(const fs::path& root) {
    std::vector<Sheet> sheets;
    for (const fs::path& file : filesUnder(root, ".plist")) {
        pugi::xml_document doc;
        if (!doc.load_file(file.c_str())) {
            // A non-fatal failure: the bad file is reported and the remaining sheets still load,
            // so one broken plist does not hide what the others contain.
            ADD_FAILURE() << "unreadable property list " << file;
            continue;
        }
        pugi::xml_node top = doc.child("plist").child("dict");
        pugi::xml_node frames = dictValue(top, "frames");
        pugi::xml_node meta = dictValue(top, "metadata");
        if (!frames || !meta) continue;
        Sheet sheet;
        sheet.path = fs::relative(file, root).generic_string();
        // The texture name is resolved beside the plist itself, not against the asset root.
        sheet.texture = file.parent_path() / dictValue(meta, "textureFileName").text().as_string();
        // The result needs no check here. If the size text does not parse in full, metaHeight
        // stays 0 and the comparison with the real PNG header reports it.
        parsePair(dictValue(meta, "size").text().as_string(), sheet.metaWidth, sheet.metaHeight);
        for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
            pugi::xml_node d = key.next_sibling("dict");
            Frame f;
            f.sheet = sheet.path;
            EXPECT_TRUE(parseRect(dictValue(d, "frame").text().as_string(), f.rect))
                << key.text().as_string() << " in " << sheet.path;
            // Property lists write booleans as empty elements, <true/> or <false/>, so the value
            // is the element's name and not its text. A frame without the key counts as not
            // rotated.
            f.rotated = std::string(dictValue(d, "rotated").name()) == "true";
            // A frame is recorded even when its rectangle did not parse, so the name lookups in
            // other tests do not report it as undefined as well.
            sheet.frames.emplace_back(key.text().as_string(), f);
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Fixture that parses the pack once and shares it between its tests. The static members are filled
// before the first test and only read afterwards, so the tests do not depend on their order.
class AssetPack : public ::testing::Test {
protected:
    // Runs once for the whole suite and before SetUp has checked the root. That works with an
    // empty or wrong path because filesUnder then returns no files, leaving sheets_ and frames_
    // empty.
    static void SetUpTestSuite() {
        root_ = assetRoot();
        sheets_ = loadSheets(root_);
        for (const Sheet& s : sheets_) {
            // When two sheets define the same name, the later one in path order stays in the map.
            // The tests that use the map ask only whether a name exists.
            for (const auto& [name, frame] : s.frames)
                frames_[name] = frame;
        }
    }

    // A fatal failure here makes GoogleTest skip the test body, so a wrong root is reported as
    // such and not as hundreds of missing frames.
    void SetUp() override {
        ASSERT_FALSE(root_.empty()) << "TOVARO_ASSET_ROOT is not set";
        ASSERT_TRUE(fs::is_directory(root_)) << root_ << " is not a folder";
    }

    static fs::path root_;
    static std::vector<Sheet> sheets_;
    static std::map<std::string, Frame> frames_;
};

fs::path AssetPack::root_;
std::vector<Sheet> AssetPack::sheets_;
std::map<std::string, Frame> AssetPack::frames_;

TEST_F(AssetPack, EveryFrameNameTheGameAsksForResolves) {
    const std::vector<std::string> names = readList("frame_names.txt");
    ASSERT_GT(names.size(), 500u) << "frame_names.txt not found or cut short";
    for (const std::string& name : names) {
        EXPECT_TRUE(frames_.count(name)) << "no sprite sheet defines the frame " << name;
    }
}

// A plain TEST without the fixture, so it runs without an asset pack. It pins down the scanner
// that the tests over the game's code rely on.
TEST(CodeFrameNames, LiteralsAreFoundOutsideCommentsAndCharacterLiterals) {
    const std::string source =
        "// \"a.png\" in a comment\n"
        "const char* k = \"b.png\"; /* \"c.png\"\n \"d.png\" */ char q = '\"';\n"
        "auto s = \"say \\\"e.png\\\"\"; auto r = R\"x(f.png)\")x\"; int n = 1'000;\n"
        "const char* g = \"g.png\";\n";
    std::vector<std::pair<std::string, int>> found;
    for (const asset_test::SourceLiteral& l : asset_test::StringLiterals(source, "x.cpp"))
        found.emplace_back(l.text, l.line);
    const std::vector<std::pair<std::string, int>> expected = {
        {"b.png", 2}, {"say \\\"e.png\\\"", 4}, {"f.png)\"", 4}, {"g.png", 5}};
    EXPECT_EQ(found, expected);
}

// Works in both directions: each .png literal in the code must be known to the lists or the format
// table, and each format in the table must still occur in the code. The names a format makes are
// then checked like names written out in full.
TEST_F(AssetPack, EveryFrameNameInTheGamesCodeIsListedAndInThePack) {
    const std::vector<asset_test::SourceLiteral> literals =
        asset_test::PngLiteralsUnder(fs::path(TOVARO_SOURCE_DIR) / "Classes");
    // Without this minimum, a wrong source folder would yield no literals and the loop below would
    // check nothing.
    ASSERT_GT(literals.size(), 80u) << "the game's sources were not found";
    const std::vector<std::string> listedNames = readList("frame_names.txt");
    const std::set<std::string> listed(listedNames.begin(), listedNames.end());
    const std::vector<std::string> listedFiles = readList("asset_files.txt");
    const std::set<std::string> files(listedFiles.begin(), listedFiles.end());
    const std::vector<asset_test::FrameFormat> formats = asset_test::FrameFormats();

    auto checkFrame = [&](const std::string& name, const std::string& where) {
        EXPECT_TRUE(frames_.count(name)) << where << ": no sprite sheet defines the frame " << name;
        EXPECT_TRUE(listed.count(name)) << where << ": " << name << " is not in frame_names.txt";
    };
    std::set<std::string> formatsInCode;
    for (const asset_test::SourceLiteral& l : literals) {
        const std::string where = l.file + ":" + std::to_string(l.line);
        // The percent test has to come before the slash test: Data/Help/help_%02d%02d.png contains
        // both, and as a pattern it belongs to the format table, not to the file list.
        if (l.text.find('%') != std::string::npos) {
            formatsInCode.insert(l.text);
            // Patterns are compared as exact source text, so %s%02d.png and %s%%02d.png are two
            // separate entries and changing a field width in the code calls for a changed entry.
            const bool known = std::any_of(formats.begin(), formats.end(),
                                           [&](const auto& f) { return f.format == l.text; });
            EXPECT_TRUE(known) << where << ": the pattern \"" << l.text
                               << "\" makes frame names this test does not know: add it with "
                                  "its names to FrameFormats() (CodeFrameNames.cpp)";
        } else if (l.text.find('/') != std::string::npos) {
            // A slash marks a path the game opens directly. It is looked up in asset_files.txt,
            // whose entries EveryFileTheGameOpensByPathExists then checks on disk.
            EXPECT_TRUE(files.count(l.text))
                << where << ": " << l.text << " is not in asset_files.txt";
        } else if (l.text != ".png") {  // the bare suffix that frame patterns are built with
            checkFrame(l.text, where);
        }
    }
    // The reverse check: an entry whose pattern has left the code fails, so the table cannot go on
    // demanding frames for it.
    for (const asset_test::FrameFormat& f : formats) {
        EXPECT_TRUE(formatsInCode.count(f.format))
            << "FrameFormats() has \"" << f.format << "\", which the game's code no longer uses";
        EXPECT_FALSE(f.names.empty()) << "\"" << f.format << "\" makes no names";
        for (const std::string& name : f.names) {
            if (f.format.find('/') == std::string::npos)
                checkFrame(name, "\"" + f.format + "\"");
            else  // a pattern of files the game opens by path
                EXPECT_TRUE(files.count(name)) << name << " is not in asset_files.txt";
        }
    }
}

TEST_F(AssetPack, EverySheetHasItsTextureAndItsFramesLieInside) {
    // A loop over no sheets would pass, so an empty or incomplete pack has to fail on the count
    // first.
    ASSERT_GE(sheets_.size(), 23u);
    for (const Sheet& s : sheets_) {
        auto size = pngSize(s.texture);
        if (!size) {
            ADD_FAILURE() << s.path << ": texture " << s.texture << " is missing or not a PNG";
            continue;
        }
        EXPECT_EQ(s.metaWidth, size->first) << s.path << " states another texture width";
        EXPECT_EQ(s.metaHeight, size->second) << s.path << " states another texture height";
        EXPECT_FALSE(s.frames.empty()) << s.path << " has no frames";
        for (const auto& [name, f] : s.frames) {
            // a rotated frame occupies h x w pixels in the texture
            const int w = f.rotated ? f.rect.h : f.rect.w;
            const int h = f.rotated ? f.rect.w : f.rect.h;
            // Touching the far edge is allowed, zero sizes are not. In a 1024x1024 texture,
            // {{990,0},{100,30}} fits only when rotated: 990 + 30 = 1020, against 990 + 100 = 1090
            // unrotated.
            EXPECT_TRUE(f.rect.x >= 0 && f.rect.y >= 0 && w > 0 && h > 0 &&
                        f.rect.x + w <= size->first && f.rect.y + h <= size->second)
                << name << " in " << s.path << " lies outside its " << size->first << "x"
                << size->second << " texture";
        }
    }
}

TEST_F(AssetPack, EveryFileTheGameOpensByPathExists) {
    const std::vector<std::string> files = readList("asset_files.txt");
    ASSERT_GT(files.size(), 80u) << "asset_files.txt not found or cut short";
    for (const std::string& rel : files) {
        const fs::path p = root_ / rel;
        // The order of the two conditions matters: file_size throws for a missing file, and the
        // short circuit keeps it from being called.
        EXPECT_TRUE(fs::is_regular_file(p) && fs::file_size(p) > 0) << "missing asset " << rel;
        if (p.extension() == ".png") {
            EXPECT_TRUE(pngSize(p)) << rel << " is not a PNG";
        }
    }
}

// Every name a layout (ccb/.../*.ccbi) gives in `node`: frames (of nodes, buttons and the
// timelines' spriteFrame keyframes) and files, each with where it was met.
void layoutNames(const Json::Value& node, const std::string& where,
                 std::vector<std::pair<std::string, std::string>>* frames,
                 std::vector<std::pair<std::string, std::string>>* files) {
    // Two kinds of reference are kept apart because they are checked differently: frame names
    // against the loaded sheets, file names against the disk.
    static const char* const kFrameKeys[] = {"spriteFrame", "normalFrame", "selectedFrame",
                                             "disabledFrame", "backgroundFrame"};
    static const char* const kFileKeys[] = {"file",          "normalImage", "selectedImage",
                                            "disabledImage", "background",  "fntFile"};
    if (node.isArray()) {
        for (const Json::Value& child : node)
            layoutNames(child, where, frames, files);
        return;
    }
    // Strings, numbers and nulls end the recursion here. The lookups by key below require an
    // object.
    if (!node.isObject()) return;
    // On a const value, jsoncpp returns a null value for an absent key and inserts nothing, so
    // isString also covers keys the node does not have.
    for (const char* key : kFrameKeys)
        if (node[key].isString()) frames->emplace_back(node[key].asString(), where);
    for (const char* key : kFileKeys)
        if (node[key].isString()) files->emplace_back(node[key].asString(), where);
    // Keyframes hold the frame name under "value", which means a frame only when the timeline
    // animates spriteFrame; for that reason it is not in the key lists. The recursion below visits
    // the keyframes again without adding these names twice.
    if (node["property"] == "spriteFrame") {
        for (const Json::Value& key : node["keyframes"])
            if (key["value"].isString()) frames->emplace_back(key["value"].asString(), where);
    }
    for (const std::string& member : node.getMemberNames())
        layoutNames(node[member], where, frames, files);
}

TEST_F(AssetPack, EveryFrameAndFileALayoutNamesIsInThePack) {
    const std::vector<fs::path> layouts = filesUnder(root_ / "ccb", ".ccbi");
    ASSERT_GT(layouts.size(), 5u) << "no layouts under " << root_ / "ccb";
    for (const fs::path& layout : layouts) {
        const std::string where = fs::relative(layout, root_).generic_string();
        std::ifstream in(layout, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json::Value root;
        Json::CharReaderBuilder builder;
        // Layouts are parsed as JSON in which comments are accepted.
        builder["allowComments"] = true;
        std::string errors;
        std::istringstream stream(text.str());
        ASSERT_TRUE(Json::parseFromStream(builder, stream, &root, &errors))
            << where << ": " << errors;
        std::vector<std::pair<std::string, std::string>> frames, files;
        layoutNames(root, where, &frames, &files);
        // Failures are non-fatal, so one run lists every unresolved name of a layout together with
        // the layout it came from.
        for (const auto& [frame, in] : frames)
            EXPECT_TRUE(frames_.count(frame))
                << in << " names the frame " << frame << ", which no sheet defines";
        // File names in a layout are relative to the asset root, not to the layout's own folder.
        for (const auto& [file, in] : files)
            EXPECT_TRUE(fs::is_regular_file(root_ / file))
                << in << " names the missing file " << file;
    }
}

TEST_F(AssetPack, BitmapFontsHaveTheirPagesAndEverySignTheGamePrints) {
    const std::vector<fs::path> fonts = filesUnder(root_ / "Fonts", ".fnt");
    ASSERT_GE(fonts.size(), 7u);
    for (const fs::path& file : fonts) {
        std::ifstream in(file);
        std::map<int, std::string> pages;
        std::set<int> chars;
        int scaleW = 0, scaleH = 0;
        std::string line;
        // Each line of the text font format is a tag followed by key=value fields. The line: page
        // id=0 file="a.png" gives the tag page and the fields id and file, the latter still in its
        // quotes. Pieces without an equals sign are dropped.
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string tag;
            fields >> tag;
            std::map<std::string, std::string> kv;
            for (std::string field; fields >> field;) {
                const auto eq = field.find('=');
                if (eq != std::string::npos) kv[field.substr(0, eq)] = field.substr(eq + 1);
            }
            // The branches rely on the file's order, common first, then page, then char: a glyph
            // is checked against the scale and pages read so far, and ahead of the common line it
            // would be measured against 0.
            if (tag == "common") {
                // A missing field reads as an empty string, on which stoi throws, so a malformed
                // line ends the test as a failure.
                scaleW = std::stoi(kv["scaleW"]);
                scaleH = std::stoi(kv["scaleH"]);
            } else if (tag == "page") {
                std::string name = kv["file"];
                // Takes off the surrounding quotes: a quoted name of 7 characters keeps the 5 in
                // the middle.
                if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.size() - 2);
                pages[std::stoi(kv["id"])] = name;
            } else if (tag == "char") {
                const int id = std::stoi(kv["id"]);
                const int x = std::stoi(kv["x"]), y = std::stoi(kv["y"]);
                const int w = std::stoi(kv["width"]), h = std::stoi(kv["height"]);
                // Zero width and height are allowed, since a glyph such as the space may have
                // nothing to draw.
                EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= scaleW && y + h <= scaleH)
                    << file.filename() << ": glyph " << id << " lies outside its page";
                EXPECT_TRUE(pages.count(std::stoi(kv["page"]))) << file.filename();
                chars.insert(id);
            }
        }
        ASSERT_FALSE(pages.empty()) << file.filename() << " names no page";
        // Page files are looked up beside the .fnt file. The format states one scale for the whole
        // font, so each page must have exactly that size.
        for (const auto& [id, page] : pages) {
            auto size = pngSize(file.parent_path() / page);
            ASSERT_TRUE(size) << file.filename() << ": page " << page << " is missing";
            EXPECT_EQ(size->first, scaleW) << file.filename();
            EXPECT_EQ(size->second, scaleH) << file.filename();
        }
        // Glyph ids in the file are character codes, and the required signs are all ASCII, so each
        // byte of the string is one id.
        for (char c : kRequiredGlyphs) {
            EXPECT_TRUE(chars.count(static_cast<unsigned char>(c)))
                << file.filename() << " lacks the glyph '" << c << "'";
        }
    }
}

TEST_F(AssetPack, ParticleSystemsHaveTexturesAndFinish) {
    for (const char* name : {"Particles/blockpot03.plist", "Particles/bomb01.plist"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((root_ / name).c_str())) << name;
        pugi::xml_node top = doc.child("plist").child("dict");
        const fs::path texture =
            (root_ / name).parent_path() / dictValue(top, "textureFileName").text().as_string();
        EXPECT_TRUE(pngSize(texture)) << name << ": texture " << texture << " is missing";
        // the particle manager removes a system when it finishes: it must not emit for ever
        const double duration = dictValue(top, "duration").text().as_double(-1);
        // An absent duration reads as -1 and one that is not a number as 0, so both fail here just
        // like a system that never ends.
        EXPECT_GT(duration, 0.0) << name;
        EXPECT_GT(dictValue(top, "maxParticles").text().as_int(0), 0) << name;
        EXPECT_GT(dictValue(top, "particleLife").text().as_double(0), 0.0) << name;
    }
}

TEST_F(AssetPack, SoundsAreMp3StreamsWithoutTags) {
    const std::vector<fs::path> sounds = filesUnder(root_ / "Audio", ".mp3");
    ASSERT_GE(sounds.size(), 40u);
    for (const fs::path& file : sounds) {
        std::ifstream in(file, std::ios::binary);
        // Two bytes decide it: a frame sync is eleven set bits, all of the first byte and the top
        // three of the second. FF FB passes because FB & E0 is E0; an ID3 tag starts with the
        // letter I, 49 in hex, and fails.
        unsigned char head[2] = {};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(head), 2)) << file;
        // an MPEG audio frame sync, not an ID3 tag, comes first
        EXPECT_TRUE(head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) << file << " does not start "
                                                                 << "with an MP3 frame";
    }
}

// Walks a JSON tree depth first: an object's member goes to f before the members below it. The
// same f is passed down by reference, so whatever it collects builds up over the whole tree.
template <class F>
void EachMember(const Json::Value& value, F&& f) {
    if (value.isObject()) {
        for (const std::string& key : value.getMemberNames()) {
            f(key, value[key]);
            EachMember(value[key], f);
        }
    } else if (value.isArray()) {
        for (const Json::Value& element : value)
            EachMember(element, f);
    }
}

// Returns nothing on a parse error and leaves the report to the caller, which knows the file's
// name in the pack. A file that cannot be opened reads as empty text, which is not valid JSON, and
// gives the same result.
std::optional<Json::Value> ReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &root, &errors)) return std::nullopt;
    return root;
}

/// Every character beyond ASCII in `text`, added to `found` with where it came from.
void AddCharacters(const std::string& text, const std::string& where,
                   std::map<uint32_t, std::string>* found) {
    // Only the first place a character is met is kept, so a missing glyph is reported once however
    // often the character is used.
    for (uint32_t c : engine::decodeUtf8(text))
        if (c >= 0x80 && !found->count(c)) (*found)[c] = where;
}

// The system face (what every LabelTTF draws with) must hold every character the game shows:
// the texts of the layouts, of the data files (help pages, quests, items) and of the game's code.
TEST_F(AssetPack, TheSystemFaceHasEveryCharacterTheGameShows) {
    std::map<uint32_t, std::string> characters;
    for (const char* folder : {"ccb", "Data"}) {
        // Files of all three extensions go through the JSON parser, .txt included, so a plain text
        // file in these folders would fail the test.
        for (const char* extension : {".ccbi", ".json", ".txt"}) {
            for (const fs::path& file : filesUnder(root_ / folder, extension)) {
                const std::string name = fs::relative(file, root_).generic_string();
                std::optional<Json::Value> data = ReadJson(file);
                ASSERT_TRUE(data) << name << " does not parse";
                // Only values are collected; member names are ignored, as they are not taken for
                // shown text.
                EachMember(*data, [&](const std::string&, const Json::Value& value) {
                    if (value.isString()) AddCharacters(value.asString(), name, &characters);
                });
            }
        }
    }
    // All string literals count here, not just the .png ones. The scanner leaves out comments, so
    // characters used only in them ask nothing of the face.
    const std::vector<asset_test::SourceLiteral> literals =
        asset_test::StringLiteralsUnder(fs::path(TOVARO_SOURCE_DIR) / "Classes");
    ASSERT_GT(literals.size(), 500u) << "the game's sources were not found";
    for (const asset_test::SourceLiteral& l : literals)
        AddCharacters(l.text, l.file + ":" + std::to_string(l.line), &characters);
    // Guards against a collection step that quietly finds next to nothing, which would let the
    // glyph loop pass on a handful of characters.
    ASSERT_GT(characters.size(), 300u) << "too few texts were found";

    engine::FontFace* face =
        engine::FontTable::getInstance()->openFont((root_ / "Fonts/wqy-microhei.ttc").string(), 24);
    ASSERT_NE(face, nullptr) << "the pack's system face does not open";
    for (const auto& [c, where] : characters)
        EXPECT_TRUE(face->hasGlyph(c))
            << where << ": the face has no glyph for U+" << std::hex << std::uppercase << c << " ("
            << engine::encodeUtf8({c}) << ")";
    // Must stay after the loop, because face was obtained from this table and is used up to there.
    engine::FontTable::destroyInstance();
}

}  // namespace
