/*
 * Turns the program's arguments into a HostOptions value, or into one error message. The small
 * parsers at the top accept a text only if the whole of it is a valid number or size.
 * parseCommandLine walks the arguments once, filling a local copy, and then checks the options
 * that depend on or exclude each other. The caller's options are written only after all of that
 * has passed.
 */
#include "host/desktop/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// Frame sides accepted by --size (pixels): a window must be usable and a frame must fit memory.
constexpr int kMinSide = 16;
constexpr int kMaxSide = 8192;
// The most games one autoplay run plays.
constexpr uint64_t kMaxGames = 1000;
// The most sessions one --sessions run starts.
constexpr uint64_t kMaxSessions = 100000;

// A leading minus is refused before the conversion because strtoull accepts it and wraps around:
// "-1" would come out as the largest 64-bit value.
bool parseUnsigned(const std::string& text, uint64_t* out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoull sets errno on overflow but never clears it, so a value left by an earlier call
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // end stops at the first character that is not part of the number, so "12abc" is refused, and
    // so is a text without digits.
    if (errno != 0 || *end != '\0') return false;
    *out = v;
    return true;
}

// Same checks as parseUnsigned, but a sign is allowed, so times before the epoch can be given.
bool parseSigned(const std::string& text, int64_t* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *out = v;
    return true;
}

bool parseSeconds(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan" and returns infinity on overflow; the isfinite test
    // refuses all of these, which is why errno is not needed here.
    if (*end != '\0' || !std::isfinite(v) || v < 0) return false;
    *out = v;
    return true;
}

// Splits at the first x: "1280x720" gives "1280" and "720". A second x ends up in the height text
// and fails there, and a missing side is an empty text, which fails too. The outputs are untouched
// on failure.
bool parseSize(const std::string& text, int* w, int* h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!parseUnsigned(text.substr(0, x), &a) || !parseUnsigned(text.substr(x + 1), &b))
        return false;
    // Compared while still 64 bits wide, so a huge number cannot shrink into the range through the
    // casts to int below.
    if (a < kMinSide || b < kMinSide || a > kMaxSide || b > kMaxSide) return false;
    *w = static_cast<int>(a);
    *h = static_cast<int>(b);
    return true;
}

}  // namespace

