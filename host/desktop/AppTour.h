#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class MenuItem;
class Node;
class ScrollView;
}  // namespace engine

namespace desktop {

/// The player's errands between games, for the autoplay bot (`--autoplay --tour`): on the equip
/// screen, before the menu pilot buys items and presses play, it
///   - at the first visit to the menus and at each after a game: opens the mailbox and receives
///     every gift, then the quest screen and claims every quest done of the current quest level
///     (scrolling through the level's rows), with the boxes and pop-ups that follow a claim;
///   - then, once a run: opens the options, there the terms of use when the host's box is ticked
///     (`--agree`), and accepts them (or closes them, accepted already), then goes home;
///   - then, once a run: opens the leaderboard; when the player has no nickname yet the nickname
///     screen comes first, where it types `nickname` and creates it (a refusal, or too few gems,
///     is answered and the screen closed), then looks at the leaderboard and goes home;
///   - then, once a run: opens the shop on its coins tab, buys the first offer with gems (yes to
///     the exchange; a refusal answered OK) and closes the shop.
/// Like the pilot it looks only at what the screen shows (buttons by node name, the table's
/// scroll position) and acts through touches (`kTouchId`) and the phone keyboard's text, once
/// the screen has stood still for `kStillFrames`. docs/scenarios.md lists the names it reads.
class AppTour {
public:
    /// Frames the screen must stand still before a press.
    static constexpr int kStillFrames = 12;
    /// The tour's finger (the bot's is 7, the pilot's 8).
    static constexpr int kTouchId = 9;
    /// Rows of one quest level: the quest screen lists the current level's first.
    static constexpr int kQuestsPerLevel = 15;

    /// `say` receives one line per action; `agree` is whether the host's terms box is ticked.
    AppTour(std::function<void(const std::string&)> say, bool agree, std::string nickname);

    /// Looks at the running scene and acts when it is time to. True while the tour has the
    /// menus (one of its screens shows, or the equip screen with an errand left): the pilot and
    /// the bot wait. False on the play screen, on screens not the tour's and once this visit's
    /// errands are done.
    bool beforeFrame();

private:
    bool onItsScreens(engine::Node* scene);
    bool owns(engine::Node* scene);
    bool act(engine::Node* scene);
    bool answerBox(engine::Node* scene);
    bool questPopUps(engine::Node* scene);
    bool agreement(engine::Node* scene);
    bool shop(engine::Node* scene);
    bool options(engine::Node* scene);
    /// True between the tour's press of the shop button and its closing of the shop.
    bool inShop() const { return shopOpened_ && !shopDone_; }
    bool login(engine::Node* scene);
    bool leaderboard(engine::Node* scene);
    bool quests(engine::Node* scene);
    bool mailbox(engine::Node* scene);
    bool nextErrand(engine::Node* scene);
    void press(engine::MenuItem* button, const std::string& why);
    bool scrollOn(engine::ScrollView* view);
    void stepDrag();

    std::function<void(const std::string&)> say_;
    bool agree_;
    std::string nickname_;
    int stillFrames_ = 0;
    // Errands of the run.
    bool optionsDone_ = false;
    bool agreementOpened_ = false;
    bool leaderboardDone_ = false;
    bool nameTyped_ = false;
    bool createPressed_ = false;
    bool shopOpened_ = false;
    bool offerPressed_ = false;
    bool shopDone_ = false;
    // Errands of each visit to the menus: the first, and one after each game.
    bool newVisit_ = true;
    bool giftsDone_ = false;
    bool questsDone_ = false;
    int scrolls_ = 0;
    // A drag in progress, one point a frame (frame pixels).
    std::vector<engine::Vec2> drag_;
    size_t dragStep_ = 0;
};

}  // namespace desktop
