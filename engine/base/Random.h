#pragma once

#include <cstdint>

namespace engine {

/// The engine's random numbers: one deterministic generator for the whole game, so that a
/// headless run with a fixed seed and start time repeats exactly. Seeded from the clock at start
/// unless the host sets a seed. Engine thread only.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void seed(uint64_t seed);
    /// The seed last set.
    static uint64_t getSeed();
    /// The next 32 random bits.
    static uint32_t next();
    /// A whole number in [0, bound); 0 when `bound` is 0.
    static uint32_t below(uint32_t bound);
    /// A whole number in [low, high]; `low` when high < low.
    static int range(int low, int high);
    /// A real number in [0, 1).
    static double unit();
    /// A real number in [low, high).
    static float uniform(float low, float high);
};

}  // namespace engine
