/*
 * Fills frame sequences: frames from a list or looked up by name all pass through addSpriteFrame,
 * which turns null away, so getDuration counts only frames that exist.
 */
#include "engine/resources/Animation.h"

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames)
        a->addSpriteFrame(f);
    // The setters apply their limits here too: a delay of -0.5 becomes 0, and 0 loops become 1.
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation* Animation::create() {
    auto* a = new Animation;
    a->autorelease();
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: null frame skipped");
        return;
    }
    frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name))
        addSpriteFrame(f);
}

}  // namespace engine
