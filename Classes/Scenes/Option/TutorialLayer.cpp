/*
 * Plays an intro, then lets the player walk through looping steps joined by short transitions.
 * onEnter reads the whole show hidden, starts the intro and makes this object the delegate of the
 * intro and the transitions. A button press moves step_ at once in NextAni and plays a transition;
 * when that ends, completedAnimationSequenceNamed hides it and has ShowStep show whatever step_
 * now names. Layouts that could not be read stay null, and the show goes on without them.
 */
#include "Scenes/Option/TutorialLayer.h"

#include <boost/format.hpp>

#include <cstring>

#include "Framework/LayoutAnimationObject.h"
#include "Framework/LayoutHelper.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Scenes/Equip/EquipLayer.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr const char* kIntroFile = "ccb/Scenes/Tutorial/tutorial00.ccbi";
constexpr const char* kStepFormat = "ccb/Scenes/Tutorial/tutorial%02d.ccbi";
constexpr const char* kBackFormat = "ccb/Scenes/Tutorial/tutorial%02d_pre.ccbi";
constexpr const char* kForwardFormat = "ccb/Scenes/Tutorial/tutorial%02d_next.ccbi";

// Pads to two digits: kStepFormat with 3 gives "ccb/Scenes/Tutorial/tutorial03.ccbi".
std::string Numbered(const char* format, int number) {
    return (boost::format(format) % number).str();
}

