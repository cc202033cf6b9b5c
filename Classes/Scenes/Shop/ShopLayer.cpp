/*
 * Runs the shop pop-up: it keeps one offer list as a child and switches that list between the coin
 * and life tabs. Entering the stage registers the shop with the game manager, loads the layout and
 * opens the coin tab; leaving it clears the registration. Tab presses go through the same method
 * that callers use, which reloads the list and then updates the buttons.
 */
#include "Scenes/Shop/ShopLayer.h"

#include "Framework/GameManager.h"
#include "Framework/SoundManager.h"
#include "Scenes/Shop/ShopListLayer.h"
#include "Scenes/Shop/ShopOffers.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

ShopLayer::ShopLayer() {
    GameManager::Instance()->SetShopLayer(this);
}

ShopLayer::~ShopLayer() {
    // Cleared only while it still points here, so another shop registered since then keeps its
    // place.
    if (GameManager::HasInstance() && GameManager::Instance()->GetShopLayer() == this)
        GameManager::Instance()->SetShopLayer(nullptr);
}

void ShopLayer::onEnter() {
    PopUp::onEnter();  // the screens below are locked before the shop's own buttons exist
    // Leaving the stage clears the registration, so a shop that enters again has to renew what the
    // constructor set.
    GameManager::Instance()->SetShopLayer(this);
    // Each successful entry starts on the coin tab, so a caller wanting another tab must ask for
    // it afterwards.
    if (LoadLayout(this)) addTableView(ShopOffers::kCoinTab);
}

void ShopLayer::onExit() {
    // A shop off the stage is no shop to reuse.
    if (GameManager::HasInstance() && GameManager::Instance()->GetShopLayer() == this)
        GameManager::Instance()->SetShopLayer(nullptr);
    PopUp::onExit();
}

void ShopLayer::addTableView(int tab) {
    // A number that is no tab falls back to the coin tab.
    if (!ShopOffers::IsTab(tab)) tab = ShopOffers::kCoinTab;
    tab_ = tab;
    if (listLayer_ == nullptr) {
        listLayer_ = ShopListLayer::create();
        listLayer_->setAnchorPoint(engine::Vec2(0.5f, 1));
        // The type is set before the refresh in both branches, so the list reloads for the tab
        // asked for.
        listLayer_->setShopType(tab);
        listLayer_->upDateUI();
        addChild(listLayer_);
    } else {
        listLayer_->setShopType(tab);
        listLayer_->upDateUI();
    }
    tapUpdate(tab);
}

void ShopLayer::tapUpdate(int tab) {
    // The shown tab's button is disabled, so it cannot be pressed again. A button the layout did
    // not bind is skipped.
    if (menuCoin_) menuCoin_->setEnabled(tab != ShopOffers::kCoinTab);
    if (menuLife_) menuLife_->setEnabled(tab != ShopOffers::kLifeTab);
}

void ShopLayer::Remove() {
    if (listLayer_ != nullptr) {
        listLayer_->removeFromParentAndCleanup(true);
        // The pointer does not own the list, so it is reset on removal; a later addTableView then
        // makes a new one.
        listLayer_ = nullptr;
    }
    ClosePopUp();
}

void ShopLayer::onMenuItemClicked(engine::Ref* sender) {
    SoundManager::PlayEffectClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int tag = button != nullptr ? button->getTag() : -1;
    if (ShopOffers::IsTab(tag))
        addTableView(tag);
    else if (tag == kCloseTag)
        Remove();
}

engine::MenuCallback ShopLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                          const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &ShopLayer::onMenuItemClicked}});
}

bool ShopLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                       engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "layerShopPanel", engine::Layer*, layerShopPanel_);
    ENGINE_BIND_MEMBER(this, "menu_coin", engine::MenuItem*, menuCoin_);
    ENGINE_BIND_MEMBER(this, "menu_life", engine::MenuItem*, menuLife_);
    return false;
}
