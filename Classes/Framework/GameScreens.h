#pragma once

#include <string>

class Enemy;
class GameState;
enum BlockColor : int;

/// The screens, as the layers below them see them. Framework/ and Data/ include no screen
/// header: the screens' own layer implements this (`ScreenTable` in Scenes/, one row per game
/// state) and the application registers it when it is created (`AppDelegate`). A program that
/// registers nothing (a test of the records alone) gets the defaults below: a state that is
/// entered logs that no screen answers it, and the rest does nothing.
class GameScreens {
public:
    /// The registered screens; while none are registered, an object with the defaults below
    /// (never null).
    static GameScreens* Get();
    /// Registers `screens` (not owned); null removes the registration.
    static void Register(GameScreens* screens);

    virtual ~GameScreens() = default;

    /// What entering `state` shows (a fade to its screen's scene) or does (its operation on the
    /// live play screen). The manager's `ChangeState` comes here through the state's Init().
    virtual void EnterState(GameState* state);

    // What the records ask of the live screens, through the manager's rules (RecordHub); each
    // does nothing while that screen is not live.
    virtual void UpdateMainMenuTopaz() {}
    virtual void UpdateMainMenuCoin() {}
    virtual void UpdateMainMenuLevelGauge() {}
    virtual void RunLifeBarTimer() {}
    virtual void StopLifeBarTime() {}
    virtual void ShowPlayQuestNoti(const std::string& /*title*/) {}

    /// A gallery animal for `GameObjectFactory::CreateEnemy` (autoreleased), or null (logged)
    /// when no screens are registered.
    virtual Enemy* CreateEnemy(int id, const std::string& kindName, BlockColor color, bool display);
    /// Releases the screens' own singletons (the animals' six states), in their order; part of
    /// `ReleaseGameSingletons()`.
    virtual void ReleaseSingletons() {}
};
