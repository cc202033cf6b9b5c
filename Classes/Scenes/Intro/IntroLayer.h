#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

class LayoutAnimationObject;

/// The intro after loading: "ccb/Scenes/Intro.ccbi", an animation object at the window centre
/// that plays its timeline at once, over its own music ("Bgm_Intro.mp3", when music is on). When
/// the timeline completes, or the player taps (the layout's button "onMenuItemClicked", which
/// covers the screen; no click sound), the title follows (`TitleState`), once. It hides the host's
/// busy indicator that the loading screen showed. The back key does nothing here: the exit
/// confirmation is for the screens after it.
class IntroLayer : public GameLayer,
                   public LayoutScreen<IntroLayer>,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutMemberAssigner,
                   public engine::LayoutAnimationDelegate {
public:
    static constexpr const char* kClassName = "IntroLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Intro.ccbi";
    static constexpr const char* kMusic = "Bgm_Intro.mp3";

    using LayoutScreen<IntroLayer>::create;
    using LayoutScreen<IntroLayer>::scene;
    ~IntroLayer() override;

    void onEnter() override;
    /// Lets go of the intro's timelines and releases the intro state's singleton, which lives
    /// only as long as this screen.
    void onExit() override;
    /// Ignored (see the class comment).
    void keyBackClicked() override {}

    void completedAnimationSequenceNamed(const char* name) override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    /// The intro binds no members.
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

    /// The intro's animation object, or null before it entered the stage.
    LayoutAnimationObject* GetIntroObject() const { return intro_.get(); }

private:
    friend class LayoutScreen<IntroLayer>;
    IntroLayer();

    void onMenuItemClicked(engine::Ref* sender);
    void GoToTitle();

    engine::RefPtr<LayoutAnimationObject> intro_;
};
