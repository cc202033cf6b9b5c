#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class NativeHostTable;
}  // namespace engine

namespace desktop {

struct HostOptions;

/// What the game gives the desktop host. Every member may be empty; the host then uses its own
/// stand-in (the demo application) or reports that the feature needs the game.
struct GameHooks {
    /// Makes the game's application delegate; the host owns it and calls `run()` on it.
    std::function<std::unique_ptr<engine::Application>()> createApplication;
    /// Enters the game state named by its class name ("PlayState") once the application has
    /// launched. Returns false with `*error` set when there is no such state.
    std::function<bool(const std::string& stateName, std::string* error)> enterState;
    /// Adds the game's host methods to the host's native table (after the host's own, so the
    /// game may replace them). `options` is the command line.
    std::function<void(engine::NativeHostTable& table, const HostOptions& options)> addHostMethods;
    /// The host's start call into the game, made once the application has launched (before
    /// `enterState`).
    std::function<void()> startGame;
    /// Runs before every frame the host runs (also while the director is paused): host-side work
    /// that answers the game later, and what the host draws over the game.
    std::function<void()> beforeFrame;
};

/// Where the game plugs itself into the desktop host. A source file of the host that is built
/// with the game registers it from a static initialiser, so that the host itself never names
/// game classes:
///
///     static const bool kRegistered = (desktop::GameRegistry::registerGame(hooks()), true);
class GameRegistry {
public:
    /// Installs the game's hooks, replacing earlier ones.
    static void registerGame(GameHooks hooks);
    /// The game's hooks, or null while no game is built into the host.
    static const GameHooks* game();
};

}  // namespace desktop
