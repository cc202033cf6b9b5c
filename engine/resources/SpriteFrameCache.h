#pragma once

#include <json/value.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

/// The sprite frames of the loaded sheets, by frame name. Names are global: a sheet that defines
/// a name again replaces the earlier frame. The cache retains its frames. Engine thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Adds the frames of a `.plist` sheet (asset name); its texture is the sheet's
    /// `metadata.textureFileName`, relative to the sheet's folder. Loading a sheet again does
    /// nothing. Returns false (logged, naming the file) when the sheet or its texture cannot be
    /// read; frames with bad fields are skipped with a log line each.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Adds the frames of a sheet already read (`sheet` as `PropertyList` gives it) on
    /// `texture`; `sheetName` names it in log lines and for `removeSpriteFramesFromFile`. False
    /// (logged) when the sheet has no `frames` dictionary or there is no texture.
    bool addSpriteFramesWithDictionary(const Json::Value& sheet, Texture2D* texture,
                                       const std::string& sheetName);
    /// Removes the frames that sheet added, except names a later sheet has replaced.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// True once the sheet's frames were added (and not removed).
    bool isSheetLoaded(const std::string& plist) const;
    /// The texture a loaded sheet's frames show (owned by the cache's frames), or null when the
    /// sheet is not loaded or added no frame.
    Texture2D* textureOfSheet(const std::string& plist) const;

    /// Adds or replaces one frame (retained) under `name`.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeAllSpriteFrames();

    /// The frame of `name` (owned by the cache), or null with a log line naming it.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    /// The same without the log line, for callers that probe.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    /// The name `frame` is cached under (the first in byte order when it has several), or ""
    /// for a frame the cache does not hold. It looks at every frame: for state dumps and tools,
    /// not for every frame drawn.
    std::string nameOf(const SpriteFrame* frame) const;

    size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Full path of each loaded sheet -> the frames it added (retained, so that identity checks
    // on removal stay sound after a later sheet replaced a name).
    std::unordered_map<std::string, std::vector<std::pair<std::string, RefPtr<SpriteFrame>>>>
        sheets_;
};

}  // namespace engine
