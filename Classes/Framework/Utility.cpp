/*
 * Turns clock readings, numbers and durations into values and display texts, checks nicknames, and
 * passes a few requests to the host by method name. No function keeps state between calls, so they
 * can be called in any order. The time formatters drop fractions instead of rounding, and the host
 * queries report failure as an empty string.
 */
#include "Framework/Utility.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"

namespace {

// Host methods asked by name.
constexpr const char* kVersionMethod = "GetVersionInfo";
constexpr const char* kProgressMethod = "ShowProgressBar";

// The return values of CheckFilterName.
constexpr int kNameOk = 0;
constexpr int kNameTooShort = 2;
constexpr int kNameHasSpace = 5;

}  // namespace

unsigned Utility::GetTickCount() {
    engine::TimeOfDay now = engine::Clock::now();
    // Widened before multiplying, because seconds times 1000 soon exceeds 32 bits; the cut to 32
    // bits comes last.
    uint64_t ms = static_cast<uint64_t>(now.seconds) * 1000u +
                  static_cast<uint64_t>(now.microseconds) / 1000u;
    return static_cast<unsigned>(ms & 0xFFFFFFFFu);
}

std::string Utility::AddComma(long long value) {
    // The magnitude as unsigned, so that the most negative value has one too.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%llu", magnitude);
    std::string text = digits;
    // Works from the right so that positions still to be visited do not shift: "1234567" becomes
    // "1234,567" at n = 4, then "1,234,567" at n = 1.
    for (size_t n = text.size(); n > 3;) {
        n -= 3;
        text.insert(n, ",");
    }
    // Added after grouping, since a sign counted as a digit would turn -100 into "-,100".
    if (value < 0) text.insert(0, "-");
    return text;
}

std::string Utility::GetTimeStringMSM(float hundredths) {
    int seconds = static_cast<int>(hundredths / 100);
    // 6543 hundredths give 65 seconds and a rest of 43, shown as "01:05.43".
    int rest = static_cast<int>(hundredths) % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", seconds / 60, seconds % 60, rest);
    return text;
}

std::string Utility::GetTimeStringMS(float seconds) {
    int whole = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

std::string Utility::GetTimeStringHMS(long long seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>((seconds % 3600) / 60), static_cast<int>(seconds % 60));
    return text;
}

int Utility::CheckFilterName(const char* name, int minLength, int maxLength) {
    if (name == nullptr) name = "";
    int length = static_cast<int>(std::strlen(name));
    engine::log("------- CheckFilterName : (%s, %d), %d, %d", name, length, minLength, maxLength);
    // Length is tested first, so a single space with a minimum of 2 returns 2, not 5. A null name
    // counts as length 0.
    if (length < minLength) return kNameTooShort;
    if (std::strchr(name, ' ') != nullptr) return kNameHasSpace;
    return kNameOk;
}

std::string Utility::GetGameDataDirectory(std::string hostMethod) {
    std::string directory;
    if (!engine::HostBridge::callStaticString(hostMethod.c_str(), &directory)) return std::string();
    return directory + "/";
}

std::string Utility::GetVersionInfo() {
    std::string version;
    if (!engine::HostBridge::callStaticString(kVersionMethod, &version)) return std::string();
    return version;
}

void Utility::ShowProgress(bool show) {
    engine::HostBridge::callStaticVoidBool(kProgressMethod, show);
}
