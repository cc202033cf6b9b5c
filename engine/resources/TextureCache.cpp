/*
 * Keeps one shared texture per file: names that resolve to the same full path meet in one map
 * entry. A miss checks that the file exists, loads it and stores it, while a failed load stores
 * nothing, so the next request tries again. Callers get borrowed pointers, which the map's
 * reference keeps valid until the entry is erased.
 */
#include "engine/resources/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {
TextureCache* gTextureCache = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!gTextureCache) gTextureCache = new TextureCache;
    return gTextureCache;
}

// The next getInstance builds an empty cache with eager decoding off again.
void TextureCache::destroyInstance() {
    delete gTextureCache;
    gTextureCache = nullptr;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    auto it = textures_.find(path);
    // A hit skips the file check, so a cached texture is served even when its file has gone.
    if (it != textures_.end()) return it->second.get();
    if (!FileUtils::getInstance()->isFileExist(path)) {
        log("TextureCache: missing image %s (%s)", name.c_str(), path.c_str());
        return nullptr;
    }
    Texture2D* texture = eagerDecoding_ ? Texture2D::createWithFile(path)
                                        : Texture2D::createWithFileDecodedLater(path);
    if (!texture) {
        log("TextureCache: cannot load image %s", name.c_str());
        return nullptr;
    }
    // The texture arrives autoreleased; the map's reference makes it outlast that.
    textures_[path] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(FileUtils::getInstance()->fullPathForFilename(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(FileUtils::getInstance()->fullPathForFilename(name));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference. A texture that a BackgroundDecode still retains
        // counts higher and stays.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::reloadAllTextures() {
    size_t failed = 0;
    // A failed reload leaves the texture's generation as it was, so renderers see no change to
    // upload.
    for (auto& entry : textures_)
        if (!entry.second->reload()) ++failed;
    if (failed)
        log("TextureCache: %zu of %zu textures could not be reloaded", failed, textures_.size());
}

}  // namespace engine
