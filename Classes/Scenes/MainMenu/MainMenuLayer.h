#pragma once

#include <json/value.h>

#include <memory>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/GameObjectFactory.h"
#include "Platform/WebService.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class HttpClient;
class HttpResponse;
class LabelBMFont;
class LayerColor;
class Menu;
class MenuItem;
}  // namespace engine

class Gauge;

/// The main menu, the screen of `MainMenuState`: the player's gems, coins and level with the
/// experience gauge at the top, the coin button that opens the shop, and a bottom bar of five
/// buttons (home, leaderboard, player information, options, help) that open sub-screens as its
/// children. The home sub-screen, the equip screen, opens by itself on arrival. The leaderboard
/// button first makes sure the player has a nickname on the server.
///
/// Layouts "ccb/Scenes/MainMenu.ccbi" (loader "MainMenuLayer") and, read with the same loaders,
/// "ccb/Scenes/Include/Menu.ccbi": "darkLayer" (a colour layer), "menu" and "menuBottom" (menus),
/// "menuItemHome", "menuItemLeaderboard", "menuItemMyInformation", "menuItemOption",
/// "menuItemHelp" (tags 0 to 4: their index in `SetBottomMenuEnabled`) and "menu_coin" (tag 1:
/// the shop's coin tab) (menu items), "topazLabel", "coinLabel", "levelLabel" (bitmap fonts);
/// selectors "onMenuItemClicked" (the bottom bar) and "onMenuItemShopClicked" (the coin button).
/// The gauge is named "levelGauge". Message box: tag 18, the network error, when the leaderboard
/// is asked for offline.
class MainMenuLayer : public GameLayer,
                      public LayoutScreen<MainMenuLayer>,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "MainMenuLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/MainMenu.ccbi";
    static constexpr const char* kMenuLayoutFile = "ccb/Scenes/Include/Menu.ccbi";
    /// The bottom buttons' tags and indices.
    static constexpr int kHome = 0;
    static constexpr int kLeaderboard = 1;
    static constexpr int kMyInformation = 2;
    static constexpr int kOption = 3;
    static constexpr int kHelp = 4;
    static constexpr int kBottomButtonCount = 5;
    /// Where the level gauge stands (its centre, points).
    static constexpr float kGaugeX = 635.1f, kGaugeY = 988.9f;
    /// The main menu's music.
    static constexpr const char* kMusic = "bgm_mainmenu.mp3";
    /// The shop's tag and z-order on the main menu.
    static constexpr int kShopTag = 101;
    static constexpr int kShopZOrder = 200;
    /// The network error box's tag (the shared text 18).
    static constexpr int kNetworkErrorBox = 18;
    /// How long `goRanking` waits before it opens the leaderboard (seconds).
    static constexpr float kRankingDelay = 1.0f;
    /// The help quest: index 8, reported with 1 when help is opened.
    static constexpr int kHelpQuest = 8;

    using LayoutScreen<MainMenuLayer>::create;
    using LayoutScreen<MainMenuLayer>::scene;
    ~MainMenuLayer() override;

    void PushEquip();
    void PushLeaderboard();
    void PushMyInfo();
    void PushOption();
    void PushHelp();
    /// The shop on `tab`: the live one, or a new one on this screen.
    void PushShop(int tab);

    /// The open sub-screen (not owned), or null. Sub-screens set themselves when they enter and
    /// null when they close.
    GameLayer* GetCurrentMenu() const { return currentMenu_; }
    void SetCurrentMenu(GameLayer* menu) { currentMenu_ = menu; }

    /// Every bottom button enabled but the one of index `selected`, which shows as selected; 5
    /// or more enables all five.
    void SetBottomMenuEnabled(int selected);
    /// Sets only the flag that lets the bottom buttons and the coin button act.
    void setBottomMenuEnabled(bool enabled) { bottomMenuEnabled_ = enabled; }
    bool IsBottomMenuEnabled() const { return bottomMenuEnabled_; }
    void SetHomeMenuEnabled();
    /// The leaderboard, player information, options, help and coin buttons and both flags; the
    /// home button is left as it is.
    void SetMenuEnabled(bool enabled) override;
    bool IsMenuEnabled() const { return menuEnabled_; }

    void UpdateTopaz();
    void UpdateCoin();
    /// The level label and the experience gauge, which shows at most 100 %.
    void UpdateLevelGauge();
    Gauge* GetLevelGauge() const { return levelGauge_; }

    /// The leaderboard, once the player has a nickname: offline, the network error box; with a
    /// nickname on the device, the leaderboard at once; otherwise the server is asked. `login`
    /// is the nickname screen finishing (it is removed), or null.
    void LeaderboardFunc(GameLayer* login);
    /// Opens the leaderboard a second from now; the bottom buttons do nothing meanwhile.
    void goRanking();
    /// The result screen's leaderboard button: the next main menu to arrive runs `goRanking`
    /// (this one at once when one is live).
    static void GoRankingOnArrival();
    void WebServiceCallback(engine::HttpClient* client, engine::HttpResponse* response);

    /// The state dump's `hub` section while the main menu is on stage: its flags, its open
    /// sub-screen and gauge, and the equip screen, life bar and shop on it (docs/scenarios.md).
    static Json::Value DumpSection();

    engine::MenuItem* GetBottomButton(int index) const;
    engine::MenuItem* GetCoinButton() const { return menuCoin_.get(); }

    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    MainMenuLayer();

private:
    friend class LayoutScreen<MainMenuLayer>;

    void onMenuItemClicked(engine::Ref* sender);
    void onMenuShopClicked(engine::Ref* sender);
    /// Adds `screen` (a new sub-screen, or null while it is not built yet) as a child.
    void Push(GameLayer* screen);
    void CloseCurrentMenu();

    engine::RefPtr<engine::LayerColor> darkLayer_;
    engine::RefPtr<engine::Menu> menu_;
    engine::RefPtr<engine::Menu> menuBottom_;
    engine::RefPtr<engine::MenuItem> bottomButtons_[kBottomButtonCount];
    engine::RefPtr<engine::MenuItem> menuCoin_;
    engine::RefPtr<engine::LabelBMFont> topazLabel_;
    engine::RefPtr<engine::LabelBMFont> coinLabel_;
    engine::RefPtr<engine::LabelBMFont> levelLabel_;

    std::unique_ptr<GameObjectFactory> factory_;
    Gauge* levelGauge_ = nullptr;  // a child
    GameLayer* currentMenu_ = nullptr;
    bool menuEnabled_ = true;
    bool bottomMenuEnabled_ = true;
    WebService webService_;
};

using MainMenuLayerLoader = LayoutScreenLoader<MainMenuLayer>;
