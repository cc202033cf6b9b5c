/*
 * Turns numbered sprite frames into animations. FormatName builds each frame's name,
 * AnimationWithFrame collects the frames from the shared cache, and AnimateWithFrame wraps the
 * result in an action. The two object factories only forward to AnimationObject.
 */
#include "Framework/AnimationHelper.h"

#include <boost/format.hpp>
#include <vector>

#include "Framework/AnimationObject.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"

engine::Animation* AnimationHelper::AnimationWithFrame(const char* format, int count, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // A std::string must not be built from a null pointer, so a null format becomes an empty
    // pattern.
    const std::string pattern = format ? format : "";
    for (int i = 1; i <= count; ++i) {
        engine::SpriteFrame* frame = cache->spriteFrameByName(FormatName(pattern, i, count));
        if (frame != nullptr) frames.push_back(frame);  // the cache logged a missing one
    }
    // Skipped frames shorten the animation: 9 names with 2 missing at a delay of 0.1 play 7 frames
    // in 0.7 seconds.
    return engine::Animation::create(frames, delay);
}

engine::Animate* AnimationHelper::AnimateWithFrame(const char* format, int count, float delay) {
    return engine::Animate::create(AnimationWithFrame(format, count, delay));
}

AnimationObject* AnimationHelper::CreateAnimationObjectAnimationObject(
    const std::string& textureFile, const std::string& prefix, const std::string& numberFormat,
    int count, float delay, engine::Vec2 position, bool loop, bool mirror, int zOrder) {
    return AnimationObject::create(textureFile, prefix, numberFormat, count, delay, position, loop,
                                   mirror, zOrder);
}

AnimationObject* AnimationHelper::CreateAnimationObjectAnimationObject(
    engine::SpriteBatchNode* batchNode, const std::string& prefix, const std::string& numberFormat,
    int count, float delay, engine::Vec2 position, bool loop, bool mirror, int zOrder) {
    return AnimationObject::create(batchNode, prefix, numberFormat, count, delay, position, loop,
                                   mirror, zOrder);
}

std::string AnimationHelper::FormatName(const std::string& format, int first, int second) {
    // Frame-name formats use the frame number and sometimes the count; boost::format checks the
    // directives against the arguments instead of trusting them as printf would.
    try {
        // The constructor parses the format and throws on a malformed one, so it has to stand
        // inside the try block.
        boost::format f(format);
        // Clears one bit from the full error mask, so a name without any directive accepts the
        // number unused instead of throwing; too few arguments still throw in str().
        f.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        f % first;
        // "logo%04d.png" with 3 is complete after the first number and gives logo0003.png; "%d_%d"
        // with 3 and 9 takes both and gives 3_9.
        if (f.remaining_args() > 0) f % second;
        return f.str();
    } catch (const boost::io::format_error& e) {
        // AnimationWithFrame calls this once per frame, so a bad format logs as many lines as
        // there are frames.
        engine::log("AnimationHelper: the frame-name format \"%s\" does not fit: %s",
                    format.c_str(), e.what());
        return std::string();
    }
}