void SetVisible(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

TutorialLayer::TutorialLayer() = default;

TutorialLayer::~TutorialLayer() {
    // The animation managers must not keep a pointer to a destroyed delegate. aniLayer_ is still
    // held here, so its children can still be reached.
    SetDelegates(nullptr);
    Remove();
}

std::string TutorialLayer::StepTimeline(int step) {
    // Steps count from 0 but the files and timelines from 1: step 0 is "tutorial01" and step 6 is
    // "tutorial07".
    return Numbered("tutorial%02d", step + 1);
}

LayoutAnimationObject* TutorialLayer::GetStepObject(int step) const {
    return step >= 0 && step < kStepCount ? steps_[step] : nullptr;
}

void TutorialLayer::onEnter() {
    PopUp::onEnter();  // the equip screen locked before the layout adds the tutorial's buttons
    if (LoadLayout(this)) {
        PreloadLayoutAnimationObjects();
        FirstAni();
    }
    SetDelegates(this);
    // The equip screen showed the host's busy indicator while the show was being read.
    Utility::ShowProgress(false);
}

void TutorialLayer::onExit() {
    SetDelegates(nullptr);
    PopUp::onExit();  // the equip screen gets its buttons back
}

void TutorialLayer::Remove() {
    RestoreDisable();
}

void TutorialLayer::PreloadLayoutAnimationObjects() {
    // Without the layer the whole show stays null; FirstAni then cannot play the intro and goes
    // straight on to step 0, where only the count and the buttons change.
    if (!aniLayer_) return;
    auto read = [this](const std::string& file) {
        return LayoutHelper::CreateLayoutAnimationObject(file, aniLayer_.get(), engine::Vec2(0, 0),
                                                         false, kShowZOrder, "");
    };
    intro_ = read(kIntroFile);
    for (int i = 0; i < kStepCount; ++i) {
        steps_[i] = read(Numbered(kStepFormat, i + 1));
        backs_[i] = read(Numbered(kBackFormat, i + 1));
        forwards_[i] = read(Numbered(kForwardFormat, i + 1));
    }
}

void TutorialLayer::SetDelegates(engine::LayoutAnimationDelegate* delegate) {
    auto listen = [delegate](LayoutAnimationObject* object) {
        if (object != nullptr && object->GetAnimationManager() != nullptr)
            object->GetAnimationManager()->setDelegate(delegate);
    };
    listen(intro_);
    // steps_ gets no delegate. The first step's timeline is also called "tutorial01", like that of
    // the transitions, so a report from it would pass for the end of a transition.
    for (int i = 0; i < kStepCount; ++i) {
        listen(backs_[i]);
        listen(forwards_[i]);
    }
}

bool TutorialLayer::Play(LayoutAnimationObject* object, const std::string& timeline) {
    if (object == nullptr || object->GetAnimationManager() == nullptr) return false;
    return object->GetAnimationManager()->runTimeline(timeline);
}

void TutorialLayer::FirstAni() {
    SetVisible(menuItemPrev_.get(), false);
    SetVisible(menuItemNext_.get(), false);
    if (tutorialCnt_) tutorialCnt_->setString("");
    SetVisible(intro_, true);
    // Without its intro the show starts at its first step.
    if (!Play(intro_, kIntroTimeline)) completedAnimationSequenceNamed(kIntroTimeline);
}

void TutorialLayer::ShowStep() {
    if (tutorialCnt_)
        tutorialCnt_->setString((boost::format("%02d/%02d") % (step_ + 1) % kStepCount).str());
    // Only shows; the step being left was hidden by NextAni before step_ changed.
    SetVisible(steps_[step_], true);
    Play(steps_[step_], StepTimeline(step_));
}

void TutorialLayer::completedAnimationSequenceNamed(const char* name) {
    // All transitions share one timeline name, so the name cannot tell which of them ended and the
    // whole set is hidden.
    for (int i = 0; i < kStepCount; ++i) {
        SetVisible(backs_[i], false);
        SetVisible(forwards_[i], false);
    }
    if (name != nullptr && std::strcmp(name, kIntroTimeline) == 0) {
        SetVisible(intro_, false);
        ShowStep();
        SetVisible(menuItemNext_.get(), true);
    }
    // Before the first press only the intro can have ended, and the branch above has done its
    // work: step 0 plays, next shows and previous is still hidden from FirstAni. Later the
    // position decides: no previous at step 0, no next at step 6.
    if (firstRun_) return;
    SetVisible(menuItemPrev_.get(), step_ > 0);
    SetVisible(menuItemNext_.get(), step_ < kStepCount - 1);
    ShowStep();
}

void TutorialLayer::NextAni(int direction) {
    const bool forward = direction == kForward;
    if ((!forward && step_ == 0) || (forward && step_ == kStepCount - 1)) return;
    SetVisible(steps_[step_], false);
    // Chosen by the step being left, so before step_ moves. Forward from step 2 plays forwards_[2]
    // ("tutorial03_next.ccbi") and step_ becomes 3; back from there plays backs_[3]
    // ("tutorial04_pre.ccbi") and step_ is 2 again.
    LayoutAnimationObject* transition = forward ? forwards_[step_] : backs_[step_];
    step_ += forward ? 1 : -1;
    SetVisible(transition, true);
    // A transition that cannot play shows the new step at once.
    if (!Play(transition, kTransitionTimeline))
        completedAnimationSequenceNamed(kTransitionTimeline);
}

void TutorialLayer::onMenuItemClicked(engine::Ref* sender) {
    SoundManager::PlayEffectClick();
    // Must be cleared before NextAni, which calls completedAnimationSequenceNamed directly when a
    // transition cannot play; with the flag still set, that call would return before showing the
    // new step.
    firstRun_ = false;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    switch (button->getTag()) {
        case kPrevTag:
            NextAni(kBack);
            break;
        case kNextTag:
            NextAni(kForward);
            break;
        case kCloseTag:
            CloseTutorial();
            break;
        default:
            break;
    }
}

void TutorialLayer::CloseTutorial() {
    if (closed_) return;  // a second press in the same frame
    closed_ = true;
    // The equip screen removes the tutorial itself, so this branch returns without ClosePopUp.
    if (auto* equip = dynamic_cast<EquipLayer*>(getParent())) {
        equip->SetMenuEnabled(true);
        equip->CloseTutorial(this);  // on a first start the game follows
        return;
    }
    ClosePopUp();
}

engine::MenuCallback TutorialLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                              const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &TutorialLayer::onMenuItemClicked}});
}

bool TutorialLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                           engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "menuItemPrev", engine::MenuItem*, menuItemPrev_);
    ENGINE_BIND_MEMBER(this, "menuItemNext", engine::MenuItem*, menuItemNext_);
    ENGINE_BIND_MEMBER(this, "menuItemClose", engine::MenuItem*, menuItemClose_);
    ENGINE_BIND_MEMBER(this, "tutorialCnt", engine::LabelTTF*, tutorialCnt_);
    ENGINE_BIND_MEMBER(this, "aniLayer", engine::Layer*, aniLayer_);
    return false;
}
