/*
 * Gets through the start-up screens by queueing touches, at most one touch event per frame. Each
 * call first releases a finger left down; otherwise it reads the game's state, resets the counters
 * when the state has changed, and lets the two watches decide whether their button is due. A press
 * therefore spans two calls, begin in one and end in the next.
 */
#include "host/desktop/StartupTapper.h"

#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "host/desktop/Scenario.h"

namespace desktop {

namespace {

bool IsStartupState(const std::string& state) {
    for (const char* startup : {"ProducerLogoState", "LoadingState", "IntroState", "TitleState"})
        if (state == startup) return true;
    return false;
}

}  // namespace

bool StartupTapper::beforeFrame() {
    engine::Director* director = engine::Director::getInstance();
    // Returns before the state is read, so the frame of the release is not counted for any screen.
    if (fingerDown_) {
        engine::Vec2 px = director->convertToUI(fingerAt_);
        director->queueTouchEnd(kTouchId, px.x, px.y);
        fingerDown_ = false;
        return true;
    }
    if (!GameManager::HasInstance()) return true;  // the game has not started yet
    const char* state = GameStates::NameOf(GameManager::Instance()->GetGameState());
    const std::string current = state != nullptr ? state : "";
    if (current != visit_) {
        visit_ = current;
        shownFrames_ = 0;
        pressed_ = false;
    }
    watch("IntroState", kIntroSkipButton, kIntroWatchFrames, "skipped the intro");
    watch("TitleState", kStartButton, kTitleWatchFrames, "pressed menuItemStart on the title");
    return IsStartupState(current);
}

void StartupTapper::watch(const char* state, const char* button, int watchFrames,
                          const char* what) {
    if (visit_ != state || pressed_) return;
    // With 180 frames to watch, the first search for the button comes on the 180th; while it is
    // not found, `pressed_` stays false and later frames search again.
    if (++shownFrames_ < watchFrames) return;
    engine::Node* node = Scenario::findTappable(button);
    if (node == nullptr) return;  // not shown yet (a fade, or the start button's blink)
    const engine::Size& size = node->getContentSize();
    fingerAt_ = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 px = director->convertToUI(fingerAt_);
    director->queueTouchBegin(kTouchId, px.x, px.y);
    fingerDown_ = true;
    pressed_ = true;
    ++presses_;
    say_(std::string("autoplay: ") + what);
}

}  // namespace desktop
