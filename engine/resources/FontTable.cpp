/*
 * Turns a font name into a file path and the path into an opened face, which is kept under its
 * path and size. `openFont` calls `resolve`, which looks the name up and lets `resolvePath` check
 * that the file exists, so two names that lead to one file share a face at the same size. SDL_ttf
 * is started at the first real open, and `reported_` keeps repeated messages out of the log.
 */
#include "engine/resources/FontTable.h"

#include <SDL_ttf.h>

#include <cctype>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontFace.h"

namespace engine {

namespace {

FontTable* gFontTable = nullptr;

constexpr const char* kDefaultFontName = "Helvetica";
constexpr const char* kBundledFace = "Fonts/wqy-microhei.ttc";
constexpr const char* kSystemFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Only `s` is lowered, so `suffix` must be given in lower case: "A.TTF" matches ".ttf".
bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

}  // namespace

FontTable* FontTable::getInstance() {
    if (!gFontTable) gFontTable = new FontTable;
    return gFontTable;
}

void FontTable::destroyInstance() {
    delete gFontTable;
    gFontTable = nullptr;
}

FontTable::FontTable() {
    names_["Helvetica"] = kBundledFace;
    names_["Helvetica-Bold"] = kBundledFace;
}

FontTable::~FontTable() {
    // Faces are closed before `TTF_Quit`, because closing one needs the library still running.
    for (auto& entry : open_)
        delete entry.second;  // null for a face that failed to open
    if (startedTtf_) TTF_Quit();
}

void FontTable::registerFont(const std::string& name, const std::string& assetPath) {
    names_[name] = assetPath;
}

std::string FontTable::resolvePath(const std::string& assetPath) {
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(assetPath)) return files->fullPathForFilename(assetPath);
    // Only the bundled face has a system copy to fall back on; other missing assets give "".
    if (assetPath == kBundledFace && files->isFileExist(kSystemFace)) {
        if (reported_.insert(assetPath).second)
            log("FontTable: %s is missing from the assets; using %s", assetPath.c_str(),
                kSystemFace);
        return kSystemFace;
    }
    return "";
}

std::string FontTable::resolve(const std::string& name) {
    auto entry = names_.find(name);
    std::string asset;
    if (entry != names_.end()) {
        asset = entry->second;
    } else if (endsWith(name, ".ttf") || endsWith(name, ".ttc")) {
        asset = name;
    } else {
        if (reported_.insert(name).second)
            log("FontTable: no face is named %s; using %s", name.c_str(), kDefaultFontName);
        asset = names_[kDefaultFontName];
    }
    std::string path = resolvePath(asset);
    // When `asset` is already the default, its lookup has just failed, so it is not tried again.
    if (path.empty() && asset != names_[kDefaultFontName]) {
        // A named face file that is missing: the default face still shows the text.
        if (reported_.insert("missing:" + name).second)
            log("FontTable: no face file %s; using %s", asset.c_str(), kDefaultFontName);
        path = resolvePath(names_[kDefaultFontName]);
    }
    // The "missing:" and "none:" prefixes let one set track each kind of message separately for
    // the same name.
    if (path.empty() && reported_.insert("none:" + name).second)
        log("FontTable: no face file for %s (%s)", name.c_str(), asset.c_str());
    return path;
}

FontFace* FontTable::openFont(const std::string& name, int pointSize) {
    std::string path = resolve(name);
    if (path.empty()) return nullptr;
    // Clamped before the key is built, so sizes 0 and -5 share the entry for size 1.
    if (pointSize < 1) pointSize = 1;
    auto key = std::make_pair(path, pointSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    if (!TTF_WasInit()) {
        // A failed start returns before anything is cached, so the next call tries again, unlike a
        // face that failed to open.
        if (TTF_Init() != 0) {
            log("FontTable: cannot start SDL_ttf: %s", TTF_GetError());
            return nullptr;
        }
        startedTtf_ = true;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) log("FontTable: cannot open %s at %d: %s", path.c_str(), pointSize, TTF_GetError());
    // A face that failed stays null: logged once, not retried at every layout.
    FontFace* face = font ? new FontFace(font, pointSize) : nullptr;
    open_[key] = face;
    return face;
}

}  // namespace engine
