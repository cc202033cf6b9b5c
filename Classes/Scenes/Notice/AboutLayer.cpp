/*
 * Dims the window, shows an about layout over it and takes both down again. Entering locks the
 * screens below, then adds the backdrop and reads the layout within the same call. Leaving drops
 * the backdrop and undoes the lock before the base class exits. The close press arrives through
 * the selector table and ends in ClosePopUp.
 */
#include "Scenes/Notice/AboutLayer.h"

#include "Framework/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"

namespace {

// The key of the (never scheduled) load step, which OnLoaded cancels all the same.
constexpr const char* kLoadedKey = "AboutLayer::OnLoaded";
// The backdrop lies under the layout.
constexpr int kDarkZOrder = -1;

}  // namespace

AboutLayer::AboutLayer() = default;

AboutLayer::~AboutLayer() {
    // Runs again after a normal onExit, so RestoreDisable has to bear a repeated call.
    Remove();
}

void AboutLayer::onEnter() {
    PopUp::onEnter();  // the options below locked before the layout adds the close button
    engine::log("---------------- AboutLayer : onEnter");
    OnLoaded(0);
}

void AboutLayer::OnLoaded(float /*dt*/) {
    engine::log("---------------- AboutLayer : onLoaded");
    unschedule(kLoadedKey);
    AddDarkLayer();
    AddLayout();
}

void AboutLayer::AddDarkLayer() {
    // Keeps an existing backdrop: a second one at opacity 200 of 255 would darken the screen
    // further.
    if (darkLayer_ != nullptr) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    darkLayer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarkOpacity), window.width,
                                            window.height);
    darkLayer_->setName(kDarkLayerName);
    addChild(darkLayer_, kDarkZOrder);
}

void AboutLayer::AddLayout() {
    engine::log("---------------- AboutLayer : create ccb");
    LoadLayout(this);
}

void AboutLayer::RemoveDarkLayer() {
    if (darkLayer_ == nullptr) return;
    darkLayer_->removeFromParentAndCleanup(true);
    // The removal may free the layer; a null pointer also lets the next onEnter build a new one.
    darkLayer_ = nullptr;
}

void AboutLayer::Remove() {
    RestoreDisable();
}

void AboutLayer::onExit() {
    RemoveDarkLayer();
    Remove();
    PopUp::onExit();
}

void AboutLayer::onMenuItemCloseClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    ClosePopUp();
}

engine::MenuCallback AboutLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                           const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemCloseClicked", &AboutLayer::onMenuItemCloseClicked}});
}

bool AboutLayer::onAssignMemberVariable(engine::Ref* /*target*/, const char* /*memberName*/,
                                        engine::Node* /*node*/) {
    return false;
}
