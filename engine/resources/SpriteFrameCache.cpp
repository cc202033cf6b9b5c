/*
 * Loads sprite sheets and finds their frames by name. `addSpriteFramesWithFile` reads the property
 * list, gets the texture from `TextureCache` and passes both to `addSpriteFramesWithDictionary`,
 * which builds the frames. `frames_` is the single name lookup across sheets, while `sheets_`
 * records, under the full path of each list, which frames it brought. Removing a sheet compares
 * the two, so a name since taken over by another frame is left alone.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <json/value.h>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* gSpriteFrameCache = nullptr;

// Keeps the trailing slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and
// "a.plist" gives "".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's texture: metadata.textureFileName beside the sheet, else the sheet's own name
// with ".png".
std::string texturePathOf(const Json::Value& sheet, const std::string& plistPath) {
    const Json::Value& name = sheet["metadata"]["textureFileName"];
    if (name.isString() && !name.asString().empty()) {
        const std::string file = name.asString();
        // For "ui/a.plist", the name "b.png" gives "ui/b.png"; with no name given, the fallback
        // below yields "ui/a.png".
        return file[0] == '/' ? file : folderOf(plistPath) + file;
    }
    auto dot = plistPath.find_last_of('.');
    return (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
}

// One `frames` entry; false when a field is missing or does not fit the texture.
bool readFrame(const Json::Value& entry, const Texture2D* texture, Rect* rect, bool* rotated,
               Vec2* offset, Size* source) {
    if (!entry.isObject() || !entry["frame"].isString() ||
        !PropertyList::parseRect(entry["frame"].asString(), rect))
        return false;
    *rotated = entry["rotated"].isBool() && entry["rotated"].asBool();
    *offset = Vec2();
    // An absent offset or source size keeps its default, but one that is present and malformed
    // rejects the frame.
    if (entry["offset"].isString() && !PropertyList::parsePoint(entry["offset"].asString(), offset))
        return false;
    *source = rect->size;
    if (entry["sourceSize"].isString() &&
        !PropertyList::parseSize(entry["sourceSize"].asString(), source))
        return false;
    // `rect` holds the size as shown, so a rotated frame swaps its sides for the bounds test. A 30
    // x 50 frame rotated at (100, 0) covers 50 x 30 texture pixels and needs a texture at least
    // 150 wide.
    const float w = *rotated ? rect->size.height : rect->size.width;
    const float h = *rotated ? rect->size.width : rect->size.height;
    return rect->size.width > 0 && rect->size.height > 0 && rect->origin.x >= 0 &&
           rect->origin.y >= 0 && rect->origin.x + w <= texture->getPixelsWide() &&
           rect->origin.y + h <= texture->getPixelsHigh() && source->width > 0 &&
           source->height > 0;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gSpriteFrameCache) gSpriteFrameCache = new SpriteFrameCache;
    return gSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    delete gSpriteFrameCache;
    gSpriteFrameCache = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    // A recorded sheet is not read again until it is removed.
    if (sheets_.count(path)) return true;
    Json::Value sheet;
    if (!PropertyList::readFile(path, &sheet) || !sheet["frames"].isObject()) {
        log("SpriteFrameCache: cannot read the sheet %s", plist.c_str());
        return false;
    }
    // The texture is fetched before the sheet is recorded, so after a failure a later call tries
    // again.
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePathOf(sheet, path));
    if (!texture) {
        log("SpriteFrameCache: the sheet %s has no texture; no frames added", plist.c_str());
        return false;
    }
    return addSpriteFramesWithDictionary(sheet, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(const Json::Value& sheet, Texture2D* texture,
                                                     const std::string& sheetName) {
    if (!sheet.isObject() || !sheet["frames"].isObject() || !texture) {
        log("SpriteFrameCache: the sheet %s has no frames or no texture; no frames added",
            sheetName.c_str());
        return false;
    }
    // The entry is made even if every frame is then skipped, so such a sheet still counts as
    // loaded. Adding another dictionary under the same name appends to the same list.
    auto& added = sheets_[FileUtils::getInstance()->fullPathForFilename(sheetName)];
    const Json::Value& frames = sheet["frames"];
    for (const std::string& name : frames.getMemberNames()) {
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size source;
        if (!readFrame(frames[name], texture, &rect, &rotated, &offset, &source)) {
            log("SpriteFrameCache: bad frame %s in %s; skipped", name.c_str(), sheetName.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, source);
        // A name already in use, from whichever sheet, now leads to the newer frame.
        frames_[name] = frame;
        added.emplace_back(name, frame);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = sheets_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet == sheets_.end()) return;
    for (const auto& [name, frame] : sheet->second) {
        auto it = frames_.find(name);
        // If sheets A and B both bring "coin" and B was added last, removing A finds B's frame
        // under the name and keeps it. Removing B instead erases the name; A's frame does not come
        // back.
        if (it != frames_.end() && it->second.get() == frame.get()) frames_.erase(it);
    }
    sheets_.erase(sheet);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return sheets_.count(FileUtils::getInstance()->fullPathForFilename(plist)) != 0;
}

Texture2D* SpriteFrameCache::textureOfSheet(const std::string& plist) const {
    auto sheet = sheets_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    // A sheet whose frames were all skipped has no frame to take the texture from, so it gives
    // null like an unknown one.
    if (sheet == sheets_.end() || sheet->second.empty()) return nullptr;
    return sheet->second.front().second->getTexture();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        log("SpriteFrameCache: null frame for %s", name.c_str());
        return;
    }
    // Not recorded in `sheets_`, so removing a sheet does not remove a frame added this way.
    frames_[name] = frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet's own record keeps its entry, so the sheet still counts as loaded and adding its
    // file again does not restore the name.
    frames_.erase(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // Both maps are cleared together, so sheets can be read afresh afterwards.
    frames_.clear();
    sheets_.clear();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) log("SpriteFrameCache: no frame named %s", name.c_str());
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

std::string SpriteFrameCache::nameOf(const SpriteFrame* frame) const {
    std::string found;
    if (frame == nullptr) return found;
    // Searches all names, as one frame may be stored under several. The smallest is returned, so
    // the answer does not depend on the map's order: a frame stored as "b" and "a" gives "a".
    for (const auto& [name, cached] : frames_)
        if (cached.get() == frame && (found.empty() || name < found)) found = name;
    return found;
}

}  // namespace engine
