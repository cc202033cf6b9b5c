#pragma once

#include <string>

#include "Framework/GameScreens.h"

/// The screens' answer to the layers below them: one table row per game state with its screen's
/// scene factory or, for a state of the live play screen, the play screen's operation; and what
/// the records ask of the live screens. The application registers the one table when it is
/// created (`Register()`), so that the framework, which cannot see a screen's class, can still
/// show one. ScreenTable.cpp holds the rows: a new screen changes its state's row to name its
/// `scene()`.
class ScreenTable : public GameScreens {
public:
    /// Registers the one table with the framework (`GameScreens::Register`).
    static void Register();
    /// Removes the registration, when it is this table's.
    static void Unregister();

    /// A fade to the state's screen; the play screen's operation for a play-screen state, or a
    /// log line when no play screen is live; a log line for a screen that is not built yet.
    void EnterState(GameState* state) override;

    void UpdateMainMenuTopaz() override;
    void UpdateMainMenuCoin() override;
    void UpdateMainMenuLevelGauge() override;
    void RunLifeBarTimer() override;
    void StopLifeBarTime() override;
    void ShowPlayQuestNoti(const std::string& title) override;

    Enemy* CreateEnemy(int id, const std::string& kindName, BlockColor color,
                       bool display) override;
    void ReleaseSingletons() override;

private:
    ScreenTable() = default;
    static ScreenTable& Instance();
};