// Stops at the first bad argument, with error set and out left as it was. When an option is
// repeated the later one wins: "--seed 1 --seed 2" leaves 2.
bool parseCommandLine(int argc, const char* const* argv, HostOptions* out, std::string* error) {
    HostOptions o;
    // Not part of the result; it is read only by the check against --agree after the loop.
    bool noAgree = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        size_t eq = arg.find('=');
        // Only arguments starting with "--" are split, and at the first '=', so the value may hold
        // more of them: "--state=a=b" gives the value "a=b".
        bool inlineValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
        if (inlineValue) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Fetches the option's value from behind the '=' or from the next argument. The second way
        // advances i, so that the loop does not read the value as an option. The next argument is
        // taken whatever it starts with, which lets "--start-time -5" work. An empty value is an
        // error in both forms.
        auto takeValue = [&](std::string* into) {
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    *error = arg + " needs a value";
                    return false;
                }
                value = argv[++i];
            }
            if (value.empty()) {
                *error = arg + " needs a value";
                return false;
            }
            *into = value;
            return true;
        };
        // Sets a switch that takes no value; "--headless=1" is refused rather than having its
        // value ignored.
        auto flag = [&](bool* into) {
            if (inlineValue) {
                *error = arg + " takes no value";
                return false;
            }
            *into = true;
            return true;
        };
        // Holds the text of options that are parsed or checked further; plain text options are
        // written straight into o.
        std::string v;
        if (arg == "--headless") {
            if (!flag(&o.headless)) return false;
        } else if (arg == "--offline") {
            if (!flag(&o.offline)) return false;
        } else if (arg == "--autoplay") {
            if (!flag(&o.autoplay)) return false;
        } else if (arg == "--demo") {
            if (!flag(&o.demo)) return false;
        } else if (arg == "--tour") {
            if (!flag(&o.tour)) return false;
        } else if (arg == "--records") {
            if (!flag(&o.records)) return false;
        } else if (arg == "--agree") {
            if (!flag(&o.agree)) return false;
        } else if (arg == "--no-agree") {
            if (!flag(&noAgree)) return false;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still makes the call
            // fail.
            o.help = true;
        } else if (arg == "--data-dir") {
            if (!takeValue(&o.dataDir)) return false;
        } else if (arg == "--assets") {
            if (!takeValue(&o.assetsDir)) return false;
        } else if (arg == "--server") {
            if (!takeValue(&o.serverUrl)) return false;
        } else if (arg == "--state") {
            if (!takeValue(&o.state)) return false;
        } else if (arg == "--script") {
            if (!takeValue(&o.script)) return false;
        } else if (arg == "--screenshot") {
            if (!takeValue(&o.screenshot)) return false;
        } else if (arg == "--dump") {
            if (!takeValue(&o.dump)) return false;
        } else if (arg == "--report") {
            if (!takeValue(&o.report)) return false;
        } else if (arg == "--log") {
            if (!takeValue(&o.log)) return false;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!takeValue(&v)) return false;
            if (!parseUnsigned(v, &seed)) {
                *error = "--seed wants a whole number of 0 or more, not '" + v + "'";
                return false;
            }
            o.seed = seed;
        } else if (arg == "--start-time") {
            int64_t t = 0;
            if (!takeValue(&v)) return false;
            if (!parseSigned(v, &t)) {
                *error = "--start-time wants seconds since the epoch, not '" + v + "'";
                return false;
            }
            o.startTime = t;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!takeValue(&v)) return false;
            if (!parseSeconds(v, &s)) {
                *error = "--seconds wants a number of 0 or more, not '" + v + "'";
                return false;
            }
            o.seconds = s;
        } else if (arg == "--frames") {
            uint64_t n = 0;
            if (!takeValue(&v)) return false;
            if (!parseUnsigned(v, &n)) {
                *error = "--frames wants a whole number of 0 or more, not '" + v + "'";
                return false;
            }
            o.frames = n;
        } else if (arg == "--games") {
            uint64_t n = 0;
            if (!takeValue(&v)) return false;
            // The message spells the limits out as text, so it has to change together with
            // kMaxGames; the same goes for --sessions and --size.
            if (!parseUnsigned(v, &n) || n < 1 || n > kMaxGames) {
                *error = "--games wants a whole number from 1 to 1000, not '" + v + "'";
                return false;
            }
            // The cast cannot overflow, as n is at most kMaxGames here.
            o.games = static_cast<int>(n);
        } else if (arg == "--sessions") {
            uint64_t n = 0;
            if (!takeValue(&v)) return false;
            if (!parseUnsigned(v, &n) || n < 1 || n > kMaxSessions) {
                *error = "--sessions wants a whole number from 1 to 100000, not '" + v + "'";
                return false;
            }
            o.sessions = static_cast<int>(n);
        } else if (arg == "--renderer") {
            if (!takeValue(&v)) return false;
            if (v == "sdl") {
                o.renderer = engine::RendererBackend::Sdl;
            } else if (v == "gles2") {
                o.renderer = engine::RendererBackend::Gles2;
            } else {
                *error = "--renderer wants sdl or gles2, not '" + v + "'";
                return false;
            }
        } else if (arg == "--textures") {
            if (!takeValue(&v)) return false;
            if (v != "eager" && v != "lazy") {
                *error = "--textures wants eager or lazy, not '" + v + "'";
                return false;
            }
            // Only the two words get this far, so false means lazy.
            o.eagerTextures = v == "eager";
        } else if (arg == "--size") {
            if (!takeValue(&v)) return false;
            if (!parseSize(v, &o.width, &o.height)) {
                *error = "--size wants WIDTHxHEIGHT in pixels, each 16 to 8192, not '" + v + "'";
                return false;
            }
        } else {
            *error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // The checks between options wait until all arguments are read, so their order on the line
    // does not matter: "--games 3 --autoplay" is as good as the reverse.
    if (o.agree && noAgree) {
        *error = "--agree and --no-agree exclude each other";
        return false;
    }
    // Tests for more than one game, so "--games 1" passes without --autoplay.
    if (o.games > 1 && !o.autoplay) {
        *error = "--games needs --autoplay";
        return false;
    }
    if (o.tour && !o.autoplay) {
        *error = "--tour needs --autoplay";
        return false;
    }
    if (!o.report.empty() && !o.autoplay) {
        *error = "--report needs --autoplay";
        return false;
    }
    if (o.sessions > 0 && o.demo) {
        *error = "--sessions runs the game; --demo runs the demonstration without it";
        return false;
    }
    if (o.seconds && o.frames) {
        *error = "--seconds and --frames exclude each other";
        return false;
    }
    *out = o;
    return true;
}

// The literals join into one static string, so the caller has nothing to free. The text is not
// derived from the parser: a new option must be added both here and to the chain above.
const char* usageText() {
    return "usage: tovaro [--headless] [--data-dir DIR] [--assets DIR] [--server URL] [--offline]\n"
           "              [--seed N] [--start-time EPOCH_SECONDS] [--state NAME]\n"
           "              [--script FILE] [--autoplay [--games N] [--report FILE] [--tour]]\n"
           "              [--seconds S | --frames N] [--screenshot FILE] [--dump FILE]\n"
           "              [--log FILE] [--size WxH]\n"
           "              [--agree | --no-agree] [--demo] [--renderer sdl|gles2]\n"
           "              [--records] [--sessions N] [--textures eager|lazy]\n"
           "See docs/scenarios.md for what each option does and for the scenario steps.\n";
}

}  // namespace desktop
