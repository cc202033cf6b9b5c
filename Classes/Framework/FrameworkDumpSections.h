#pragma once

/// The framework's sections of the engine's state dump, registered while the game manager
/// exists:
///   bgm       the background music the game says is playing (`GameManager::GetCurrentBGM`)
///   msgBoxes  the message boxes on stage, in the order they opened: `tag`, `type`, `text`
///   ui        the screens and pop-ups the player sees, with their labels and buttons (UiDump)
class FrameworkDumpSections {
public:
    static void Register();
    static void Remove();
};
