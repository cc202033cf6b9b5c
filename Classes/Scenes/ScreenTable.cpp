#include "Scenes/ScreenTable.h"

#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Scenes/Intro/IntroLayer.h"
#include "Scenes/Intro/LoadingLayer.h"
#include "Scenes/Intro/ProducerLogoLayer.h"
#include "Scenes/LifeSystem/LifeSystemLayer.h"
#include "Scenes/MainMenu/MainMenuLayer.h"
#include "Scenes/Play/Enemy.h"
#include "Scenes/Play/EnemyStates.h"
#include "Scenes/Play/PlayLayer.h"
#include "Scenes/Title/TitleLayer.h"
#include "engine/base/Log.h"

namespace {

using SceneFactory = engine::Scene* (*)();
// What a play-screen state does to the live play screen; `state` is the state entered.
using PlayOperation = void (*)(PlayLayer* play, GameState* state);

// One game state and what entering it does: a fade to `scene()`, or `onPlay` on the live play
// screen. A row with neither names a screen that is not built yet. `sheets` are the shared
// sheets (AssetManager::SheetUse) the screen and what it opens show: their pictures are made
// ready before the screen is made, so that none is decoded while it plays, and once it has
// arrived the renderer lets go of the others. The logo and loading screens show none of them
// (the loading screen loads them) and release nothing.
struct ScreenRow {
    bool (*is)(const GameState* state);
    const char* screenName;
    SceneFactory scene;
    PlayOperation onPlay;
    unsigned sheets;
};

template <typename State>
bool Is(const GameState* state) {
    return dynamic_cast<const State*>(state) != nullptr;
}

// A state with a screen of its own.
template <typename State>
constexpr ScreenRow Screen(const char* screenName, SceneFactory scene, unsigned sheets = 0) {
    return ScreenRow{&Is<State>, screenName, scene, nullptr, sheets};
}

// A state of the live play screen.
template <typename State>
constexpr ScreenRow OnPlay(PlayOperation operation) {
    return ScreenRow{&Is<State>, "PlayLayer", nullptr, operation, 0};
}

// Every game state, in the order of the game's walk through them. A screen that arrives turns its
// null into its scene factory: Screen<TitleState>("TitleLayer", &TitleLayer::scene).
const ScreenRow kRows[] = {
    Screen<ProducerLogoState>("ProducerLogoLayer", &ProducerLogoLayer::scene),
    Screen<LoadingState>("LoadingLayer", &LoadingLayer::scene),
    Screen<IntroState>("IntroLayer", &IntroLayer::scene, AssetManager::kStartSheets),
    Screen<TitleState>("TitleLayer", &TitleLayer::scene, AssetManager::kStartSheets),
    Screen<MainMenuState>("MainMenuLayer", &MainMenuLayer::scene, AssetManager::kMenuSheets),
    Screen<PlayState>("PlayLayer", &PlayLayer::scene, AssetManager::kPlaySheets),
    OnPlay<PauseState>([](PlayLayer* play, GameState*) { play->PushPause(); }),
    // The state itself is the token PopPause acts on (resume).
    OnPlay<ResumeState>([](PlayLayer* play, GameState* state) { play->PopPause(state); }),
    OnPlay<RestartState>([](PlayLayer* play, GameState*) { play->RestartGame(); }),
    OnPlay<GameOverState>([](PlayLayer* play, GameState*) { play->PushResult(); }),
};

const ScreenRow* RowOf(const GameState* state) {
    for (const ScreenRow& row : kRows)
        if (row.is(state)) return &row;
    return nullptr;
}

PlayLayer* LivePlayLayer() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetPlayLayer() : nullptr;
}

}  // namespace

ScreenTable& ScreenTable::Instance() {
    static ScreenTable table;  // no state: safe to outlive everything
    return table;
}

void ScreenTable::Register() {
    GameScreens::Register(&Instance());
}

void ScreenTable::Unregister() {
    if (GameScreens::Get() == &Instance()) GameScreens::Register(nullptr);
}

void ScreenTable::EnterState(GameState* state) {
    const ScreenRow* row = RowOf(state);
    if (row == nullptr) {
        GameScreens::EnterState(state);
        return;
    }
    if (row->onPlay != nullptr) {
        if (PlayLayer* play = LivePlayLayer())
            row->onPlay(play, state);
        else
            engine::log("%s: no play screen is live; nothing to do", GameStates::NameOf(state));
        return;
    }
    if (row->scene == nullptr) {
        engine::log("%s is not built yet", row->screenName);
        return;
    }
    const unsigned sheets = row->sheets;
    if (sheets != 0) AssetManager::Instance()->PrepareImages(sheets);
    engine::Scene* scene = row->scene();
    if (scene != nullptr && sheets != 0)
        scene->setOnArrival([sheets] { AssetManager::Instance()->ReleaseImages(sheets); });
    GameStates::FadeToScene(scene);
}

namespace {

MainMenuLayer* LiveMainMenu() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetMainMenuLayer() : nullptr;
}

LifeSystemLayer* LiveLifeBar() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetLifeSystemLayer() : nullptr;
}

}  // namespace

void ScreenTable::UpdateMainMenuTopaz() {
    if (MainMenuLayer* menu = LiveMainMenu()) menu->UpdateTopaz();
}

void ScreenTable::UpdateMainMenuCoin() {
    if (MainMenuLayer* menu = LiveMainMenu()) menu->UpdateCoin();
}

void ScreenTable::UpdateMainMenuLevelGauge() {
    if (MainMenuLayer* menu = LiveMainMenu()) menu->UpdateLevelGauge();
}

void ScreenTable::RunLifeBarTimer() {
    if (LifeSystemLayer* bar = LiveLifeBar()) bar->RunTimer();
}

void ScreenTable::StopLifeBarTime() {
    if (LifeSystemLayer* bar = LiveLifeBar()) bar->StopLifeTime();
}

void ScreenTable::ShowPlayQuestNoti(const std::string& title) {
    if (PlayLayer* play = LivePlayLayer()) play->ShowQuestNoti(title);
}

Enemy* ScreenTable::CreateEnemy(int id, const std::string& kindName, BlockColor color,
                                bool display) {
    auto* enemy = new Enemy(id, kindName, display);
    enemy->autorelease();
    enemy->SetEnemyColor(color);
    return enemy;
}

void ScreenTable::ReleaseSingletons() {
    Enemy_Idle::ReleaseInstance();
    Enemy_Eat::ReleaseInstance();
    Enemy_Happy::ReleaseInstance();
    Enemy_Angry::ReleaseInstance();
    Enemy_Attack::ReleaseInstance();
    Enemy_Damage::ReleaseInstance();
}
