/*
 * Creates and deletes the state singletons, maps them to and from their class names, and puts a
 * new scene on the stage. Slot() holds the one pointer per state type that the macro's Instance()
 * and ReleaseInstance() share. The name table stores functions instead of objects, so building it
 * creates no state. A state's Init() looks up the registered screens at the moment of the call, so
 * the screens must be registered before a state is entered for it to show something.
 */
#include "Framework/GameStates.h"

#include "Framework/GameScreens.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace {

// Each state's one object. What entering a state does belongs to the screens (GameScreens): the
// framework cannot see them.
template <typename State>
State*& Slot() {
    // Each State type instantiates its own copy of this static. Returning a reference lets
    // ReleaseInstance() clear the very pointer that Instance() tests.
    static State* instance = nullptr;
    return instance;
}

struct NamedState {
    const char* name;
    GameState* (*instance)();
    bool (*is)(const GameState*);
};

template <typename State>
GameState* InstanceOf() {
    return State::Instance();
}

template <typename State>
bool Is(const GameState* state) {
    // Tests the object's type instead of comparing it with Instance(), so asking for a name never
    // creates a state.
    return dynamic_cast<const State*>(state) != nullptr;
}

template <typename State>
constexpr NamedState Entry(const char* name) {
    return NamedState{name, &InstanceOf<State>, &Is<State>};
}

const NamedState kStates[] = {
    Entry<ProducerLogoState>("ProducerLogoState"),
    Entry<LoadingState>("LoadingState"),
    Entry<IntroState>("IntroState"),
    Entry<TitleState>("TitleState"),
    Entry<MainMenuState>("MainMenuState"),
    Entry<PlayState>("PlayState"),
    Entry<PauseState>("PauseState"),
    Entry<ResumeState>("ResumeState"),
    Entry<RestartState>("RestartState"),
    Entry<GameOverState>("GameOverState"),
};

}  // namespace

#define TOVARO_STATE_SINGLETON(State)          \
    State* State::Instance() {                 \
        State*& slot = Slot<State>();          \
        if (slot == nullptr) slot = new State; \
        return slot;                           \
    }                                          \
    void State::ReleaseInstance() {            \
        State*& slot = Slot<State>();          \
        delete slot;                           \
        slot = nullptr;                        \
    }                                          \
    void State::Init() {                       \
        GameScreens::Get()->EnterState(this);  \
    }

TOVARO_STATE_SINGLETON(ProducerLogoState)
TOVARO_STATE_SINGLETON(LoadingState)
TOVARO_STATE_SINGLETON(IntroState)
TOVARO_STATE_SINGLETON(TitleState)
TOVARO_STATE_SINGLETON(MainMenuState)
TOVARO_STATE_SINGLETON(PlayState)
TOVARO_STATE_SINGLETON(PauseState)
TOVARO_STATE_SINGLETON(ResumeState)
TOVARO_STATE_SINGLETON(RestartState)
TOVARO_STATE_SINGLETON(GameOverState)

#undef TOVARO_STATE_SINGLETON

GameState* GameStates::Find(const std::string& name) {
    // Only the matching row's function runs: "PlayState" creates that state if needed and leaves
    // the other rows alone. The match is exact, so "playstate" falls through to null.
    for (const NamedState& state : kStates)
        if (name == state.name) return state.instance();
    return nullptr;
}

const char* GameStates::NameOf(const GameState* state) {
    if (state == nullptr) return nullptr;
    for (const NamedState& entry : kStates)
        if (entry.is(state)) return entry.name;
    return nullptr;
}

void GameStates::FadeToScene(engine::Scene* scene) {
    if (scene == nullptr) return;
    engine::Director* director = engine::Director::getInstance();
    // A fade needs an outgoing scene, so the first scene is run directly.
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
        return;
    }
    director->replaceScene(engine::TransitionFade::create(kFadeSeconds, scene));
}
