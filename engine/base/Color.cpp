/*
 * Converts float colours to 8-bit ones, channel by channel.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamping comes before the cast, so 1.2 gives 255, not 306 wrapped to 50.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

Color4B Color4F::toColor4B() const { return {toByte(r), toByte(g), toByte(b), toByte(a)}; }

}  // namespace engine
