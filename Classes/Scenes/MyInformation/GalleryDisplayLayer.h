#pragma once

#include <memory>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameObjectFactory.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelTTF;
class MenuItem;
}  // namespace engine

class Enemy;

/// The gallery's pop-up of one animal: the animal plays the action the player picks (idle,
/// attack, angry, happy) through its state machine, over and over, until the player picks
/// another or closes the pop-up. While it is on stage the screens below it are locked (`PopUp`).
///
/// Layout "ccb/Scenes/GalleryAniBox.ccbi" (loader "GalleryDisplayLayer"): "menu_idle",
/// "menu_attack", "menu_angry", "menu_happy" (menu items, tags 0 to 3: the actions), "aniLayer"
/// (where the animal stands), "actionLabel" (a TTF label: the animal's name and the action it is
/// in); selector "onMenuItemClicked" for the four and the close button "menu_close" (tag 10).
/// The button of the action playing is the disabled one (it draws lit).
class GalleryDisplayLayer : public PopUp<>,
                            public LayoutScreen<GalleryDisplayLayer>,
                            public engine::LayoutSelectorResolver,
                            public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "GalleryDisplayLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/GalleryAniBox.ccbi";
    /// The action buttons' tags (their index) and the close button's.
    static constexpr int kIdle = 0;
    static constexpr int kAttack = 1;
    static constexpr int kAngry = 2;
    static constexpr int kHappy = 3;
    static constexpr int kActionCount = 4;
    static constexpr int kCloseTag = 10;
    /// The animal in "aniLayer": its ID (faces as drawn), z-order and tag.
    static constexpr int kEnemyId = 2;
    static constexpr int kEnemyZOrder = -1;
    static constexpr int kEnemyTag = 100;

    using LayoutScreen<GalleryDisplayLayer>::create;
    ~GalleryDisplayLayer() override;

    /// Shows animal `index` of gallery row `group`, idling; nothing for an animal the gallery
    /// does not have.
    void SetEnemy(int group, int index);
    /// Every action button enabled but the one of `action`, which shows as selected.
    void SetMenuItemEnable(int action);
    /// The animal shown, or null.
    Enemy* GetEnemy() const { return enemy_; }
    /// The action the animal's state machine is in (`kIdle` ...), or -1.
    int GetAction() const;

    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    GalleryDisplayLayer();

private:
    friend class LayoutScreen<GalleryDisplayLayer>;

    void onMenuItemClicked(engine::Ref* sender);
    /// "猴子 · 攻击": the animal's name and the action it is in.
    void ShowAction();

    engine::RefPtr<engine::MenuItem> actionButtons_[kActionCount];
    engine::RefPtr<engine::Node> aniLayer_;
    engine::RefPtr<engine::LabelTTF> actionLabel_;
    GameObjectFactory factory_;
    Enemy* enemy_ = nullptr;  // a child of aniLayer_
    const char* animalName_ = "";
};

using GalleryDisplayLayerLoader = LayoutScreenLoader<GalleryDisplayLayer>;
