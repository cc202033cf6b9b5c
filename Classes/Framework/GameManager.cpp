#include "Framework/GameManager.h"

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Data/ThemeData.h"
#include "Framework/AssetManager.h"
#include "Framework/FrameworkDumpSections.h"
#include "Framework/GameDumpSections.h"
#include "Framework/GameStates.h"
#include "Framework/ParticleManager.h"
#include "Framework/SoundManager.h"
#include "Scenes/Play/EnemyStates.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpClient.h"

namespace {

GameManager* gGameManager = nullptr;

// The save file's name inside the data directory.
constexpr const char* kSaveFileName = "gameData.dat";
// The host method that hides the host's web view.
constexpr const char* kHideWebViewMethod = "HideWebView";

}  // namespace

GameManager* GameManager::Instance() {
    if (gGameManager == nullptr) gGameManager = new GameManager;
    return gGameManager;
}

void GameManager::ReleaseInstance() {
    delete gGameManager;
    gGameManager = nullptr;
}

bool GameManager::HasInstance() {
    return gGameManager != nullptr;
}

GameManager::GameManager() {
    // The records below reach the manager through Instance() while they are built.
    gGameManager = this;

    itemInventory_ = new Inventory;
    // The online owner GamePlatform is created here once the online layer exists.
    gameDataFile_ = new GameDataFile(kSaveFileName);

    // These records read the settings store at once.
    ThemeData::Instance();
    MyInformation::Instance();
    PlayerDataManager::Instance();

    GameDumpSections::Register();
    FrameworkDumpSections::Register();
}

GameManager::~GameManager() {
    FrameworkDumpSections::Remove();
    GameDumpSections::Remove();

    // The online owner GamePlatform is deleted here once it exists (first of the three).
    delete gameDataFile_;
    gameDataFile_ = nullptr;
    delete itemInventory_;
    itemInventory_ = nullptr;

    engine::HttpClient::destroyInstance();  // requests still in flight are abandoned
    AssetManager::Instance()->UnloadAssets();
    AssetManager::ReleaseInstance();
    SoundManager::ReleaseInstance();
    ParticleManager::ReleaseInstance();

    TitleState::ReleaseInstance();
    MainMenuState::ReleaseInstance();
    PlayState::ReleaseInstance();
    PauseState::ReleaseInstance();
    ResumeState::ReleaseInstance();
    GameOverState::ReleaseInstance();
    RestartState::ReleaseInstance();
    ProducerLogoState::ReleaseInstance();
    // The six animal state singletons are released here, before the records.
    Enemy_Idle::ReleaseInstance();
    Enemy_Eat::ReleaseInstance();
    Enemy_Happy::ReleaseInstance();
    Enemy_Angry::ReleaseInstance();
    Enemy_Attack::ReleaseInstance();
    Enemy_Damage::ReleaseInstance();

    MyInformation::ReleaseInstance();
    QuestInformation::ReleaseInstance();
    QuestManager::ReleaseInstance();
    PlayerDataManager::ReleaseInstance();
    ThemeData::ReleaseInstance();
    LifeSystem::ReleaseInstance();
}

void GameManager::Init() {
    gameDataFile_->Load();  // a missing or rejected file leaves the defaults
    const GameData* data = gameDataFile_->GetGameData();
    SoundManager::Instance()->SetMusicEnabled(data->GetMusic());
    SoundManager::Instance()->SetSoundEnabled(data->GetSound());
}

void GameManager::Load() {
    AssetManager::Instance()->LoadAssets();
}

void GameManager::ChangeState(GameState* state) {
    if (state == gameState_) return;
    gameState_ = state;
    if (state != nullptr) state->Init();
}

void GameManager::SetMainMenuLayer(MainMenuLayer* layer) {
    mainMenuLayer_ = layer;
    if (layer == nullptr) mainMenuHooks_ = MainMenuHooks();
}

void GameManager::SetPlayLayer(PlayLayer* layer) {
    playLayer_ = layer;
    if (layer == nullptr) playHooks_ = PlayHooks();
}

void GameManager::SetLifeSystemLayer(LifeSystemLayer* layer) {
    lifeSystemLayer_ = layer;
    if (layer == nullptr) lifeBarHooks_ = LifeBarHooks();
}

void GameManager::HideWebView() {
    engine::HostBridge::callStaticVoid(kHideWebViewMethod);
}

void GameManager::UpdateMainMenuTopaz() {
    if (gameState_ != MainMenuState::Instance()) return;
    if (mainMenuHooks_.updateTopaz) mainMenuHooks_.updateTopaz();
}

void GameManager::UpdateMainMenuCoin() {
    if (gameState_ != MainMenuState::Instance()) return;
    if (mainMenuHooks_.updateCoin) mainMenuHooks_.updateCoin();
}

void GameManager::UpdateMainMenuLevelGauge() {
    if (mainMenuHooks_.updateLevelGauge) mainMenuHooks_.updateLevelGauge();
}

void GameManager::RunLifeBarTimer() {
    if (lifeBarHooks_.runTimer) lifeBarHooks_.runTimer();
}

void GameManager::StopLifeBarTime() {
    if (lifeBarHooks_.stopLifeTime) lifeBarHooks_.stopLifeTime();
}

void GameManager::ShowPlayQuestNoti(const std::string& title) {
    if (playHooks_.showQuestNoti) playHooks_.showQuestNoti(title);
}
