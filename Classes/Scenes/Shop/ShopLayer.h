#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class Layer;
class MenuItem;
}  // namespace engine

class ShopListLayer;

/// The shop: a pop-up with two tabs (coins for gems, lives for gems) over its list of offers
/// (`ShopListLayer`). Callers add it with the tag `kTag` (z-order 200 on the main menu and for
/// the life bar, 1000000 on the equip screen) and then open a tab with `addTableView`. While it
/// is on stage the screens below it are locked (`PopUp`); its close button enables the parent's
/// menu again and removes it.
///
/// Layout "ccb/Scenes/Shop.ccbi" (loader "ShopLayer") with the node "layerShopPanel" and the tab
/// buttons "menu_coin" (tag 1, node name "tabCoin") and "menu_life" (tag 2, "tabLife"); their
/// selector "onMenuItemClicked" also serves the close button "shopClose" (tag 100). It is the shop
/// registered with the game manager (`SetShopLayer`) from construction until it leaves the stage.
class ShopLayer : public PopUp<>,
                  public LayoutScreen<ShopLayer>,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "ShopLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Shop.ccbi";
    /// The tag a shop has in its parent.
    static constexpr int kTag = 101;
    /// The close button's tag.
    static constexpr int kCloseTag = 100;

    using LayoutScreen<ShopLayer>::create;
    ~ShopLayer() override;

    /// Shows `tab` (1 coins, 2 lives): the list is made the first time and reloaded after.
    void addTableView(int tab);
    /// Every tab button enabled but the one of `tab`, which shows as selected.
    void tapUpdate(int tab);
    /// The tab shown.
    int GetTab() const { return tab_; }
    /// The list of offers, or null before the first tab is shown.
    ShopListLayer* GetListLayer() const { return listLayer_; }
    /// Closes the shop: the parent's menu enabled again, the shop removed.
    void Remove();

    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    ShopLayer();

private:
    friend class LayoutScreen<ShopLayer>;

    void onMenuItemClicked(engine::Ref* sender);

    int tab_ = 1;
    ShopListLayer* listLayer_ = nullptr;  // a child
    engine::RefPtr<engine::Layer> layerShopPanel_;
    engine::RefPtr<engine::MenuItem> menuCoin_;
    engine::RefPtr<engine::MenuItem> menuLife_;
};

using ShopLayerLoader = LayoutScreenLoader<ShopLayer>;
