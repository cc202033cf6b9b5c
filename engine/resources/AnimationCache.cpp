/*
 * Keeps one map of retained animations, created at the first getInstance. Lookups return the map's
 * own pointer without a retain for the caller, so code that holds it past a replace, a removal or
 * destroyInstance must retain it.
 */
#include "engine/resources/AnimationCache.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
AnimationCache* gAnimationCache = nullptr;
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!gAnimationCache) gAnimationCache = new AnimationCache;
    return gAnimationCache;
}

void AnimationCache::destroyInstance() {
    delete gAnimationCache;
    // Cleared so that the next getInstance builds a new, empty cache.
    gAnimationCache = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: null animation for %s", name.c_str());
        return;
    }
    animations_[name] = animation;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.erase(name);
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        log("AnimationCache: no animation named %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

}  // namespace engine
