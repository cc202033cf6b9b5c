// Start-up and memory of the whole game, as ratios of two ways of handling pictures measured side
// by side: "before", every picture decoded on one thread as soon as it is loaded and kept in
// memory (`tovaro --textures eager`) on an asset pack with power-of-two sheets (the generator's
// `--packing pow2`, the pack as it was), and "now", the defaults on the build's pack. Each
// iteration starts `tovaro` once each way, headless on the virtual clock (frames run back to back,
// so the screens' own durations cost only their frames), offline, on a fresh data directory:
//
// - BM_StartUp: to the first frame of the logo screen, and to a title screen whose start button
//   takes a tap (the intro tapped away as soon as it shows);
// - BM_InPlay: the process's resident size 8 s into a game entered directly (`--state PlayState`).
//
// Arg 0: the null renderer (what tests and bots run: frames visited, nothing drawn); arg 1: every
// frame drawn through OpenGL ES 2.0 in an EGL context, as on a phone (Mesa's llvmpipe here); arg 2:
// the desktop window (needs a display: `xvfb-run -a`), whose frames are paced to 60 a second.
// Times are wall clock from the process's start, read off the lines it prints as the scenario's
// steps pass; `firstFrameAfterHost` counts from the host's first line (its window or context is
// up, the game not launched yet): the game's and the engine's own part; in the window,
// `titleWait` is the time to the title beyond its frames at 60 a second (the screens' own time).
// docs/performance.md has figures.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kExecutable = TOVARO_EXECUTABLE;
constexpr const char* kPack = TOVARO_ASSET_PACK;           // the build's pack
constexpr const char* kPow2Pack = TOVARO_POW2_ASSET_PACK;  // `--packing pow2`
constexpr int kRssPollMilliseconds = 5;

// What one run saw: when each scenario step's line arrived (ms from the start) and the resident
// size then (KiB).
struct Run {
    bool ok = false;
    double startLineMs = 0;  // the host's first line: its renderer is up, the game not launched
    std::vector<double> stepMs;
    std::vector<long> stepRssKiB;
    std::vector<long> stepFrames;  // the frame the step ended on, as its line says
};

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Runs tovaro with `args` and reads its standard output, noting each "scenario: step" line.
Run runTovaro(const std::vector<std::string>& args) {
    Run run;
    int out[2];
    if (::pipe(out) != 0) return run;
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        std::string exe = kExecutable;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(kExecutable, argv.data());
        std::_Exit(127);
    }
    ::close(out[1]);
    std::string pending;
    char buffer[4096];
    pollfd fd{out[0], POLLIN, 0};
    long rss = 0;
    while (true) {
        const int ready = ::poll(&fd, 1, kRssPollMilliseconds);
        if (ready == 0) {
            rss = residentKiB(pid);
            continue;
        }
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        rss = residentKiB(pid);
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            if (pending.rfind("tovaro: ", 0) == 0 && run.startLineMs == 0) run.startLineMs = ms;
            if (pending.rfind("scenario: step", 0) != 0) continue;
            run.stepMs.push_back(ms);
            run.stepRssKiB.push_back(rss);
            const size_t frame = pending.find("(frame ");
            run.stepFrames.push_back(
                frame < nl ? std::strtol(pending.c_str() + frame + 7, nullptr, 10) : 0);
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string writeScenario(const std::string& name, const std::string& json) {
    const fs::path path = fs::temp_directory_path() / ("tovaro-bench-" + name + ".json");
    std::ofstream(path) << json;
    return path.string();
}

// One run "before" (eager, power-of-two pack) or "now"; `renderer` 0 null, 1 GLES2.
Run runOnce(bool before, int renderer, const std::string& script,
            const std::vector<std::string>& extra) {
    const std::string data = (fs::temp_directory_path() / "tovaro-bench-data").string();
    fs::remove_all(data);
    std::vector<std::string> args = {"--headless",   "--offline",
                                     "--data-dir",   data,
                                     "--seed",       "1",
                                     "--start-time", "1767225600",
                                     "--log",        "/dev/null",
                                     "--script",     script,
                                     "--textures",   before ? "eager" : "lazy",
                                     "--assets",     before ? kPow2Pack : kPack};
    if (renderer == 1) args.insert(args.end(), {"--renderer", "gles2"});
    if (renderer == 2) args.erase(args.begin());  // a window: no --headless
    args.insert(args.end(), extra.begin(), extra.end());
    Run run = runTovaro(args);
    fs::remove_all(data);
    return run;
}

bool packsReady(benchmark::State& state) {
    if (state.range(0) == 2 && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display for the window (xvfb-run -a bench_startup)");
        return false;
    }
    if (!fs::exists(fs::path(kPow2Pack) / ".tovaro-assets")) {
        state.SkipWithError(
            "no power-of-two pack: cmake --build <build> --target bench_assets_pow2");
        return false;
    }
    return true;
}

// Sums of each figure over the iterations, "before" and "now", reported as averages and ratios.
struct Figures {
    std::map<std::string, double> before, now;
    int runs = 0;
    void report(benchmark::State& state) const {
        for (const auto& [name, value] : now) {
            const double b = before.at(name);
            state.counters[name + "_before"] = b / runs;
            state.counters[name + "_now"] = value / runs;
            state.counters[name + "_ratio"] = b > 0 ? value / b : 0;
        }
    }
};

void BM_StartUp(benchmark::State& state) {
    if (!packsReady(state)) return;
    const std::string script = writeScenario("startup", R"([
        {"waitFor": {"path": "frame", "atLeast": 1}, "note": "the logo's first frame"},
        {"waitFor": {"state": "IntroState"}, "timeout": 60},
        {"tapNode": "introSkip"},
        {"tapNode": "menuItemStart", "note": "the title takes a tap"}
    ])");
    Figures f;
    for (auto _ : state) {
        for (bool before : {true, false}) {
            Run run = runOnce(before, static_cast<int>(state.range(0)), script, {"--frames", "1"});
            if (!run.ok || run.stepMs.size() != 4) {
                state.SkipWithError("tovaro did not reach the title (run it by hand to see why)");
                return;
            }
            auto& into = before ? f.before : f.now;
            into["firstFrameMs"] += run.stepMs[0];
            into["firstFrameAfterHostMs"] += run.stepMs[0] - run.startLineMs;
            into["titleMs"] += run.stepMs[3];
            // A window paces its frames: what the title waited for beyond the screens' own time.
            if (state.range(0) == 2)
                into["titleWaitMs"] += run.stepMs[3] - run.stepFrames[3] * 1000.0 / 60;
            if (!before) state.SetIterationTime(run.stepMs[3] / 1000);
        }
        ++f.runs;
    }
    f.report(state);
}

void BM_InPlay(benchmark::State& state) {
    if (!packsReady(state)) return;
    const std::string script = writeScenario("inplay", R"([
        {"wait": 8, "note": "8 s into a game"},
        {"wait": 0.5}
    ])");
    Figures f;
    for (auto _ : state) {
        for (bool before : {true, false}) {
            Run run = runOnce(before, static_cast<int>(state.range(0)), script,
                              {"--state", "PlayState", "--frames", "1"});
            if (!run.ok || run.stepMs.size() != 2) {
                state.SkipWithError("tovaro did not play (run it by hand to see why)");
                return;
            }
            auto& into = before ? f.before : f.now;
            into["residentMiB"] += static_cast<double>(run.stepRssKiB[0]) / 1024;
            if (!before) state.SetIterationTime(run.stepMs[1] / 1000);
        }
        ++f.runs;
    }
    f.report(state);
}

}  // namespace

BENCHMARK(BM_StartUp)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InPlay)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);
