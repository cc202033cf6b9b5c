/*
 * Settings for the kill and soak tests are read afresh from the environment on each call, and bad
 * values fall back silently.
 */
#include "tests/kill/KillSupport.h"

#include <cstdlib>
#include <fstream>

namespace kill_test {

namespace {
int PositiveNumber(const char* variable) {
    const char* text = std::getenv(variable);
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Zero stands for no usable number: "20x" stops at the x, and an overflow is clamped beyond
    // the limit.
    return *end == '\0' && value > 0 && value < 1000000 ? static_cast<int>(value) : 0;
}
}  // namespace

int RoundCount(const char* variable, int shortCount, int longCount) {
    if (const int count = PositiveNumber(variable)) return count;
    const char* mode = std::getenv("TOVARO_LONG_TESTS");
    return mode != nullptr && std::string(mode) == "1" ? longCount : shortCount;
}

bool SanitizerBuild() {
#ifdef TOVARO_SANITIZE_BUILD
    return true;
#else
    return false;
#endif
}

std::string TovaroBinary() {
    return TOVARO_BINARY;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first makes a failed disk write show in the stream's state, as a failed open
    // already does.
    return static_cast<bool>(out.flush());
}

}  // namespace kill_test
