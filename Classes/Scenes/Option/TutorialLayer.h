#pragma once

#include <string>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelTTF;
class Layer;
class MenuItem;
}  // namespace engine

class LayoutAnimationObject;

/// The tutorial: an animated show of seven steps over the equip screen, from its tutorial button
/// or before the first game. An intro plays first (only the close button shows); then each step
/// loops its animation while the previous and next buttons move between steps through a short
/// transition, and "tutorialCnt" reads "01/07" to "07/07". While it is on stage the screens below
/// it are locked (`PopUp`).
///
/// Layout "ccb/Scenes/Tutorial/tutorial.ccbi" (loader "TutorialLayer"): "menuItemPrev",
/// "menuItemNext", "menuItemClose" (menu items with the tags 0, 1 and 2, all calling
/// "onMenuItemClicked"), "tutorialCnt" (a TTF label) and "aniLayer" (the layer the show plays
/// on). The show is 22 more layouts, each with its own timeline: the intro
/// "ccb/Scenes/Tutorial/tutorial00.ccbi" ("tutorial"), the steps "tutorial01.ccbi" to
/// "tutorial07.ccbi" ("tutorial01" to "tutorial07", looping), and for each step a transition back
/// ("tutorialNN_pre.ccbi") and forward ("tutorialNN_next.ccbi"), each with "tutorial01".
///
/// The close button on the equip screen goes through `EquipLayer::CloseTutorial`, which on a
/// first start clears the first-start flag, saves it and presses play again; anywhere else it
/// enables the parent's menu again and removes the tutorial.
class TutorialLayer : public PopUp<GameLayer>,
                      public LayoutScreen<TutorialLayer>,
                      public engine::LayoutSelectorResolver,
                      public engine::LayoutMemberAssigner,
                      public engine::LayoutAnimationDelegate {
public:
    static constexpr const char* kClassName = "TutorialLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Tutorial/tutorial.ccbi";
    /// The steps of the show.
    static constexpr int kStepCount = 7;
    /// The buttons' tags.
    static constexpr int kPrevTag = 0;
    static constexpr int kNextTag = 1;
    static constexpr int kCloseTag = 2;
    /// The z-order of the show's layouts in "aniLayer".
    static constexpr int kShowZOrder = 10;
    /// The intro's timeline, and the one every transition plays.
    static constexpr const char* kIntroTimeline = "tutorial";
    static constexpr const char* kTransitionTimeline = "tutorial01";
    /// The directions of `NextAni`.
    static constexpr int kBack = 0;
    static constexpr int kForward = 1;

    using LayoutScreen<TutorialLayer>::create;
    ~TutorialLayer() override;

    /// Reads the intro, the seven steps and the fourteen transitions into "aniLayer", hidden.
    void PreloadLayoutAnimationObjects();
    /// The intro: no previous or next button, no count, its timeline.
    void FirstAni();
    /// One step back (`kBack`) or forward (`kForward`) through its transition; nothing before
    /// the first step or after the last.
    void NextAni(int direction);
    /// The intro or a transition ended: the current step shows and plays.
    void completedAnimationSequenceNamed(const char* name) override;
    /// Stops listening to the show and gives the screens below their buttons back.
    void Remove();

    /// The current step, 0 to 6.
    int GetStep() const { return step_; }
    /// True until a button was pressed.
    bool IsFirstRun() const { return firstRun_; }
    /// The step's layout (0 to 6), or null.
    LayoutAnimationObject* GetStepObject(int step) const;
    LayoutAnimationObject* GetIntroObject() const { return intro_; }
    /// The timeline of step `step` (0 to 6): "tutorial01" to "tutorial07".
    static std::string StepTimeline(int step);

    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    TutorialLayer();

private:
    friend class LayoutScreen<TutorialLayer>;

    void onMenuItemClicked(engine::Ref* sender);
    /// The count, the step's layout shown and its timeline started.
    void ShowStep();
    /// Closes the tutorial (see the class comment).
    void CloseTutorial();
    void SetDelegates(engine::LayoutAnimationDelegate* delegate);
    /// Runs `timeline` on `object`; false when it cannot (no object, no such timeline).
    static bool Play(LayoutAnimationObject* object, const std::string& timeline);

    engine::RefPtr<engine::MenuItem> menuItemPrev_;
    engine::RefPtr<engine::MenuItem> menuItemNext_;
    engine::RefPtr<engine::MenuItem> menuItemClose_;
    engine::RefPtr<engine::LabelTTF> tutorialCnt_;
    engine::RefPtr<engine::Layer> aniLayer_;
    // The show, children of aniLayer_ (null where a layout could not be read).
    LayoutAnimationObject* intro_ = nullptr;
    LayoutAnimationObject* steps_[kStepCount] = {};
    LayoutAnimationObject* backs_[kStepCount] = {};
    LayoutAnimationObject* forwards_[kStepCount] = {};
    int step_ = 0;
    bool firstRun_ = true;
    bool closed_ = false;
};

using TutorialLayerLoader = LayoutScreenLoader<TutorialLayer>;
