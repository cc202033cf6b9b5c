#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Animate;
class Animation;
class SpriteBatchNode;
}  // namespace engine

class AnimationObject;

/// Builds frame-by-frame animations from numbered sprite frames of the loaded sheets.
class AnimationHelper {
public:
    /// The z-order argument that keeps a node's default z-order.
    static constexpr int kDefaultZOrder = -11111;

    /// An animation of `count` frames, each shown `delay` seconds: frame i (1 to `count`) is the
    /// sprite frame named by `format` with i and `count` ("logo%04d.png" gives logo0001.png to
    /// logo0009.png for 9). Missing frames are logged and skipped. Autoreleased.
    static engine::Animation* AnimationWithFrame(const char* format, int count, float delay);
    /// The action that plays that animation once on a sprite (autoreleased).
    static engine::Animate* AnimateWithFrame(const char* format, int count, float delay);

    /// A new animated sprite (autoreleased) on its own sprite-batch node over `textureFile`; see
    /// `AnimationObject` for the other arguments.
    static AnimationObject* CreateAnimationObjectAnimationObject(
        const std::string& textureFile, const std::string& prefix, const std::string& numberFormat,
        int count, float delay, engine::Vec2 position, bool loop, bool mirror, int zOrder);
    /// The same with its sprite put into `batchNode` (not owned).
    static AnimationObject* CreateAnimationObjectAnimationObject(engine::SpriteBatchNode* batchNode,
                                                                 const std::string& prefix,
                                                                 const std::string& numberFormat,
                                                                 int count, float delay,
                                                                 engine::Vec2 position, bool loop,
                                                                 bool mirror, int zOrder);

    /// `format` filled printf-style with `first` and, when it asks for it, `second`; "" (logged)
    /// for a format that does not fit two numbers.
    static std::string FormatName(const std::string& format, int first, int second);
};
