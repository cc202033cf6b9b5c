/*
 * Leads the autoplay bot from the menus into a game, at most one press per frame, judging only by
 * the nodes on screen. The per-frame entry point rules out transitions, the play screen and scenes
 * without the bottom menu, then counts frames until a press is due. The possible presses are tried
 * in a fixed order, and the first that succeeds ends the turn, so a message box is answered before
 * the screen behind it is used. The counters for bought items and lives last between frames, which
 * keeps purchases limited while the screen catches up with a press.
 */
#include "host/desktop/MenuPilot.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/MenuItem.h"
#include "host/desktop/ScreenReader.h"

namespace desktop {

using screen::FindShown;
using screen::IsShown;
using screen::NumberOf;
using screen::Pressable;
using screen::ShownButton;
using screen::TextOf;

namespace {

// Node names of the screens the pilot reads (docs/scenarios.md lists them).
constexpr const char* kBottomMenu = "menuBottom";
constexpr const char* kPauseButton = "pauseButton";
constexpr const char* kPlayButton = "menu_play";
constexpr const char* kHomeButton = "menuItemHome";
constexpr const char* kShopClose = "shopClose";
constexpr const char* kLivesTab = "tabLife";
constexpr const char* kFirstOffer = "buy0";
constexpr const char* kTutorialCount = "tutorialCnt";
constexpr const char* kTutorialClose = "menuItemClose";
constexpr int kItemCount = 8;
constexpr int kLifeIcons = 5;
// The smallest lives offer costs this many gems.
constexpr long long kFirstLivesPrice = 5;
// A question the pilot says yes to: the shop's exchange confirmation ("...你要兑换吗？").
constexpr const char* kExchangeQuestion = "你要兑换吗";

// "item01", "itemSelected01", "item01PriceLabel": the equip screen's names of item k.
std::string ItemName(int k, const char* prefix = "item", const char* suffix = "") {
    // `%02d` pads to two digits, so item 3 with the prefix "itemSelected" gives "itemSelected03".
    // A longer name would be cut at 47 characters, not overflow.
    char name[48];
    std::snprintf(name, sizeof name, "%s%02d%s", prefix, k, suffix);
    return name;
}

}  // namespace

MenuPilot::MenuPilot(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

int MenuPilot::seenLives(engine::Node* scene) {
    int lives = 0;
    bool bar = false;
    for (int i = 1; i <= kLifeIcons; ++i) {
        engine::Node* icon = scene->findNodeByName("life_" + std::to_string(i));
        if (icon == nullptr) continue;
        // An icon that exists but is hidden still proves the life bar is there. That separates 0
        // lives from -1, no bar at all.
        bar = true;
        if (IsShown(icon)) ++lives;
    }
    if (!bar) return -1;
    const std::string label = TextOf(scene->findNodeByName("life_label"));
    // Five shown icons and the label "+2" make 7. Text without a leading '+' adds nothing.
    if (!label.empty() && label[0] == '+') lives += std::atoi(label.c_str() + 1);
    return lives;
}

long long MenuPilot::seenCoins(engine::Node* scene) {
    return NumberOf(TextOf(FindShown(scene, "coinLabel")));
}

long long MenuPilot::seenGems(engine::Node* scene) {
    return NumberOf(TextOf(FindShown(scene, "topazLabel")));
}

// Call it once per frame, since each call on the menus counts as one still frame. The return value
// tells whether the menus are on stage, not whether a button was pressed.
bool MenuPilot::beforeFrame() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
        stillFrames_ = 0;
        return false;
    }
    if (FindShown(scene, kPauseButton) != nullptr) return false;  // the play screen: the bot's
    if (FindShown(scene, kBottomMenu) == nullptr) return false;   // not the menus
    sawMenus_ = true;
    // The count goes back to zero only after a press. When nothing can be pressed, it stays above
    // the threshold and the search is repeated every frame.
    if (++stillFrames_ >= kStillFrames && act(scene)) stillFrames_ = 0;
    return true;
}

// Short-circuiting makes this a priority list: a later handler runs only if the earlier ones
// pressed nothing.
bool MenuPilot::act(engine::Node* scene) {
    return answerBox(scene) || tutorial(scene) || shop(scene) || equip(scene);
}

// The tutorial's counter must be shown first, so a button with the same name as its close button
// is not pressed on other screens.
bool MenuPilot::tutorial(engine::Node* scene) {
    if (FindShown(scene, kTutorialCount) == nullptr) return false;
    engine::MenuItem* close = ShownButton(scene, kTutorialClose);
    if (!Pressable(close)) return false;
    press(close, "the tutorial's close button");
    return true;
}

