#include "Framework/GameManager.h"

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/ThemeData.h"
#include "Framework/AssetManager.h"
#include "Framework/FrameworkDumpSections.h"
#include "Framework/GameDumpSections.h"
#include "Framework/GameScreens.h"
#include "Framework/GameSingletons.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Platform/GamePlatform.h"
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
    // The records below reach the manager through Instance() and as their hub while they are
    // built.
    gGameManager = this;
    RecordHub::Register(this);

    itemInventory_ = std::make_unique<Inventory>();
    gamePlatform_ = std::make_unique<GamePlatform>();
    gameDataFile_ = std::make_unique<GameDataFile>(kSaveFileName);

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
    // From here on the records act alone: the save file goes below.
    if (RecordHub::Get() == this) RecordHub::Register(nullptr);

    // The platform goes first, then the save file object and the inventory.
    gamePlatform_.reset();
    gameDataFile_.reset();
    itemInventory_.reset();

    engine::HttpClient::destroyInstance();  // requests still in flight are abandoned
    AssetManager::Instance()->UnloadAssets();
    ReleaseGameSingletons();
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

void GameManager::HideWebView() {
    engine::HostBridge::callStaticVoid(kHideWebViewMethod);
}

GameData* GameManager::GetSaveData() {
    return gameDataFile_->GetGameData();
}

bool GameManager::IsMainMenuState() const {
    return gameState_ == MainMenuState::Instance();
}

bool GameManager::IsPlayState() const {
    return gameState_ == PlayState::Instance();
}

void GameManager::UpdateMainMenuTopaz() {
    if (IsMainMenuState()) GameScreens::Get()->UpdateMainMenuTopaz();
}

void GameManager::UpdateMainMenuCoin() {
    if (IsMainMenuState()) GameScreens::Get()->UpdateMainMenuCoin();
}

void GameManager::UpdateMainMenuLevelGauge() {
    GameScreens::Get()->UpdateMainMenuLevelGauge();
}

void GameManager::RunLifeBarTimer() {
    GameScreens::Get()->RunLifeBarTimer();
}

void GameManager::StopLifeBarTime() {
    GameScreens::Get()->StopLifeBarTime();
}

void GameManager::ShowPlayQuestNoti(const std::string& title) {
    GameScreens::Get()->ShowPlayQuestNoti(title);
}
