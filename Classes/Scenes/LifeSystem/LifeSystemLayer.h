#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

/// The life bar on the equip screen: up to five life icons and beside them the time to the next
/// life ("04:50"), "max" at five lives, or "+N" for the lives above five. While four or fewer are
/// left it runs the lives' regeneration step once per frame (`UpdateLifeTime`); reaching five
/// stops it. It takes the life a game costs (`IsSubLifeCnt`) and opens the shop on its lives tab
/// over the main menu.
///
/// Layout "ccb/Scenes/LifeSystem.ccbi" (loader "LifeSystemLayer") with "life_label" (a TTF label)
/// and the icons "life_1" to "life_5" (sprites); selector "onMenuItemMoneyShopClicked". It is the
/// one registered with the game manager (`SetLifeSystemLayer`) from construction to destruction,
/// so the lives and the shop reach it there.
class LifeSystemLayer : public GameLayer,
                        public LayoutScreen<LifeSystemLayer>,
                        public engine::LayoutSelectorResolver,
                        public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "LifeSystemLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/LifeSystem.ccbi";
    /// Life icons on the bar.
    static constexpr int kIconCount = 5;
    /// The key of the per-frame step in the scheduler.
    static constexpr const char* kStepKey = "UpdateLifeTime";
    /// The shop's tag, z-order and tab when the bar opens it on the main menu.
    static constexpr int kShopTag = 101;
    static constexpr int kShopZOrder = 200;
    static constexpr int kLivesTab = 2;

    using LayoutScreen<LifeSystemLayer>::create;
    ~LifeSystemLayer() override;

    /// Shows the lives and starts the per-frame step while four or fewer are left; "max" at five;
    /// "+N" above five (the regeneration reference is then 0).
    void RunTimer();
    /// Stops the per-frame step. Whoever adds lives calls it first.
    void StopLifeTime();
    /// The per-frame step: the lives' regeneration step, the countdown and the icons; at five
    /// lives it stops itself and shows "max".
    void UpdateLifeTime(float dt);
    /// Icon i (0 to 4) is visible exactly when i is below the life count.
    void UpdateLifeSprite();
    /// Takes one life for a game; false when none is left (nothing taken).
    bool IsSubLifeCnt();
    /// True while the per-frame step is scheduled.
    bool IsTicking() const;

    engine::LabelTTF* GetLifeLabel() const { return lifeLabel_.get(); }
    engine::Sprite* GetLifeIcon(int i) const;

    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    LifeSystemLayer();

private:
    friend class LayoutScreen<LifeSystemLayer>;

    void onMenuItemMoneyShopClicked(engine::Ref* sender);
    void SetLabel(const char* text);

    engine::RefPtr<engine::LabelTTF> lifeLabel_;
    engine::RefPtr<engine::Sprite> lifeIcons_[kIconCount];
};

using LifeSystemLayerLoader = LayoutScreenLoader<LifeSystemLayer>;
