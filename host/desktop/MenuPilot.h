#pragma once

#include <functional>
#include <string>

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

namespace desktop {

/// The autoplay bot's way through the menus between games (`--autoplay` from the main menu). It
/// looks only at what the screen shows (buttons and labels by node name, the life icons, the
/// message box's text) and acts through touches, like the bot on the play screen.
///
/// On the equip screen it buys the items the player can afford (the open ones, cheapest first,
/// keeping `kCoinReserve` coins, at most `kItemsPerGame`), then presses play. With no life left
/// play opens the shop on its lives tab: it buys the smallest offer when the gems cover it,
/// answers the confirmation yes and the success box OK, and closes the shop; play then starts the
/// game. The tutorial (a first start's play opens it) is closed with its close button, which
/// starts the game. Every other question is answered no (or OK). Another sub-screen of the main
/// menu goes back to the equip screen with the home button. It presses a button once the screen
/// has stood still for `kStillFrames`.
class MenuPilot {
public:
    /// Frames the menus must stand still (no transition, no change) before a press.
    static constexpr int kStillFrames = 12;
    /// Coins kept back when buying items, and the most items bought for one game.
    static constexpr long long kCoinReserve = 200;
    static constexpr int kItemsPerGame = 2;
    /// The pilot's finger (distinct from the bot's and the mouse's).
    static constexpr int kTouchId = 8;

    /// `say` receives one line per press worth printing.
    explicit MenuPilot(std::function<void(const std::string&)> say);

    /// Looks at the running scene; when the menus are on it (no play screen), presses the next
    /// button of the way into a game, if it is time to, and returns true. False while a play
    /// screen is on stage (the bot plays) or nothing is shown.
    bool beforeFrame();
    /// True once the pilot has seen the main menu.
    bool sawMenus() const { return sawMenus_; }

    /// What the screen shows now (exposed for tests): the lives (the icons, plus "+N"), the coin
    /// and gem balances (the main menu's labels), -1 for what is not shown.
    static int seenLives(engine::Node* scene);
    static long long seenCoins(engine::Node* scene);
    static long long seenGems(engine::Node* scene);

private:
    /// The next press, or nothing; true when it pressed.
    bool act(engine::Node* scene);
    bool answerBox(engine::Node* scene);
    bool tutorial(engine::Node* scene);
    bool shop(engine::Node* scene);
    bool equip(engine::Node* scene);
    void press(engine::MenuItem* button, const std::string& why);

    std::function<void(const std::string&)> say_;
    bool sawMenus_ = false;
    int stillFrames_ = 0;
    const engine::Node* equipSeen_ = nullptr;  // the equip screen this round's items are for
    int itemsBought_ = 0;
    bool livesBought_ = false;  // in the shop open now
};

}  // namespace desktop
