/*
 * Plays the intro layout as an animation object and then hands over to the title state. Entering
 * the stage creates the object, makes this layer the delegate of its timelines, starts the music
 * and hides the progress indicator. A completed timeline and a tap both end in GoToTitle.
 */
#include "Scenes/Intro/IntroLayer.h"

#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/LayoutAnimationObject.h"
#include "Framework/LayoutHelper.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Scenes/Intro/ScreenState.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutAnimationManager.h"

IntroLayer::IntroLayer() = default;

// The animation manager points back at this layer, so that pointer is cleared before the layer is
// gone, also when onExit did not run.
IntroLayer::~IntroLayer() {
    if (intro_ && intro_->GetAnimationManager())
        intro_->GetAnimationManager()->setDelegate(nullptr);
}

void IntroLayer::onEnter() {
    GameLayer::onEnter();
    if (intro_) return;  // entered again: the intro is up already
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    intro_ = LayoutHelper::CreateLayoutAnimationObject(
        kLayoutFile, this, engine::Vec2(window.width / 2, window.height / 2), true,
        LayoutHelper::kDefaultZOrder, "");
    if (intro_ && intro_->GetAnimationManager())
        intro_->GetAnimationManager()->setDelegate(this);
    else
        engine::log("IntroLayer: %s cannot be shown; a tap goes on to the title", kLayoutFile);
    SoundManager* sound = SoundManager::Instance();
    // With music off the manager's current track stays as it was too, since SetCurrentBGM is
    // called only in this branch.
    if (sound->GetMusicEnabled()) {
        GameManager::Instance()->SetCurrentBGM(kMusic);
        sound->PlayBackgroundMusic(kMusic, true);
    }
    Utility::ShowProgress(false);
}

// The delegate goes first, so that no timeline can report its end to a screen that has left the
// stage.
void IntroLayer::onExit() {
    if (intro_ && intro_->GetAnimationManager())
        intro_->GetAnimationManager()->setDelegate(nullptr);
    ReleaseScreenState<IntroState>();
    GameLayer::onExit();
}

// The name is not looked at: whichever sequence completes leads to the title.
void IntroLayer::completedAnimationSequenceNamed(const char* /*name*/) {
    GoToTitle();
}

engine::MenuCallback IntroLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                           const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &IntroLayer::onMenuItemClicked}});
}

bool IntroLayer::onAssignMemberVariable(engine::Ref* /*target*/, const char* /*memberName*/,
                                        engine::Node* /*node*/) {
    return false;
}

void IntroLayer::onMenuItemClicked(engine::Ref* /*sender*/) {
    GoToTitle();
}

void IntroLayer::GoToTitle() {
    // A second call (a tap, then the end of the timeline during the fade) finds the title
    // current already and changes nothing.
    GameManager::Instance()->ChangeState(TitleState::Instance());
}
