#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace desktop {

/// The scenario event `{"host": {"event": "open", "screen": CLASS, "parent": CLASS}}` (or
/// `{"host": {"open": CLASS}}`): opens one of the game's screens the way the screen that owns it
/// would, as a new child of the topmost game screen of the running scene (`parent` names another
/// screen class to add it to; the scene itself when it holds no game screen). It lets a scenario
/// show a screen before the screen that opens it is in the game, or without going through it.
/// The screens it knows: `screens()`.
class ScreenOpener {
public:
    /// Registers the event with `HostEvents`.
    static void registerEvents();
    /// The class names the event opens, sorted.
    static std::vector<std::string> screens();
    /// Opens `screen` on `parent` (a class name, or "" for the topmost screen). False with
    /// `*error` set for an unknown screen or parent, or no running scene.
    static bool open(const std::string& screen, const std::string& parent, std::string* error);
};

}  // namespace desktop
