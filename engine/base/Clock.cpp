/*
 * Serves the time from the system clock or from a nanosecond counter moved by hand, as a
 * process-wide flag selects at each reading. Both sources pass through the same split into seconds
 * and microseconds.
 */
#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {

namespace {
// The virtual clock counts nanoseconds so that adding 1/60 s each frame keeps exact to well below
// a microsecond over hours of frames.
std::atomic<bool> gVirtual{false};
std::atomic<int64_t> gVirtualNanos{0};
constexpr int64_t kNanosPerSecond = 1000000000;

int64_t systemNanos() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

TimeOfDay Clock::now() {
    int64_t nanos = gVirtual.load() ? gVirtualNanos.load() : systemNanos();
    int64_t seconds = nanos / kNanosPerSecond;
    int64_t rest = nanos % kNanosPerSecond;
    // Division truncates towards zero, so times before the epoch borrow a second: -1 ns becomes
    // second -1 with 999999 microseconds.
    if (rest < 0) {
        rest += kNanosPerSecond;
        --seconds;
    }
    return {seconds, static_cast<int32_t>(rest / 1000)};
}

double Clock::nowSeconds() {
    TimeOfDay t = now();
    return static_cast<double>(t.seconds) + t.microseconds / 1e6;
}

void Clock::useSystemTime() { gVirtual = false; }

void Clock::useVirtualTime(int64_t epochSeconds, int32_t microseconds) {
    // The counter is set before the flag, so a reader that sees the flag also sees this start.
    gVirtualNanos = epochSeconds * kNanosPerSecond + static_cast<int64_t>(microseconds) * 1000;
    gVirtual = true;
}

bool Clock::isVirtual() { return gVirtual.load(); }

void Clock::advance(double seconds) {
    if (!gVirtual.load()) return;
    // Rounds to whole nanoseconds: 1/60 s adds 16666667.
    gVirtualNanos += static_cast<int64_t>(std::llround(seconds * kNanosPerSecond));
}

}  // namespace engine
