#include "Scenes/Play/PauseLayer.h"

#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Scenes/Option/OptionLayer.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

// The touch shield's priority: after every menu (-128), so that the pop-up's own buttons, and
// those of a message box opened over it, keep their touches.
constexpr int kShieldPriority = -127;

PlayLayer* LivePlayLayer() {
    PlayLayer* play = GameManager::Instance()->GetPlayLayer();
    if (play == nullptr) engine::log("PauseLayer: no play screen is live; the button does nothing");
    return play;
}

}  // namespace

void PauseLayer::onEnter() {
    GameLayer::onEnter();
    LoadLayout(this);  // the first entry reads it
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(
        this, this, kShieldPriority, true);
    shieldRegistered_ = true;
}

void PauseLayer::onExit() {
    if (shieldRegistered_) {
        shieldRegistered_ = false;
        if (engine::Director* director = engine::Director::existingInstance())
            director->getTouchDispatcher()->removeHandler(static_cast<TouchTargetHandler*>(this));
    }
    GameLayer::onExit();
}

bool PauseLayer::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    return isVisible();
}

engine::MenuCallback PauseLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                           const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemResumeClicked", &PauseLayer::onMenuItemResumeClicked},
                            {"onMenuItemRestartClicked", &PauseLayer::onMenuItemRestartClicked},
                            {"onMenuItemMainMenuClicked", &PauseLayer::onMenuItemMainMenuClicked},
                            {"onMenuItemOptionClicked", &PauseLayer::onMenuItemOptionClicked}});
}

bool PauseLayer::onAssignMemberVariable(engine::Ref* /*target*/, const char* /*memberName*/,
                                        engine::Node* /*node*/) {
    return false;  // the pop-up binds no members: its layout is buttons on a panel
}

bool PauseLayer::Press() {
    if (!menuEnabled_) return false;
    SoundManager::PlayEffectClick();
    return true;
}

void PauseLayer::onMenuItemResumeClicked(engine::Ref* /*sender*/) {
    if (!Press()) return;
    // The play screen keeps the whole pause out of the game time itself, from the press of pause
    // to the moment play goes on after the slide out (PlayLayer::ResumeGame).
    if (PlayLayer* play = LivePlayLayer()) play->PopPause(ResumeState::Instance());
}

void PauseLayer::onMenuItemRestartClicked(engine::Ref* /*sender*/) {
    if (!Press()) return;
    if (PlayLayer* play = LivePlayLayer()) play->PopPause(RestartState::Instance());
}

void PauseLayer::onMenuItemMainMenuClicked(engine::Ref* /*sender*/) {
    if (!Press()) return;
    if (PlayLayer* play = LivePlayLayer()) play->PopPause(MainMenuState::Instance());
}

void PauseLayer::onMenuItemOptionClicked(engine::Ref* /*sender*/) {
    if (!Press()) return;
    // The options over the pause: their close button shows, and closing them enables this menu
    // again.
    OptionLayer* options = OptionLayer::create();
    if (options == nullptr) return;
    options->SetCloseButtonEnabled(true);
    SetMenuEnabled(false);
    addChild(options);
}
