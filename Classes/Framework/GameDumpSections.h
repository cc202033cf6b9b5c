#pragma once

/// The game's sections of the engine's state dump: "gameData", "settings", "player", "lives",
/// "quests", "stats", "inventory" and "state". The game manager registers them while it exists.
class GameDumpSections {
public:
    static void Register();
    static void Remove();
};
