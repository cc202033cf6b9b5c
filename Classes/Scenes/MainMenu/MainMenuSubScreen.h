#pragma once

class GameLayer;

/// What every sub-screen of the main menu does with the main menu when it comes and goes: on
/// entering the stage it becomes the main menu's current sub-screen, and its `Close()` (the main
/// menu's next bottom button) clears that and removes the screen. Without a live main menu (a
/// screen opened on its own, in tests and scenarios) only the removal happens.
class MainMenuSubScreen {
public:
    /// `screen` becomes the live main menu's current sub-screen.
    static void Enter(GameLayer* screen);
    /// The main menu forgets `screen` (when it is its current sub-screen), then `screen` is
    /// removed from its parent with clean-up. It stays alive until the frame ends, so the caller
    /// (one of its own handlers, or the main menu's) may go on using it.
    static void Close(GameLayer* screen);
    /// The live main menu forgets `screen` when it is its current sub-screen.
    static void Forget(GameLayer* screen);
};
