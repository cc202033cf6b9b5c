#pragma once

#include <cstdint>

namespace engine {

/// A time of day: seconds since the Unix epoch and the microseconds within that second.
struct TimeOfDay {
    int64_t seconds = 0;
    int32_t microseconds = 0;  ///< 0..999999
};

/// The engine's time of day. Everything in the engine and the game that reads time reads it here.
/// In a window it follows the system clock; in the headless runner and in tests it is virtual:
/// the director moves it on by exactly one frame interval per frame, and it can be moved by hand
/// (time away in the background, a clock set back, a 32-bit millisecond wrap).
class Clock {
public:
    /// The current time of day.
    static TimeOfDay now();
    /// The current time in seconds since the epoch.
    static double nowSeconds();

    /// Follows the system clock (the default).
    static void useSystemTime();
    /// Switches to the virtual clock, starting at `epochSeconds` (plus `microseconds`).
    static void useVirtualTime(int64_t epochSeconds, int32_t microseconds = 0);
    /// True while the virtual clock is in use.
    static bool isVirtual();
    /// Moves the virtual clock by `seconds` (negative moves it back); ignored on the system clock.
    static void advance(double seconds);
};

}  // namespace engine
