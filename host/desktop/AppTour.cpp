#include "host/desktop/AppTour.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Director.h"
#include "engine/input/TextInput.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "host/desktop/ScreenReader.h"

namespace desktop {

using screen::FindShown;
using screen::Pressable;
using screen::ShownButton;
using screen::TextOf;
using screen::WorldCentre;

namespace {

// Node names of the screens the tour reads (docs/scenarios.md and docs/social.md list them).
constexpr const char* kPauseButton = "pauseButton";
constexpr const char* kBottomMenu = "menuBottom";
constexpr const char* kPlayButton = "menu_play";
constexpr const char* kHomeButton = "menuItemHome";
constexpr const char* kOptionsButton = "menuItemOption";
constexpr const char* kLeaderboardButton = "menuItemLeaderboard";
constexpr const char* kGiftButton = "menu_gift";
constexpr const char* kQuestButton = "menu_quest";
constexpr const char* kCoinShopButton = "menu_coin";
constexpr const char* kShopClose = "shopClose";
constexpr const char* kFirstOffer = "buy0";
// The shop's confirmation of an exchange ("使用10个钻石换取700金币，你要兑换吗？").
constexpr const char* kExchangeQuestion = "你要兑换吗";
constexpr const char* kLicenseButton = "menuItemLicense";
constexpr const char* kLicenseAgree = "licenseAgree";
constexpr const char* kLicenseClose = "licenseClose";
constexpr const char* kNicknameBox = "nicknameBox";
constexpr const char* kCreateButton = "btnCreate";
constexpr const char* kLoginClose = "loginClose";
constexpr const char* kLeaderboardPlay = "leaderboardPlay";
constexpr const char* kMyNickname = "myNickname";
constexpr const char* kQuestClose = "questClose";
constexpr const char* kMailboxClose = "messageBoxClose";
// The pop-ups of a claim: the quest's reward box, the quest level's and the player's level-up.
const char* const kClaimPopUps[][2] = {{"questBoxOk", "the quest's reward"},
                                       {"questLevelUpConfirm", "the quest level-up"},
                                       {"levelUpConfirm", "the level-up"},
                                       {"questBoxClose", "the quest's detail"}};
// The most rows of a table the tour looks for (buttons named "reward0", "receive12", ...).
constexpr int kMostRows = 200;
// A drag that scrolls a table by most of its height: its frames, and the share of the view's
// height it moves.
constexpr int kDragFrames = 8;
constexpr float kDragShare = 0.6f;

engine::ScrollView* FindScrollView(engine::Node* node) {
    if (node == nullptr || !node->isVisible()) return nullptr;
    if (auto* view = dynamic_cast<engine::ScrollView*>(node)) return view;
    for (engine::Node* child : node->getChildren())
        if (engine::ScrollView* found = FindScrollView(child)) return found;
    return nullptr;
}

// True when a finger on `point` (world points) lands inside `view`'s window onto its content:
// a row scrolled half out of it cannot be pressed there.
bool InsideView(const engine::ScrollView* view, const engine::Vec2& point) {
    if (view == nullptr) return true;
    const engine::Vec2 local = view->convertToNodeSpace(point);
    const engine::Size& size = view->getViewSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// The first shown, pressable button named prefix + row that lies inside the list's window,
// rows from 0; its row in `*row`.
engine::MenuItem* FirstRowButton(engine::Node* scene, const std::string& prefix, int* row) {
    const engine::ScrollView* view = FindScrollView(scene);
    for (int i = 0; i < kMostRows; ++i) {
        engine::MenuItem* button = ShownButton(scene, prefix + std::to_string(i));
        if (Pressable(button) && InsideView(view, WorldCentre(button))) {
            *row = i;
            return button;
        }
    }
    return nullptr;
}

// The highest row shown with a button named prefix + row, or -1.
int LastShownRow(engine::Node* scene, const std::string& prefix) {
    int last = -1;
    for (int i = 0; i < kMostRows; ++i)
        if (ShownButton(scene, prefix + std::to_string(i)) != nullptr) last = i;
    return last;
}

}  // namespace

AppTour::AppTour(std::function<void(const std::string&)> say, bool agree, std::string nickname)
    : say_(std::move(say)), agree_(agree), nickname_(std::move(nickname)) {}

bool AppTour::beforeFrame() {
    if (dragStep_ < drag_.size()) {
        stepDrag();
        return true;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr) {
        stillFrames_ = 0;
        return false;
    }
    if (FindShown(scene, kPauseButton) != nullptr) {  // the play screen: the bot's
        newVisit_ = true;                             // the menus after a game are a new visit
        return false;
    }
    if (FindShown(scene, kBottomMenu) == nullptr) return false;  // not the menus
    if (!owns(scene)) {
        stillFrames_ = 0;
        return false;
    }
    if (++stillFrames_ >= kStillFrames && act(scene)) stillFrames_ = 0;
    return true;
}

bool AppTour::onItsScreens(engine::Node* scene) {
    for (const char* name : {kLicenseAgree, kLicenseClose, kLicenseButton, kCreateButton,
                             kLeaderboardPlay, kQuestClose, kMailboxClose})
        if (FindShown(scene, name) != nullptr) return true;
    for (const auto& popUp : kClaimPopUps)
        if (FindShown(scene, popUp[0]) != nullptr) return true;
    return false;
}

bool AppTour::owns(engine::Node* scene) {
    if (onItsScreens(scene)) return true;
    if (inShop() && FindShown(scene, kShopClose) != nullptr) return true;
    engine::MenuItem* play = ShownButton(scene, kPlayButton);
    if (!Pressable(play)) return false;  // not the equip screen, or a pop-up over it
    if (newVisit_) {                     // the first menus of the run, or the first after a game
        newVisit_ = false;
        giftsDone_ = questsDone_ = false;
    }
    return !optionsDone_ || !leaderboardDone_ || !shopDone_ || !giftsDone_ || !questsDone_;
}

bool AppTour::act(engine::Node* scene) {
    // A box over one of the tour's screens is the tour's to answer.
    return ((onItsScreens(scene) || inShop()) && answerBox(scene)) || questPopUps(scene) ||
           shop(scene) || agreement(scene) || options(scene) || login(scene) ||
           leaderboard(scene) || quests(scene) || mailbox(scene) || nextErrand(scene);
}

bool AppTour::answerBox(engine::Node* scene) {
    // Yes only to the exchange the tour asked for in the shop; no to the nickname's "more gems
    // needed" (there is no gem shop behind it).
    const screen::BoxAnswer answer = screen::AnswerBox(scene, inShop() ? kExchangeQuestion : "");
    if (answer.button == nullptr) return false;
    press(answer.button, answer.words);
    return true;
}

bool AppTour::questPopUps(engine::Node* scene) {
    for (const auto& popUp : kClaimPopUps) {
        engine::MenuItem* button = ShownButton(scene, popUp[0]);
        if (Pressable(button)) {
            press(button, std::string("closed ") + popUp[1]);
            return true;
        }
    }
    return false;
}

bool AppTour::agreement(engine::Node* scene) {
    engine::MenuItem* accept = ShownButton(scene, kLicenseAgree);
    if (agree_ && Pressable(accept)) {
        press(accept, "accepted the terms of use");
        return true;
    }
    engine::MenuItem* close = ShownButton(scene, kLicenseClose);
    if (Pressable(close)) {
        press(close, "closed the terms of use (accepted before)");
        return true;
    }
    return false;
}

bool AppTour::shop(engine::Node* scene) {
    if (!inShop()) return false;
    engine::MenuItem* close = ShownButton(scene, kShopClose);
    if (close == nullptr) return false;
    engine::MenuItem* buy = ShownButton(scene, kFirstOffer);
    if (!offerPressed_ && Pressable(buy)) {
        offerPressed_ = true;
        press(buy, "the shop's first coins offer");
        return true;
    }
    if (!Pressable(close)) return false;
    shopDone_ = true;
    press(close, "closed the shop");
    return true;
}

bool AppTour::options(engine::Node* scene) {
    engine::MenuItem* license = ShownButton(scene, kLicenseButton);
    if (license == nullptr) return false;
    if (agree_ && !agreementOpened_ && Pressable(license)) {
        agreementOpened_ = true;
        press(license, "the terms of use");
        return true;
    }
    engine::MenuItem* home = ShownButton(scene, kHomeButton);
    if (!Pressable(home)) return false;
    optionsDone_ = true;
    press(home, "home from the options");
    return true;
}

bool AppTour::login(engine::Node* scene) {
    engine::MenuItem* create = ShownButton(scene, kCreateButton);
    if (create == nullptr) return false;
    if (!nameTyped_ && !createPressed_) {
        if (engine::TextInput::getFocus() == nullptr) {
            engine::Node* box = FindShown(scene, kNicknameBox);
            if (box == nullptr) return false;
            screen::Tap(box, kTouchId);
            say_("autoplay: tour: the nickname box");
            return true;
        }
        // The phone keyboard hands the whole text back with its done key.
        engine::TextInput::commitText(nickname_, true);
        nameTyped_ = true;
        say_("autoplay: tour: typed the nickname " + nickname_);
        return true;
    }
    if (!createPressed_ && Pressable(create)) {
        createPressed_ = true;
        press(create, "create the nickname " + nickname_);
        return true;
    }
    // Still here after the answer: refused (or too few gems); this run goes on without a name.
    engine::MenuItem* close = ShownButton(scene, kLoginClose);
    if (!Pressable(close)) return false;
    leaderboardDone_ = true;
    press(close, "closed the nickname screen without a name");
    return true;
}

bool AppTour::leaderboard(engine::Node* scene) {
    if (FindShown(scene, kLeaderboardPlay) == nullptr) return false;
    engine::MenuItem* home = ShownButton(scene, kHomeButton);
    if (!Pressable(home)) return false;
    leaderboardDone_ = true;
    const std::string name = TextOf(FindShown(scene, kMyNickname));
    press(home, "home from the leaderboard" + (name.empty() ? "" : " (as " + name + ")"));
    return true;
}

bool AppTour::quests(engine::Node* scene) {
    engine::MenuItem* close = ShownButton(scene, kQuestClose);
    if (close == nullptr) return false;
    int row = 0;
    if (engine::MenuItem* reward = FirstRowButton(scene, "reward", &row)) {
        press(reward, "claimed the quest of row " + std::to_string(row));
        return true;
    }
    // Further rows of the current level may need scrolling to.
    if (LastShownRow(scene, "detail") < kQuestsPerLevel - 1 && scrolls_ < kQuestsPerLevel &&
        scrollOn(FindScrollView(scene))) {
        ++scrolls_;
        return true;
    }
    if (!Pressable(close)) return false;
    questsDone_ = true;
    scrolls_ = 0;
    press(close, "closed the quests");
    return true;
}

bool AppTour::mailbox(engine::Node* scene) {
    engine::MenuItem* close = ShownButton(scene, kMailboxClose);
    if (close == nullptr) return false;
    int row = 0;
    if (engine::MenuItem* receive = FirstRowButton(scene, "receive", &row)) {
        press(receive, "received the gift of row " + std::to_string(row));
        return true;
    }
    if (!Pressable(close)) return false;
    giftsDone_ = true;
    press(close, "closed the mailbox");
    return true;
}

bool AppTour::nextErrand(engine::Node* scene) {
    const char* button = nullptr;
    const char* why = nullptr;
    // The gifts first: their gems may pay for the nickname.
    if (!giftsDone_) {
        button = kGiftButton, why = "the mailbox";
    } else if (!questsDone_) {
        button = kQuestButton, why = "the quests";
    } else if (!optionsDone_) {
        button = kOptionsButton, why = "the options";
    } else if (!leaderboardDone_) {
        button = kLeaderboardButton, why = "the leaderboard";
    } else if (!shopDone_) {
        button = kCoinShopButton, why = "the shop";
        shopOpened_ = true;
    } else {
        return false;
    }
    engine::MenuItem* item = ShownButton(scene, button);
    if (!Pressable(item)) return false;
    press(item, why);
    return true;
}

void AppTour::press(engine::MenuItem* button, const std::string& why) {
    screen::Tap(button, kTouchId);
    say_("autoplay: tour: " + why);
}

bool AppTour::scrollOn(engine::ScrollView* view) {
    if (view == nullptr || view->getContentOffset().y >= view->maxContainerOffset().y - 1)
        return false;  // at the end already
    const engine::Size& size = view->getViewSize();
    const engine::Vec2 low =
        view->convertToWorldSpace(engine::Vec2(size.width / 2, size.height * 0.2f));
    const engine::Vec2 high = low + engine::Vec2(0, size.height * kDragShare);
    engine::Director* director = engine::Director::getInstance();
    drag_.clear();
    for (int i = 0; i <= kDragFrames; ++i)
        drag_.push_back(
            director->convertToUI(low + (high - low) * (static_cast<float>(i) / kDragFrames)));
    dragStep_ = 0;
    say_("autoplay: tour: scrolled the quests on");
    return true;
}

void AppTour::stepDrag() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2& at = drag_[dragStep_];
    if (dragStep_ == 0)
        director->queueTouchBegin(kTouchId, at.x, at.y);
    else if (dragStep_ + 1 < drag_.size())
        director->queueTouchMove(kTouchId, at.x, at.y);
    else
        director->queueTouchEnd(kTouchId, at.x, at.y);
    ++dragStep_;
    stillFrames_ = 0;
}

}  // namespace desktop
