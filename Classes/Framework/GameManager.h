#pragma once

#include <functional>
#include <string>
#include <utility>

class EquipLayer;
class GameDataFile;
class GamePlatform;
class GameState;
class Inventory;
class LifeSystemLayer;
class MainMenuLayer;
class PlayLayer;
class ShopLayer;
class ShopListLayer;
class TitleLayer;

/// What the live main menu does for the records; it installs these when it registers itself.
struct MainMenuHooks {
    std::function<void()> updateTopaz;       ///< shows the gem balance again
    std::function<void()> updateCoin;        ///< shows the coin balance again
    std::function<void()> updateLevelGauge;  ///< shows the level and experience bar again
};

/// What the live life bar does for the lives record; installed when it registers itself.
struct LifeBarHooks {
    std::function<void()> runTimer;      ///< shows the count, starts the regeneration step if due
    std::function<void()> stopLifeTime;  ///< stops the per-frame regeneration step
};

/// What the live play screen does for the states and the records; installed when it registers.
struct PlayHooks {
    std::function<void()> pushPause;                        ///< opens the pause pop-up
    std::function<void(GameState*)> popPause;               ///< closes it, the state as token
    std::function<void()> restartGame;                      ///< starts the next game
    std::function<void()> pushResult;                       ///< opens the result pop-up
    std::function<void(const std::string&)> showQuestNoti;  ///< queues an in-game quest notice
    std::function<void(unsigned)> setPauseTickCount;        ///< the tick (ms) of going away
    std::function<unsigned()> getPauseTickCount;            ///< that tick (ms)
    std::function<void(unsigned)> addStartTickCount;        ///< moves the timer's start on (ms)
};

/// The hub every screen reaches through Instance(): it owns the save file and the equipped-item
/// inventory, holds the current game state and non-owning pointers to the live screens (each
/// screen stores itself and puts null back when it goes), and a few flags screens share.
///
/// The screens' classes arrive with their own screens; until then a screen's services to the
/// records go through the hooks above, which the screen installs together with its pointer.
/// Setting a screen's pointer to null removes its hooks.
class GameManager {
public:
    static GameManager* Instance();
    static void ReleaseInstance();
    /// True while the manager exists (it is not created by asking).
    static bool HasInstance();

    virtual ~GameManager();

    /// Loads the save file and applies its music and sound switches.
    void Init();
    /// Loads every shared asset (the loading screen calls it).
    void Load();
    /// Makes `state` current and runs its Init(); nothing when it is already current.
    void ChangeState(GameState* state);
    /// Makes `state` current without running its Init().
    void SetState(GameState* state) { gameState_ = state; }
    GameState* GetGameState() const { return gameState_; }

    /// The save file (owned).
    GameDataFile* GetGameDataFile() { return gameDataFile_; }
    /// The items equipped for the next game (owned).
    Inventory* GetItemInventory() { return itemInventory_; }
    /// The online records and server client (owned); null until the online layer exists.
    GamePlatform* GetGamePlatform() { return gamePlatform_; }

    // The live screens, or null (not owned).
    MainMenuLayer* GetMainMenuLayer() const { return mainMenuLayer_; }
    void SetMainMenuLayer(MainMenuLayer* layer);
    PlayLayer* GetPlayLayer() const { return playLayer_; }
    void SetPlayLayer(PlayLayer* layer);
    TitleLayer* GetTitleLayer() const { return titleLayer_; }
    void SetTitleLayer(TitleLayer* layer) { titleLayer_ = layer; }
    ShopLayer* GetShopLayer() const { return shopLayer_; }
    void SetShopLayer(ShopLayer* layer) { shopLayer_ = layer; }
    EquipLayer* GetEquipLayer() const { return equipLayer_; }
    void SetEquipLayer(EquipLayer* layer) { equipLayer_ = layer; }
    LifeSystemLayer* GetLifeSystemLayer() const { return lifeSystemLayer_; }
    void SetLifeSystemLayer(LifeSystemLayer* layer);
    ShopListLayer* GetShopListLayer() const { return shopListLayer_; }
    void SetShopListLayer(ShopListLayer* layer) { shopListLayer_ = layer; }

    /// File name of the background music now playing ("bgm_play.mp3").
    std::string GetCurrentBGM() const { return currentBGM_; }
    void SetCurrentBGM(std::string name) { currentBGM_ = std::move(name); }
    /// True while an exit confirmation box is open.
    bool GetIsKeyBackClicked() const { return isKeyBackClicked_; }
    void SetIsKeyBackClicked(bool clicked) { isKeyBackClicked_ = clicked; }
    /// The push registration id the host handed over.
    std::string GetUserPushNotificationId() const { return userPushNotificationId_; }
    void SetUserPushNotificationId(std::string id) { userPushNotificationId_ = std::move(id); }

    /// Asks the host to hide its web view.
    void HideWebView();

    // Screen hooks (see the class comment).
    void SetMainMenuHooks(MainMenuHooks hooks) { mainMenuHooks_ = std::move(hooks); }
    void SetLifeBarHooks(LifeBarHooks hooks) { lifeBarHooks_ = std::move(hooks); }
    void SetPlayHooks(PlayHooks hooks) { playHooks_ = std::move(hooks); }
    const PlayHooks& GetPlayHooks() const { return playHooks_; }

    /// Refreshes the main menu's gem label while the main menu is the current state.
    void UpdateMainMenuTopaz();
    /// Refreshes the main menu's coin label while the main menu is the current state.
    void UpdateMainMenuCoin();
    /// Refreshes the main menu's level gauge, if a main menu is live.
    void UpdateMainMenuLevelGauge();
    /// Runs the registered life bar's timer, if one is registered.
    void RunLifeBarTimer();
    /// Stops the registered life bar's regeneration step, if one is registered.
    void StopLifeBarTime();
    /// Queues an in-game quest notice on the live play screen, if there is one.
    void ShowPlayQuestNoti(const std::string& title);

private:
    GameManager();

    // In the order the hub has always declared them.
    GameState* gameState_ = nullptr;
    std::string userPushNotificationId_;
    GameDataFile* gameDataFile_ = nullptr;
    MainMenuLayer* mainMenuLayer_ = nullptr;
    PlayLayer* playLayer_ = nullptr;
    TitleLayer* titleLayer_ = nullptr;
    ShopLayer* shopLayer_ = nullptr;
    Inventory* itemInventory_ = nullptr;
    EquipLayer* equipLayer_ = nullptr;
    LifeSystemLayer* lifeSystemLayer_ = nullptr;
    ShopListLayer* shopListLayer_ = nullptr;
    // Owned once the online layer exists; null until then, and every caller tests for it.
    GamePlatform* gamePlatform_ = nullptr;
    std::string currentBGM_;
    bool isKeyBackClicked_ = false;

    MainMenuHooks mainMenuHooks_;
    LifeBarHooks lifeBarHooks_;
    PlayHooks playHooks_;
};
