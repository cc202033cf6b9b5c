/*
 * Carries one run of the game, or of a demonstration, from the command line to the exit code. main
 * parses the options and makes a host; run then sets up files, loop and application in that order,
 * wraps the loop in further layers for the bot and the records, plays the scenario and the
 * requested frames, and writes the outputs. Steps report failure by printing a reason and
 * returning false, which run turns into kExitFailed. The loop, the dump and the host method table
 * are shared by the steps as members, and the destructor takes everything down in a fixed order,
 * however far the run got.
 */
#include "host/desktop/DesktopHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontTable.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "host/desktop/AppTour.h"
#include "host/desktop/Autoplay.h"
#include "host/desktop/EngineLogFile.h"
#include "host/desktop/FrameLoop.h"
#include "host/desktop/GameHost.h"
#include "host/desktop/HostMethods.h"
#include "host/desktop/HostStateDump.h"
#include "host/desktop/Scenario.h"
#include "host/desktop/SessionRecords.h"
#include "host/desktop/Sessions.h"
#include "host/desktop/SignalReport.h"
#include "host/desktop/StartupTapper.h"

namespace desktop {

namespace {
// A headless run with neither a scenario nor --seconds/--frames runs this long (seconds).
constexpr double kDefaultHeadlessSeconds = 10;
// A headless --autoplay run without --seconds/--frames plays until its games are over, but no
// longer than this per game (seconds of game time).
constexpr double kAutoplayLimitSeconds = 900;

// A loop that runs the game's per-frame host work before each frame of the loop it wraps.
class GameFrameLoop : public WrappingFrameLoop {
public:
    GameFrameLoop(std::unique_ptr<FrameLoop> inner, std::function<void()> beforeFrame)
        : WrappingFrameLoop(std::move(inner)), beforeFrame_(std::move(beforeFrame)) {}
    // The work is skipped once the inner loop has quit, so nothing acts on a game that has ended.
    // Loops can be nested: the outermost does its work first, so the bot acts before GameHost, and
    // GameHost before the engine's frame.
    bool runFrame() override {
        if (!inner().isQuit()) beforeFrame_();
        return inner().runFrame();
    }

private:
    std::function<void()> beforeFrame_;
};
}  // namespace

DesktopHost::DesktopHost(const HostOptions& options, ApplicationFactory demo)
    : options_(options), demo_(std::move(demo)) {}

DesktopHost::~DesktopHost() {
    // Also runs after an early failure, so shutdown must cope with members that were never set.
    shutdown();
}

// Only prints; the caller still has to return its own failure value.
void DesktopHost::fail(const std::string& message) const {
    std::fprintf(stderr, "tovaro: %s\n", message.c_str());
}

void DesktopHost::say(const std::string& message) const {
    std::printf("%s\n", message.c_str());
    // Piped output is buffered in blocks, so without the flush a reader would get the lines late,
    // and a killed process would lose them.
    std::fflush(stdout);
}

std::string DesktopHost::defaultDataDir(const HostOptions& options) {
    std::string dir = options.dataDir;
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // A relative XDG_DATA_HOME is passed over in favour of HOME, while a relative --data-dir
        // is accepted as given.
        if (xdg && *xdg == '/')
            dir = std::string(xdg) + "/tovaro";
        else if (home && *home)
            dir = std::string(home) + "/.local/share/tovaro";
    }
    // "/data//" becomes "/data", but a lone "/" is kept, because stripping it would leave the
    // empty string that means no directory was found.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

int DesktopHost::main(int argc, const char* const* argv, ApplicationFactory demo) {
    HostOptions options;
    std::string error;
    if (!parseCommandLine(argc, argv, &options, &error)) {
        std::fprintf(stderr, "tovaro: %s\n%s", error.c_str(), usageText());
        return kExitUsage;
    }
    // Checked after parsing, so a malformed command line is reported as an error even when --help
    // is on it.
    if (options.help) {
        std::printf("%s", usageText());
        return kExitOk;
    }
    // The raw arguments go along with the parsed ones, and this process makes no host of its own
    // for a run of several sessions.
    if (options.sessions > 0) return Sessions::run(argc, argv, options);
    DesktopHost host(options, std::move(demo));
    // The exit code is fixed before the host is destroyed, so shutdown cannot change it.
    return host.run();
}

int DesktopHost::run() {
    // The log is opened before the other steps so that the engine's lines from set-up and launch
    // go to the file as well.
    if (!options_.log.empty()) {
        logFile_ = std::make_unique<EngineLogFile>();
        std::string error;
        if (!logFile_->open(options_.log, &error)) {
            fail("--log: " + error);
            return kExitFailed;
        }
    }
    if (options_.demo && !demo_) {
        fail(
            "--demo: the engine's demonstration screen is not in this build (the test build "
            "tests/host/tovaro-demo has it)");
        return kExitFailed;
    }
    if (options_.autoplay && options_.demo) {
        fail("--autoplay plays the game; --demo runs the demonstration without it");
        return kExitFailed;
    }
    if (!options_.state.empty() && options_.demo) {
        fail("--state " + options_.state + ": --demo runs the demonstration without the game");
        return kExitFailed;
    }
    if (runsGame()) GameHost::registerEvents();
    Scenario scenario;
    std::string error;
    // Loaded before the data directory or a window is made, so a bad scenario file ends the run
    // with neither touched.
    if (!options_.script.empty() && !scenario.load(options_.script, &error)) {
        fail("scenario failed: " + error);
        return kExitFailed;
    }
    // Has to be known before the loop opens, since the headless renderer is told at that point
    // whether pictures will be wanted.
    bool pictures = !options_.screenshot.empty() || scenario.takesScreenshots();
    // The order matters: the loop's first wrapper and the launch rely on the files and host
    // methods being in place, and the application needs the director and renderer that the loop
    // opens. The first failure skips the rest.
    if (!setUpFiles() || !openLoop(pictures) || !launch()) return kExitFailed;
    if (options_.records) say(SessionRecords::line("start"));
    if (!enterState()) return kExitFailed;
    if (options_.autoplay) {
        autoplay_ = std::make_unique<Autoplay>([this](const std::string& line) { say(line); },
                                               options_.games);
        startupTapper_ =
            std::make_unique<StartupTapper>([this](const std::string& line) { say(line); });
        // The lambda below holds plain pointers. The members own the objects, and shutdown drops
        // the loop before those members are destroyed.
        StartupTapper* tapper = startupTapper_.get();
        Autoplay* bot = autoplay_.get();
        if (options_.tour)
            tour_ = std::make_unique<AppTour>([this](const std::string& line) { say(line); },
                                              options_.agree, tourNickname());
        AppTour* tour = tour_.get();
        // The start-up screens are the tapper's (their intro shows blocks and animals, which are
        // not the play screen's); the errands between games the tour's; the bot plays (and its
        // pilot goes through the menus) from where they end.
        loop_ = std::make_unique<GameFrameLoop>(std::move(loop_), [tapper, tour, bot] {
            if (!tapper->beforeFrame() && !(tour && tour->beforeFrame())) bot->beforeFrame();
        });
    }
    // Wrapped last, so the records layer is outermost and surrounds the bot's work as well as the
    // game's.
    if (options_.records) {
        loop_ = std::make_unique<RecordsFrameLoop>(std::move(loop_),
                                                   [this](const std::string& line) { say(line); });
    }
    // A failed step ends the run here, so the final screenshot, dump and report are not written.
    if (!options_.script.empty() && !runScenario(scenario)) return kExitFailed;
    if (!runRequestedFrames()) return kExitFailed;
    // A session ends as an app on a phone does: in the background, where the game saves
    // everything, before the system ends the process; or it ended itself (the exit box).
    if (options_.records) {
        if (!loop_->isQuit())
            loop_->enterBackground();
        else
            say(SessionRecords::line("end"));
    }
    // Both conditions are needed: a loop can have quit while the director has not ended, and then
    // the game did not end itself.
    if (loop_->isQuit() && engine::Director::getInstance()->isEnded())
        say("tovaro: the game ended at frame " +
            std::to_string(engine::Director::getInstance()->getTotalFrames()));
    if (!writeOutputs()) return kExitFailed;
    return kExitOk;
}

std::string DesktopHost::tourNickname() const {
    // Repeatable when the run is; at most 12 characters, no space.
    const uint64_t from =
        options_.seed ? *options_.seed : static_cast<uint64_t>(engine::Clock::nowSeconds());
    // The remainder has at most nine digits, which with "bot" makes twelve characters: seed
    // 12345678901 gives "bot345678901". Without a seed the clock is used, so this must be called
    // after openLoop has set it.
    return "bot" + std::to_string(from % 1000000000);
}

bool DesktopHost::setUpFiles() {
    dataDir_ = defaultDataDir(options_);
    if (dataDir_.empty()) {
        fail("no data directory: give --data-dir, or set XDG_DATA_HOME or HOME");
        return false;
    }
    if (!engine::FileUtils::createDirectories(dataDir_)) {
        fail("cannot create the data directory " + dataDir_);
        return false;
    }
    engine::FileUtils::getInstance()->setWritablePath(dataDir_);
    if (!options_.assetsDir.empty()) {
        // The command line beats the environment, which FileUtils would otherwise prefer.
        ::setenv("TOVARO_ASSET_ROOT", options_.assetsDir.c_str(), 1);
        engine::FileUtils::getInstance()->setAssetRoot(options_.assetsDir);
    }
    // The general host methods go in first, then the game's own; a demonstration gets the first
    // set only.
    addHostMethods(hostTable_, options_, dataDir_);
    if (runsGame()) GameHost::instance().addHostMethods(hostTable_, options_);
    // The bridge keeps a pointer to this member, so shutdown has to withdraw it before the host is
    // gone.
    engine::HostBridge::setBackend(&hostTable_);
    return true;
}

bool DesktopHost::openLoop(bool pictures) {
    // A scenario needs the virtual clock even in a window: its clock and background steps
    // move it by hand.
    bool virtualClock =
        options_.headless || !options_.script.empty() || options_.startTime.has_value();
    // Without --start-time the present system time is used, even for a virtual clock, so such runs
    // start at different times.
    int64_t startTime = options_.startTime ? *options_.startTime
                                           : static_cast<int64_t>(engine::Clock::now().seconds);
    // The seed falls back to the start time, so --start-time alone fixes the random sequence too,
    // while a run with neither option gets a new one.
    uint64_t seed = options_.seed ? *options_.seed : static_cast<uint64_t>(startTime);
    engine::TextureCache::getInstance()->setEagerDecoding(options_.eagerTextures);
    if (options_.headless) {
        reportTerminatingSignals();
        auto headless = std::make_unique<HeadlessFrameLoop>();
        engine::HeadlessConfig config;
        config.frameWidth = options_.width;
        config.frameHeight = options_.height;
        config.startTime = startTime;
        config.seed = seed;
        config.offscreen = pictures;
        config.renderer = options_.renderer;
        // On failure the loop is still local and loop_ stays null, which shutdown accepts.
        if (!headless->loop().open(config)) {
            fail("cannot set up the headless renderer (see the log)");
            return false;
        }
        loop_ = std::move(headless);
    } else {
        auto window = std::make_unique<WindowFrameLoop>();
        engine::WindowConfig config;
        config.frameWidth = options_.width;
        config.frameHeight = options_.height;
        config.renderer = options_.renderer;
        if (!window->loop().open(config)) {
            fail("cannot open a window (is there a display?); --headless runs without one");
            return false;
        }
        // The window's configuration carries neither clock nor seed, unlike the headless one, so
        // both are set by hand here, before the application launches.
        if (virtualClock) engine::Clock::useVirtualTime(startTime);
        engine::Random::seed(seed);
        loop_ = std::move(window);
    }
    if (runsGame())
        loop_ = std::make_unique<GameFrameLoop>(std::move(loop_),
                                                [] { GameHost::instance().beforeFrame(); });
    // Read only now that the clock has been chosen: an earlier reading could be system time where
    // the run goes by virtual time.
    start_ = engine::Clock::now();
    dump_ = std::make_unique<HostStateDump>(start_);
    // The window may be smaller than asked for, to fit the screen.
    const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    char line[200];
    std::snprintf(
        line, sizeof line, "tovaro: %s, %d x %d pixels (%s), %s clock from %lld, seed %llu",
        options_.headless ? "headless" : "window", static_cast<int>(frame.width),
        static_cast<int>(frame.height), loop_->rendererKind(), virtualClock ? "virtual" : "system",
        static_cast<long long>(startTime), static_cast<unsigned long long>(seed));
    say(line);
    return true;
}

bool DesktopHost::launch() {
    // demo_ can be called without a test because run has already refused --demo when no factory
    // was given.
    app_ = runsGame() ? GameHost::createApplication() : demo_();
    if (!app_ || !app_->run()) {
        fail("the application refused to launch (see the log)");
        return false;
    }
    // Comes after the application's own launch has succeeded; a demonstration has no such call.
    if (runsGame()) GameHost::startGame();
    return true;
}

bool DesktopHost::enterState() {
    if (options_.state.empty()) return true;
    std::string error;
    if (!GameHost::enterState(options_.state, &error)) {
        fail("--state " + options_.state + ": " + error);
        return false;
    }
    return true;
}

bool DesktopHost::runScenario(Scenario& scenario) {
    std::string error;
    if (!scenario.run(
            *loop_, *dump_, [this](const std::string& line) { say(line); }, &error)) {
        fail("scenario failed: " + error);
        return false;
    }
    say("scenario: all " + std::to_string(scenario.size()) + " steps passed");
    return true;
}

// Picks how long to run. A window without a limit runs until its loop stops, even with a script or
// the bot. Headless without a limit, the bot plays until its games are over, a script adds no
// frames, and anything else gets the default time. An explicit --frames or --seconds overrides all
// of these, so the bot may then be cut off in mid-game. Stopping early is no failure: each path
// returns true.
bool DesktopHost::runRequestedFrames() {
    engine::Director* director = engine::Director::getInstance();
    bool limited = options_.frames || options_.seconds;
    if (!limited && !options_.headless) {
        while (loop_->runFrame()) {
        }
        return true;
    }
    if (!limited && autoplay_) {
        // Game time turned into frames: one game at 1/60 s a frame may take 900 * 60 = 54000
        // frames, and three games share a limit three times as long.
        auto limit = static_cast<uint64_t>(kAutoplayLimitSeconds * options_.games /
                                           director->getAnimationInterval());
        uint64_t end = director->getTotalFrames() + limit;
        // The quit test is needed as well: a loop that has stopped may no longer raise the frame
        // count, and the other two conditions could then hold for good.
        while (!autoplay_->isFinished() && director->getTotalFrames() < end && !loop_->isQuit())
            loop_->runFrame();
        if (!autoplay_->isFinished())
            say("autoplay: " + std::to_string(autoplay_->gamesPlayed()) + " of " +
                std::to_string(autoplay_->gamesWanted()) + " games ended within the time limit");
        return true;
    }
    if (!limited && !options_.script.empty()) return true;
    uint64_t frames = 0;
    if (options_.frames) {
        frames = *options_.frames;
    } else {
        double seconds = options_.seconds ? *options_.seconds : kDefaultHeadlessSeconds;
        // Rounds up so that the time is fully covered: at 1/60 s a frame, 0.02 s is 1.2 frames and
        // gives 2. The small subtraction keeps a quotient a hair above 600, from floating-point
        // error, from becoming 601.
        frames =
            static_cast<uint64_t>(std::ceil(seconds / director->getAnimationInterval() - 1e-6));
    }
    // Counted from the present total, so frames already run by a scenario do not use up the
    // request.
    uint64_t target = director->getTotalFrames() + frames;
    while (director->getTotalFrames() < target && !loop_->isQuit())
        loop_->runFrame();
    return true;
}

// Writes the screenshot, the dump and the bot's report in that order; the first failure leaves the
// later ones unwritten.
bool DesktopHost::writeOutputs() {
    std::string error;
    if (!options_.screenshot.empty()) {
        // A picture needs a drawn frame.
        if (engine::Director::getInstance()->getTotalFrames() == 0) loop_->runFrame();
        if (!loop_->saveScreenshot(options_.screenshot, &error)) {
            fail("--screenshot: " + error);
            return false;
        }
        say("tovaro: screenshot written to " + options_.screenshot);
    }
    if (!options_.dump.empty()) {
        if (!dump_->writeFile(options_.dump, &error)) {
            fail("--dump: " + error);
            return false;
        }
        say("tovaro: state dump written to " + options_.dump);
    }
    // Only the bot has a report, so the option has no effect in a run without --autoplay.
    if (autoplay_ && !options_.report.empty()) {
        if (options_.report == "-") {
            say(autoplay_->report());
        } else {
            std::ofstream out(options_.report, std::ios::binary | std::ios::trunc);
            out << autoplay_->report();
            // The flush brings a full disk to light here, where it can still be reported; the
            // stream's destructor would pass over it. A file that could not be opened is caught by
            // the same test.
            if (!out.flush()) {
                fail("--report: cannot write " + options_.report);
                return false;
            }
            say("tovaro: autoplay report written to " + options_.report);
        }
    }
    return true;
}

void DesktopHost::shutdown() {
    // The scene goes first (its nodes still use the caches and the director), then the game's
    // delegate, the shared caches, the sound, and last the loop with its window and renderer.
    if (engine::Director::existingInstance()) engine::Director::destroyInstance();
    app_.reset();
    // Objects whose last reference is in the pool die here, while the caches and the renderer are
    // still there for their destructors.
    engine::AutoreleasePool::getInstance()->drain();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::FontTable::destroyInstance();
    engine::AudioEngine::destroyInstance();
    dump_.reset();
    loop_.reset();
    // Closed after the loop and the caches, so lines logged while they are torn down still have
    // their file.
    logFile_.reset();
    // Withdraws only this host's own table; a backend that somebody else has set since stays in
    // place.
    if (engine::HostBridge::getBackend() == &hostTable_) engine::HostBridge::setBackend(nullptr);
}

}  // namespace desktop
