#pragma once

#include <string>

#include "Framework/GameState.h"

namespace engine {
class Scene;
}

// The ten scene-level states. Each is a singleton: Instance() creates it on first use and
// ReleaseInstance() deletes it and resets the pointer.

/// The logo screen.
class ProducerLogoState : public GameState {
public:
    static ProducerLogoState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    ProducerLogoState() = default;
};

/// The loading screen (all shared assets).
class LoadingState : public GameState {
public:
    static LoadingState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    LoadingState() = default;
};

/// The intro screen.
class IntroState : public GameState {
public:
    static IntroState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    IntroState() = default;
};

/// The title screen (online synchronisation).
class TitleState : public GameState {
public:
    static TitleState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    TitleState() = default;
};

/// The main menu.
class MainMenuState : public GameState {
public:
    static MainMenuState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    MainMenuState() = default;
};

/// A game on the play screen.
class PlayState : public GameState {
public:
    static PlayState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    PlayState() = default;
};

/// The pause pop-up over the live play screen.
class PauseState : public GameState {
public:
    static PauseState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    PauseState() = default;
};

/// The token the pause pop-up's resume button hands to the play screen.
class ResumeState : public GameState {
public:
    static ResumeState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    ResumeState() = default;
};

/// The next game on the same play screen.
class RestartState : public GameState {
public:
    static RestartState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    RestartState() = default;
};

/// The result pop-up after a game.
class GameOverState : public GameState {
public:
    static GameOverState* Instance();
    static void ReleaseInstance();
    void Init() override;

private:
    GameOverState() = default;
};

/// Finding states by class name (the desktop host's --state NAME, the state dump) and the fade
/// every screen state uses.
class GameStates {
public:
    /// The state whose class name is `name` ("PlayState"), created if needed; null for an
    /// unknown name.
    static GameState* Find(const std::string& name);
    /// The class name of `state` ("PlayState"); null for null or an unknown state.
    static const char* NameOf(const GameState* state);
    /// Replaces the running scene with `scene` through a fade to black of kFadeSeconds (or runs
    /// it when no scene runs yet).
    static void FadeToScene(engine::Scene* scene);
    /// Length of the fade between screens (seconds).
    static constexpr float kFadeSeconds = 0.5f;
};
