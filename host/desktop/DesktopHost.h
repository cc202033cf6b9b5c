#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/host/NativeHostTable.h"
#include "host/desktop/CommandLine.h"

namespace engine {
class Application;
}

namespace desktop {

class AppTour;
class Autoplay;
class StartupTapper;
class EngineLogFile;
class FrameLoop;
class HostStateDump;
class Scenario;

/// The desktop host application: it stands in for the phone's host. It sets up the files, the
/// host methods and a main loop (a window, or headless), launches the game's application
/// delegate (`GameHost`), then runs the scenario, the frames asked for, and writes the final
/// screenshot and dump.
///
/// A test build may hand it a demonstration to run in place of the game with `--demo` (the
/// engine's demonstration screen, tests/host/demo); the shipped `tovaro` has none and refuses
/// `--demo`.
class DesktopHost {
public:
    /// Exit codes of the process.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailed = 1;  ///< a scenario step failed, or the run could not go on
    static constexpr int kExitUsage = 2;   ///< the command line was wrong

    /// Makes an application delegate the host runs in place of the game.
    using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;

    /// A host of the game; with `demo`, `--demo` runs what it makes instead (without the game's
    /// host methods, start call, states or bot).
    explicit DesktopHost(const HostOptions& options, ApplicationFactory demo = {});
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    /// Runs the whole session. Returns the process's exit code; failures were printed to stderr.
    int run();

    /// A whole process: reads the command line (`--help` prints the synopsis, a wrong one the
    /// reason and the synopsis), then runs a host with `demo`. Returns the exit code.
    static int main(int argc, const char* const* argv, ApplicationFactory demo = {});

    /// The data directory the options select: --data-dir, else $XDG_DATA_HOME/tovaro, else
    /// ~/.local/share/tovaro; "" when none can be found. Without a trailing "/".
    static std::string defaultDataDir(const HostOptions& options);

private:
    /// True unless --demo runs the demonstration in place of the game.
    bool runsGame() const { return !options_.demo; }
    /// The nickname the tour gives the player.
    std::string tourNickname() const;
    bool setUpFiles();
    bool openLoop(bool pictures);
    bool launch();
    bool enterState();
    bool runScenario(Scenario& scenario);
    bool runRequestedFrames();
    bool writeOutputs();
    void shutdown();
    void fail(const std::string& message) const;
    void say(const std::string& message) const;

    HostOptions options_;
    ApplicationFactory demo_;
    std::string dataDir_;
    engine::NativeHostTable hostTable_;
    std::unique_ptr<EngineLogFile> logFile_;        // --log: where the engine's lines go
    std::unique_ptr<Autoplay> autoplay_;            // --autoplay: the bot, acting before each frame
    std::unique_ptr<StartupTapper> startupTapper_;  // --autoplay: its way to the main menu
    std::unique_ptr<AppTour> tour_;                 // --tour: the errands between games
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<HostStateDump> dump_;
    engine::TimeOfDay start_;
};

}  // namespace desktop
