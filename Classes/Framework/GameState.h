#pragma once

/// A scene-level state of the game. Entering it (`GameManager::ChangeState`) runs `Init()`, which
/// shows the state's screen or drives the live play screen. States hold no data; each concrete
/// state is a singleton, and identity tells which state is current.
class GameState {
public:
    virtual ~GameState() = default;
    /// What entering the state does.
    virtual void Init() = 0;
};
