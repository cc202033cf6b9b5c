#pragma once

#include <string>

class GameData;

/// The game above the records, as the records see it. Data/ is the game's lowest layer and
/// includes no framework or screen header: the game manager registers itself here for as long as
/// it exists (`GameManager` implements this), and the records reach the save file, the current
/// state and the live screens only through it. With no hub registered (a record used on its own)
/// a record keeps its values and tells nobody.
class RecordHub {
public:
    /// The registered hub, or null.
    static RecordHub* Get();
    /// Registers `hub` (not owned); null removes the registration.
    static void Register(RecordHub* hub);

    virtual ~RecordHub() = default;

    /// The save file's player record (the hub owns the file).
    virtual GameData* GetSaveData() = 0;
    /// Writes the save file now; false (logged) when it could not be written.
    virtual bool SaveSaveData() = 0;
    /// True while the main menu is the current state.
    virtual bool IsMainMenuState() const = 0;
    /// True while a game is the current state (`PlayState`).
    virtual bool IsPlayState() const = 0;

    // What the records ask of the live screens; each does nothing while that screen is not live.
    /// Shows the gem balance on the main menu again, while the main menu is the current state.
    virtual void UpdateMainMenuTopaz() = 0;
    /// Shows the coin balance on the main menu again, while the main menu is the current state.
    virtual void UpdateMainMenuCoin() = 0;
    /// Shows the level and the experience bar on the main menu again.
    virtual void UpdateMainMenuLevelGauge() = 0;
    /// Shows the lives on the life bar and starts its regeneration step when one is due.
    virtual void RunLifeBarTimer() = 0;
    /// Stops the life bar's regeneration step.
    virtual void StopLifeBarTime() = 0;
    /// Queues an in-game quest notice with `title` on the play screen.
    virtual void ShowPlayQuestNoti(const std::string& title) = 0;
};
