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
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/MsgBox.h"
#include "Platform/GamePlatform.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/storage/UserDefault.h"

namespace {

GameManager* gGameManager = nullptr;

// The save file's name inside the data directory.
constexpr const char* kSaveFileName = "gameData.dat";
// The host method that hides the host's web view.
constexpr const char* kHideWebViewMethod = "HideWebView";

// What the player is told when the save data is there but cannot be read: nothing this run
// earns can be kept, and the files are left alone so a fix of the permissions brings it back.
constexpr const char* kStorageWarningText =
    "无法读取游戏存档，\n本次游戏进度将不会保存。\n请检查存储权限后重新启动。";
constexpr const char* kWarningTitle = "Warning";
// The per-frame retry of the warning, until a scene with a game layer runs and the box's
// pictures are loaded.
constexpr const char* kStorageWarningKey = "GameManager.storageWarning";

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
    if (engine::Director* director = engine::Director::existingInstance())
        director->getScheduler()->unschedule(kStorageWarningKey, this);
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

    storageFailure_ = gameDataFile_->GetReadFailure();
    if (storageFailure_.empty())
        storageFailure_ = engine::UserDefault::getInstance()->getReadFailure();
    if (storageFailure_.empty() || storageWarned_) return;
    storageWarned_ = true;
    engine::log(
        "GameManager: the player's data cannot be read (%s); the player is told, and "
        "nothing is saved this run",
        storageFailure_.c_str());
    if (ShowStorageWarning()) return;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) {
            if (ShowStorageWarning())
                engine::Director::getInstance()->getScheduler()->unschedule(kStorageWarningKey,
                                                                            this);
        },
        this, kStorageWarningKey, 0, false);
}

bool GameManager::ShowStorageWarning() {
    engine::Director* director = engine::Director::existingInstance();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) return false;
    // The box's pictures come with the shared sheets (the loading screen's work).
    if (engine::SpriteFrameCache::getInstance()->findSpriteFrame(MsgBox::kBackgroundFrame) ==
        nullptr)
        return false;
    GameLayer* owner = nullptr;  // the topmost one
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<GameLayer*>(child)) owner = layer;
    if (owner == nullptr) return false;
    MsgBox* box = MsgBox::create();
    box->SetTag(GameLayer::kStorageWarningMsgBoxTag);
    box->Init(MSGBOX_OK, kStorageWarningText, kWarningTitle, owner, true, nullptr);
    return true;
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

bool GameManager::SaveSaveData() {
    return gameDataFile_->Save();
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
