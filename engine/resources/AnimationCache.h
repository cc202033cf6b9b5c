#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/resources/Animation.h"

namespace engine {

/// Animations by name, shared by every screen (the animals' actions, for example). The cache
/// retains them. Engine thread only.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    /// Adds or replaces the animation (retained) under `name`.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimationByName(const std::string& name);
    /// The animation (owned by the cache), or null with a log line naming it.
    Animation* animationByName(const std::string& name) const;

    size_t count() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
