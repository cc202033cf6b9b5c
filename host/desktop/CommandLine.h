#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"

namespace desktop {

/// The desktop host's command line (documented in docs/scenarios.md; scripts and tools outside
/// the project rely on it, so options are only ever added).
struct HostOptions {
    bool headless = false;         ///< --headless: no window, virtual clock, silent audio
    std::string dataDir;           ///< --data-dir: the host's private data directory ("" = default)
    std::string assetsDir;         ///< --assets: the asset root ("" = the engine's default)
    std::string serverUrl;         ///< --server: the game platform's base URL ("" = the game's own)
    bool offline = false;          ///< --offline: the host reports no network connection
    std::optional<uint64_t> seed;  ///< --seed: the random seed
    std::optional<int64_t> startTime;  ///< --start-time: the clock's start, seconds since the epoch
    std::string state;                 ///< --state: a game state class name to enter after launch
    std::string script;                ///< --script: a scenario file to run
    bool autoplay = false;             ///< --autoplay: the bot plays
    int games = 1;                     ///< --games: games the bot plays in a row (1 to 1000)
    std::optional<double> seconds;     ///< --seconds: how long to run (after the script), seconds
    std::optional<uint64_t> frames;    ///< --frames: how many frames to run (after the script)
    std::string screenshot;  ///< --screenshot: a PNG of the last frame, written at the end
    std::string dump;        ///< --dump: the state dump, written at the end
    int width = 528;         ///< --size: frame width in pixels
    int height = 792;        ///< --size: frame height in pixels
    bool help = false;       ///< --help
    bool demo = false;       ///< --demo: the engine's demonstration screen (test builds only)
    /// --agree / --no-agree: whether the terms-of-use view's box counts as ticked (default no)
    bool agree = false;
    /// --renderer sdl|gles2: what draws the frames (default sdl)
    engine::RendererBackend renderer = engine::RendererBackend::Sdl;
    /// --textures eager: every picture decoded when loaded and kept in memory (the engine's
    /// former way, a yardstick for the benchmarks); default lazy: decoded when needed
    bool eagerTextures = false;
    /// --report: the bot's table of its games, written at the end ("-": standard output)
    std::string report;
    /// --log: the engine's log lines go to this file instead of stderr
    std::string log;
    /// --tour: with --autoplay, the player's errands between games too (AppTour)
    bool tour = false;
    /// --records: print the game's records when it has read its files and each time it has
    /// saved them in the background, and end the run in the background (SessionRecords)
    bool records = false;
    /// --sessions: run the game this many times, one process after another on the same data
    /// directory, checking that none loses what the one before it ended with (0: one run, no
    /// check)
    int sessions = 0;
};

/// Reads the arguments into `out`. Returns false with `*error` set for an unknown option, a
/// missing or malformed value, or options that exclude each other.
bool parseCommandLine(int argc, const char* const* argv, HostOptions* out, std::string* error);

/// The usage text printed by --help and after a command-line error.
const char* usageText();

}  // namespace desktop
