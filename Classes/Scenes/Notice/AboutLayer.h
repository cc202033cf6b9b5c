#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/PopUp.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LayerColor;
}

/// The about screen, a pop-up over the options screen: everything it shows comes from its layout
/// (the game, its animals and its makers); its code dims the screen below, reads the layout and
/// closes again. While it is on stage the screens below it are locked (`PopUp`).
///
/// Layout "ccb/Scenes/About.ccbi" (loader "AboutLayer"), no members; selector
/// "onMenuItemCloseClicked" (the button "aboutClose"), which enables the options' menu again and
/// removes the pop-up. The backdrop is "aboutDarkLayer".
class AboutLayer : public PopUp<>,
                   public LayoutScreen<AboutLayer>,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "AboutLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/About.ccbi";
    /// The backdrop's opacity (of 255) and node name.
    static constexpr int kDarkOpacity = 200;
    static constexpr const char* kDarkLayerName = "aboutDarkLayer";

    using LayoutScreen<AboutLayer>::create;
    ~AboutLayer() override;

    /// The backdrop, then the layout (at once: `onEnter` calls it with 0).
    void OnLoaded(float dt);
    /// A black backdrop over the whole window, under the layout.
    void AddDarkLayer();
    /// Reads the layout (once).
    void AddLayout();
    void RemoveDarkLayer();
    /// Gives the screens below their buttons back.
    void Remove();
    engine::LayerColor* GetDarkLayer() const { return darkLayer_; }

    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    AboutLayer();

private:
    friend class LayoutScreen<AboutLayer>;

    void onMenuItemCloseClicked(engine::Ref* sender);

    engine::LayerColor* darkLayer_ = nullptr;  // a child while added
};

using AboutLayerLoader = LayoutScreenLoader<AboutLayer>;
