#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

/// The pause pop-up over the play screen: resume, restart, the main menu and the options. The
/// play screen creates it, slides it in and out and pauses the director under it
/// (`PlayLayer::PushPause` / `PopPause`); its buttons work through touches all the same.
///
/// Layout "ccb/Scenes/Pause.ccbi" (loader "PauseLayer"), selectors "onMenuItemResumeClicked",
/// "onMenuItemRestartClicked", "onMenuItemMainMenuClicked" and "onMenuItemOptionClicked". While
/// the menu is disabled (`SetMenuEnabled(false)`: a pop-up over it, or the slide out after a
/// choice) the buttons do nothing.
///
/// The pop-up is modal for touches: every touch that begins while it is up and that no button
/// takes is its own, so the game under it cannot be dragged while it is paused.
class PauseLayer : public GameLayer,
                   public LayoutScreen<PauseLayer>,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutMemberAssigner,
                   private engine::TouchTargetHandler {
public:
    static constexpr const char* kClassName = "PauseLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Pause.ccbi";

    /// A new pop-up (autoreleased); the layout is read when it enters the stage.
    using LayoutScreen<PauseLayer>::create;

    /// Only stores the flag: while false the buttons do nothing.
    void SetMenuEnabled(bool enabled) override { menuEnabled_ = enabled; }
    bool IsMenuEnabled() const { return menuEnabled_; }

    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

private:
    friend class LayoutScreen<PauseLayer>;
    PauseLayer() = default;

    void onMenuItemResumeClicked(engine::Ref* sender);
    void onMenuItemRestartClicked(engine::Ref* sender);
    void onMenuItemMainMenuClicked(engine::Ref* sender);
    void onMenuItemOptionClicked(engine::Ref* sender);
    /// True when a button may act now; plays the click sound then.
    bool Press();

    // The touch shield: claims every touch that begins on the pop-up.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    bool menuEnabled_ = true;
    bool shieldRegistered_ = false;
};

/// Makes pause pop-ups for the layout reader (registered as "PauseLayer").
using PauseLayerLoader = LayoutScreenLoader<PauseLayer>;