bool MenuPilot::answerBox(engine::Node* scene) {
    const screen::BoxAnswer answer = screen::AnswerBox(scene, kExchangeQuestion);
    if (answer.button == nullptr) return false;
    press(answer.button, answer.words);
    return true;
}

bool MenuPilot::shop(engine::Node* scene) {
    engine::MenuItem* close = ShownButton(scene, kShopClose);
    if (close == nullptr) {
        // With the shop closed the flag is cleared, so each opening allows one purchase of lives.
        livesBought_ = false;
        return false;
    }
    engine::MenuItem* livesTab = ShownButton(scene, kLivesTab);
    // The selected tab is recognised by its button being disabled.
    const bool onLivesTab = livesTab != nullptr && !livesTab->isEnabled();
    engine::MenuItem* buy = ShownButton(scene, kFirstOffer);
    // Without the flag, a life count still reading 0 after the first purchase would lead to a
    // second one.
    if (onLivesTab && !livesBought_ && seenLives(scene) == 0 &&
        seenGems(scene) >= kFirstLivesPrice && Pressable(buy)) {
        livesBought_ = true;
        press(buy, "the shop's first lives offer");
        return true;
    }
    if (!Pressable(close)) return false;
    press(close, "the shop's close button");
    return true;
}

bool MenuPilot::equip(engine::Node* scene) {
    engine::MenuItem* play = ShownButton(scene, kPlayButton);
    if (play == nullptr) {
        // Another sub-screen of the main menu: back to the equip screen.
        engine::MenuItem* home = ShownButton(scene, kHomeButton);
        if (!Pressable(home)) return false;
        press(home, "home");
        return true;
    }
    // The remembered pointer is only compared, never dereferenced, so it may outlive the button it
    // came from.
    if (play != equipSeen_) {  // a new equip screen: a new round of items
        equipSeen_ = play;
        itemsBought_ = 0;
    }
    const int lives = seenLives(scene);
    // Returning without a press leaves the pilot waiting on this screen. With 5 gems or more it
    // goes on, and pressing play leads to the shop.
    if (lives == 0 && seenGems(scene) < kFirstLivesPrice) return false;  // a life will come

    // Items: the open ones not yet equipped, cheapest first, while a slot is free.
    int freeSlots = FindShown(scene, "inventoryLocked") != nullptr ? 3 : 4;
    // Each shown slot node counts as taken. With the locked slot shown and slots 0 and 1 taken, 3
    // - 2 leaves 1 free.
    for (int slot = 0; slot < 4; ++slot)
        if (FindShown(scene, "slot" + std::to_string(slot)) != nullptr) --freeSlots;
    const long long coins = seenCoins(scene);
    if (itemsBought_ < kItemsPerGame && freeSlots > 0 && coins >= 0) {
        engine::MenuItem* cheapest = nullptr;
        long long cheapestPrice = 0;
        int cheapestItem = 0;
        for (int k = 1; k <= kItemCount; ++k) {
            engine::MenuItem* item = ShownButton(scene, ItemName(k));
            if (!Pressable(item) || FindShown(scene, ItemName(k, "itemSelected")) != nullptr)
                continue;
            const long long price =
                NumberOf(TextOf(scene->findNodeByName(ItemName(k, "item", "PriceLabel"))));
            // A negative price means no readable label. With 500 coins and a reserve of 200, an
            // item may cost at most 300.
            if (price < 0 || price > coins - kCoinReserve) continue;
            // The strict comparison keeps the lowest item number when prices are equal.
            if (cheapest == nullptr || price < cheapestPrice) {
                cheapest = item;
                cheapestPrice = price;
                cheapestItem = k;
            }
        }
        if (cheapest != nullptr) {
            // Only one item is bought per call. The next is chosen after another still period,
            // from the coins and slots shown by then, and play is pressed once no item qualifies.
            ++itemsBought_;
            press(cheapest,
                  ItemName(cheapestItem) + " for " + std::to_string(cheapestPrice) + " coins");
            return true;
        }
    }
    if (!Pressable(play)) return false;
    press(play, lives == 0 ? std::string("play, with no life left")
                           : "play, with " + std::to_string(lives) + " lives");
    return true;
}

// Every press goes through here, so each tap uses the pilot's own touch id and is reported.
void MenuPilot::press(engine::MenuItem* button, const std::string& why) {
    screen::Tap(button, kTouchId);
    say_("autoplay: menus: " + why);
}

}  // namespace desktop
