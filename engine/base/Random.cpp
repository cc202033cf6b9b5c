/*
 * Produces all random values from one shared xoshiro256** state, which is seeded from the clock on
 * first use if no seed was set. Every other draw goes through `next()`, so one extra call anywhere
 * shifts all later results.
 */
#include "engine/base/Random.h"

#include "engine/base/Clock.h"

namespace engine {

namespace {

// xoshiro256** state, filled from the seed with splitmix64.
struct State {
    uint64_t s[4];
    uint64_t seed;
    bool seeded = false;
};

State& state() {
    static State st;
    return st;
}

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// `k` must be 1 to 63, since a shift by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void ensureSeeded() {
    if (!state().seeded) {
        TimeOfDay t = Clock::now();
        // Seconds and microseconds join into one number: 5 s and 20 us give 5000020.
        Random::seed(static_cast<uint64_t>(t.seconds) * 1000000ULL + static_cast<uint64_t>(t.microseconds));
    }
}

}  // namespace

void Random::seed(uint64_t seed) {
    State& st = state();
    uint64_t x = seed;
    // `splitmix` advances `x` through its reference, so the four words differ and are never all
    // zero, a state the generator could not leave.
    for (auto& word : st.s) word = splitmix(x);
    st.seed = seed;
    st.seeded = true;
}

uint64_t Random::getSeed() {
    ensureSeeded();
    return state().seed;
}

uint32_t Random::next() {
    ensureSeeded();
    uint64_t* s = state().s;
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return static_cast<uint32_t>(result >> 32);
}

uint32_t Random::below(uint32_t bound) {
    // With a bound of 6, a draw of 0x80000000 gives 3.
    if (bound == 0) return 0;
    // Multiply-shift keeps the pick even enough for game odds without a loop.
    return static_cast<uint32_t>((static_cast<uint64_t>(next()) * bound) >> 32);
}

int Random::range(int low, int high) {
    if (high <= low) return low;
    return low + static_cast<int>(below(static_cast<uint32_t>(high - low) + 1));
}

double Random::unit() { return next() / 4294967296.0; }

float Random::uniform(float low, float high) {
    return low + static_cast<float>(unit()) * (high - low);
}

}  // namespace engine
