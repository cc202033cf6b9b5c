#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

/// The shared textures loaded from files, keyed by full path, so that every sprite of a sheet
/// shares one picture. The cache retains each texture until it is removed. Engine thread only.
class TextureCache {
public:
    static TextureCache* getInstance();
    /// Drops every cached texture and the cache itself (tests, shutdown).
    static void destroyInstance();

    /// The texture of an asset name or full path (PNG or JPEG), loaded on first use. Returns the
    /// shared texture (owned by the cache), or null with a log line naming the file. A PNG file's
    /// pixels are decoded when they are first needed (`Renderer::prepareTextures` decodes many at
    /// once), unless decoding is eager.
    Texture2D* addImage(const std::string& name);
    /// True: every picture is decoded on one thread as soon as it is added and its pixels stay
    /// in memory for the run (renderers keep them and `Renderer::prepareTextures` does nothing):
    /// the engine's former way, the benchmarks' yardstick. False (the default): a PNG picture is
    /// decoded when first needed, or ahead on every core, and renderers that keep a copy of
    /// their own let ours go.
    void setEagerDecoding(bool eager) { eagerDecoding_ = eager; }
    bool isEagerDecoding() const { return eagerDecoding_; }
    /// The cached texture of an asset name or full path, or null when it is not loaded.
    Texture2D* textureForKey(const std::string& name) const;

    /// Forgets one texture; nodes that still use it keep it alive.
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    /// Forgets the textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    /// Reads every cached texture's file again (after the graphics context was lost). Textures
    /// whose file cannot be read keep their pixels; each failure is logged.
    void reloadAllTextures();

    /// How many textures are cached.
    size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;  // by full path
    bool eagerDecoding_ = false;
};

}  // namespace engine
