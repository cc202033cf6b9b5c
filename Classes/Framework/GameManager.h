#pragma once

#include <memory>
#include <string>
#include <utility>

#include "Data/RecordHub.h"

class GameDataFile;
class GamePlatform;
class GameState;
class Inventory;

/// The live screens the manager points to, one line each. Every `X(Screen)` gives the pair
/// `Screen* GetScreen() const` and `void SetScreen(Screen*)` (`GetPlayLayer`/`SetPlayLayer`,
/// `GetMainMenuLayer`/`SetMainMenuLayer`, ...): a non-owning pointer that the screen sets when it
/// enters the stage and puts back to null when it goes, so null means "not live". A new screen
/// adds its line here; the framework never calls a screen through these (it cannot see the
/// screens' classes), only the screens and the application do.
#define TOVARO_LIVE_SCREENS(X) \
    X(MainMenuLayer)           \
    X(PlayLayer)               \
    X(TitleLayer)              \
    X(ShopLayer)               \
    X(EquipLayer)              \
    X(LifeSystemLayer)         \
    X(ShopListLayer)

#define TOVARO_DECLARE_SCREEN(Screen) class Screen;
TOVARO_LIVE_SCREENS(TOVARO_DECLARE_SCREEN)
#undef TOVARO_DECLARE_SCREEN

/// The hub every screen reaches through Instance(): it owns the save file, the equipped-item
/// inventory and the online owner, holds the current game state and the live screens' pointers
/// (above), and a few flags screens share. The records reach it as their `RecordHub`; it reaches
/// the screens only through what the screens registered (`GameScreens`).
class GameManager : public RecordHub {
public:
    static GameManager* Instance();
    static void ReleaseInstance();
    /// True while the manager exists (it is not created by asking).
    static bool HasInstance();

    ~GameManager() override;

    /// Loads the save file and applies its music and sound switches. When the save file or the
    /// settings store is there but cannot be read (left alone and not written this run), it
    /// tells the player once, with a message box on the running scene's game layer as soon as
    /// there is one and the shared sheets with the box's pictures are loaded (tag
    /// `GameLayer::kStorageWarningMsgBoxTag`).
    void Init();
    /// Why the player's data could not be read at start ("" when it could).
    const std::string& GetStorageFailure() const { return storageFailure_; }
    /// Loads every shared asset (the loading screen calls it).
    void Load();
    /// Makes `state` current and runs its Init(); nothing when it is already current.
    void ChangeState(GameState* state);
    /// Makes `state` current without running its Init().
    void SetState(GameState* state) { gameState_ = state; }
    GameState* GetGameState() const { return gameState_; }

    /// The save file (owned).
    GameDataFile* GetGameDataFile() { return gameDataFile_.get(); }
    /// The items equipped for the next game (owned).
    Inventory* GetItemInventory() { return itemInventory_.get(); }
    /// The online records and server client (owned; made with the manager).
    GamePlatform* GetGamePlatform() { return gamePlatform_.get(); }

#define TOVARO_SCREEN_ACCESSORS(Screen) \
    Screen* Get##Screen() const {       \
        return live##Screen##_;         \
    }                                   \
    void Set##Screen(Screen* layer) {   \
        live##Screen##_ = layer;        \
    }
    TOVARO_LIVE_SCREENS(TOVARO_SCREEN_ACCESSORS)
#undef TOVARO_SCREEN_ACCESSORS

    /// File name of the background music now playing ("bgm_play.mp3").
    std::string GetCurrentBGM() const {
        return currentBGM_;
    }
    void SetCurrentBGM(std::string name) {
        currentBGM_ = std::move(name);
    }
    /// True while an exit confirmation box is open.
    bool GetIsKeyBackClicked() const {
        return isKeyBackClicked_;
    }
    void SetIsKeyBackClicked(bool clicked) {
        isKeyBackClicked_ = clicked;
    }
    /// The push registration id the host handed over.
    std::string GetUserPushNotificationId() const {
        return userPushNotificationId_;
    }
    void SetUserPushNotificationId(std::string id) {
        userPushNotificationId_ = std::move(id);
    }

    /// Asks the host to hide its web view.
    void HideWebView();

    // The records' hub (see RecordHub): the state tests, and the screens' refreshes passed on to
    // the registered screens.
    GameData* GetSaveData() override;
    bool SaveSaveData() override;
    bool IsMainMenuState() const override;
    bool IsPlayState() const override;
    /// Only while the main menu is the current state.
    void UpdateMainMenuTopaz() override;
    /// Only while the main menu is the current state.
    void UpdateMainMenuCoin() override;
    void UpdateMainMenuLevelGauge() override;
    void RunLifeBarTimer() override;
    void StopLifeBarTime() override;
    void ShowPlayQuestNoti(const std::string& title) override;

private:
    GameManager();
    // Opens the storage warning; false while no scene with a game layer runs.
    static bool ShowStorageWarning();

    std::string storageFailure_;
    bool storageWarned_ = false;

    GameState* gameState_ = nullptr;
    std::string userPushNotificationId_;
    // Made in the constructor in this order (the inventory, the platform, the save file); the
    // destructor deletes the platform first, then the save file object and the inventory.
    std::unique_ptr<Inventory> itemInventory_;
    std::unique_ptr<GamePlatform> gamePlatform_;
    std::unique_ptr<GameDataFile> gameDataFile_;
    std::string currentBGM_;
    bool isKeyBackClicked_ = false;

#define TOVARO_SCREEN_FIELD(Screen) Screen* live##Screen##_ = nullptr;
    TOVARO_LIVE_SCREENS(TOVARO_SCREEN_FIELD)
#undef TOVARO_SCREEN_FIELD
};
