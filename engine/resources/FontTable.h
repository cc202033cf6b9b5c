#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

namespace engine {

class FontFace;

/// The font cache: turns the font names that layouts and code use into TrueType faces, opens
/// each face once per pixel size and keeps it (`FontFace` measures and rasterises lines).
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
    /// Closes every opened face (and the rasteriser when this table started it); every
    /// `FontFace` it handed out is gone afterwards.
    static void destroyInstance();

    /// Maps `name` to an asset path (or absolute path), replacing an earlier entry.
    void registerFont(const std::string& name, const std::string& assetPath);
    /// The file behind `name`, or "" (logged) when no face can be found for it.
    std::string resolve(const std::string& name);
    /// The face for `name` at `pointSize` (pixels per em, one pixel per design point; below 1
    /// counts as 1), opened on first use and owned by the table; null (logged once) when the
    /// face cannot be opened.
    FontFace* openFont(const std::string& name, int pointSize);

private:
    FontTable();
    ~FontTable();
    std::string resolvePath(const std::string& assetPath);

    std::map<std::string, std::string> names_;               // name -> asset path
    std::map<std::pair<std::string, int>, FontFace*> open_;  // (file, size) -> face, owned
    std::set<std::string> reported_;                         // names already logged
    bool startedTtf_ = false;
};

}  // namespace engine
