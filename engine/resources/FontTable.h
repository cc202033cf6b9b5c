#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

struct _TTF_Font;  // SDL_ttf's font handle; kept out of the engine's public headers

namespace engine {

/// Turns the font names that layouts and code use into TrueType faces and keeps the opened faces.
///
/// - A name in the table ("Helvetica" and "Helvetica-Bold" at first) maps to an asset path,
///   `Fonts/wqy-microhei.ttc`; when that asset is missing the system copy of the same face,
///   `/usr/share/fonts/truetype/wqy/wqy-microhei.ttc`, is used with a log line.
/// - Any other name ending in `.ttf` or `.ttc` is itself an asset path (or absolute path).
/// - Any other name, or a face file that is missing, gets the default face (the one "Helvetica"
///   maps to), logged once per name.
/// Engine thread only.
class FontTable {
public:
    static FontTable* getInstance();
    /// Closes every opened face (and SDL_ttf when this table started it).
    static void destroyInstance();

    /// Maps `name` to an asset path (or absolute path), replacing an earlier entry.
    void registerFont(const std::string& name, const std::string& assetPath);
    /// The file behind `name`, or "" (logged) when no face can be found for it.
    std::string resolve(const std::string& name);
    /// The face for `name` at `pointSize` (pixels per em, one pixel per design point), opened on
    /// first use and owned by the table; null (logged) when the face cannot be opened.
    _TTF_Font* openFont(const std::string& name, int pointSize);

private:
    FontTable();
    ~FontTable();
    std::string resolvePath(const std::string& assetPath);

    std::map<std::string, std::string> names_;                // name -> asset path
    std::map<std::pair<std::string, int>, _TTF_Font*> open_;  // (file, size) -> face, owned
    std::set<std::string> reported_;                          // names already logged
    bool startedTtf_ = false;
};

}  // namespace engine
