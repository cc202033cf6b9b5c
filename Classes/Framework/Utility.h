#pragma once

#include <string>

/// Stateless helpers every screen uses: the game's millisecond tick count, number and time texts,
/// the nickname check and a few questions to the host application.
class Utility {
public:
    /// The engine's time of day in milliseconds (seconds * 1000 + microseconds / 1000), kept in
    /// 32 bits, so it wraps about every 49.7 days: use only differences, in unsigned arithmetic.
    static unsigned GetTickCount();

    /// The decimal digits of `value` grouped by three with "," ("1,234,567"; "-1,000").
    static std::string AddComma(long long value);
    /// "MM:SS.hh" from a time in hundredths of a second.
    static std::string GetTimeStringMSM(float hundredths);
    /// "MM:SS" from seconds; the minutes are not capped at 59.
    static std::string GetTimeStringMS(float seconds);
    /// "HHHH:MM:SS" from seconds.
    static std::string GetTimeStringHMS(long long seconds);

    /// Nickname check: 2 when `name` is shorter than `minLength` bytes, else 5 when it contains a
    /// space, else 0. `maxLength` is only logged.
    static int CheckFilterName(const char* name, int minLength, int maxLength);

    /// The directory the host's string method `hostMethod` names, with "/" appended; the empty
    /// string when the host has no such method.
    static std::string GetGameDataDirectory(std::string hostMethod);
    /// The host's version text, or the empty string when the host cannot say.
    static std::string GetVersionInfo();
    /// Shows or hides the host's progress indicator.
    static void ShowProgress(bool show);
};
