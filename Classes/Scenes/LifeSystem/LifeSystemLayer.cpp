/*
 * Shows the player's lives as a row of icons and a label holding a countdown, "max" or the
 * surplus. RunTimer() chooses between them from the count in LifeSystem. Below full it schedules
 * UpdateLifeTime(), which redraws on each step and, once the count is full, unschedules itself and
 * hands back to RunTimer(). Count and remaining time live in LifeSystem, not here, so code that
 * changes the lives must call RunTimer() for the display to follow, as IsSubLifeCnt() does.
 */
#include "Scenes/LifeSystem/LifeSystemLayer.h"

#include <cstdio>
#include <string>

#include "Data/LifeSystem.h"
#include "Framework/GameManager.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Scenes/MainMenu/MainMenuLayer.h"
#include "Scenes/Shop/ShopLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kFullText = "max";

}  // namespace

LifeSystemLayer::LifeSystemLayer() {
    GameManager::Instance()->SetLifeSystemLayer(this);
}

LifeSystemLayer::~LifeSystemLayer() {
    // The pointer is cleared only if it is still this layer's: when a newer layer has registered
    // before this one dies, its entry stays.
    if (GameManager::HasInstance() && GameManager::Instance()->GetLifeSystemLayer() == this)
        GameManager::Instance()->SetLifeSystemLayer(nullptr);
}

// Null for an index out of range, and also for an icon the layout has not bound.
engine::Sprite* LifeSystemLayer::GetLifeIcon(int i) const {
    return i >= 0 && i < kIconCount ? lifeIcons_[i].get() : nullptr;
}

void LifeSystemLayer::onEnter() {
    GameLayer::onEnter();
    LifeSystem::Instance();  // read from the settings store on first use
    // Binds the label and icons. RunTimer() must come after it, since the setters silently skip
    // what is not bound yet.
    LoadLayout(this);
    RunTimer();
}

// May be called at any time, as the IsTicking() test keeps a second step from being scheduled.
// With F for the full count, F - 1 lives show the countdown, F shows "max" and F + 2 shows "+2".
void LifeSystemLayer::RunTimer() {
    const int lives = LifeSystem::Instance()->GetLifeCnt();
    if (lives <= LifeSystem::kFullLifeCnt - 1) {
        if (!IsTicking()) schedule([this](float dt) { UpdateLifeTime(dt); }, kStepKey, 0);
        UpdateLifeTime(0);  // the countdown shows at once, not a frame late
        return;
    }
    UpdateLifeSprite();
    if (lives == LifeSystem::kFullLifeCnt) {
        SetLabel(kFullText);
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "+%d", lives - LifeSystem::kFullLifeCnt);
    SetLabel(text);
    LifeSystem::Instance()->SetLifeTime(0);
}

void LifeSystemLayer::StopLifeTime() {
    unschedule(kStepKey);
}

bool LifeSystemLayer::IsTicking() const {
    return isScheduled(kStepKey);
}

// The elapsed time is ignored because the remaining time is read from LifeSystem. RunTimer() and
// this method call each other, but that ends: at a full count or more RunTimer() no longer calls
// back.
void LifeSystemLayer::UpdateLifeTime(float /*dt*/) {
    LifeSystem* lives = LifeSystem::Instance();
    const float remaining = lives->GetLifeTime();
    SetLabel(Utility::GetTimeStringMS(remaining).c_str());
    UpdateLifeSprite();
    if (lives->GetLifeCnt() > LifeSystem::kFullLifeCnt - 1) {
        StopLifeTime();
        RunTimer();
    }
}

// With 2 lives, icons 0 and 1 show and the rest are hidden; a count above kIconCount shows them
// all.
void LifeSystemLayer::UpdateLifeSprite() {
    const int lives = LifeSystem::Instance()->GetLifeCnt();
    for (int i = 0; i < kIconCount; ++i)
        if (lifeIcons_[i]) lifeIcons_[i]->setVisible(i < lives);
}

bool LifeSystemLayer::IsSubLifeCnt() {
    const bool taken = LifeSystem::Instance()->SubLifeCnt();
    // Run whether or not a life was taken. Taking one from a full count turns "max" into a running
    // countdown.
    RunTimer();
    return taken;
}

void LifeSystemLayer::SetLabel(const char* text) {
    if (lifeLabel_) lifeLabel_->setString(text);
}

void LifeSystemLayer::onMenuItemMoneyShopClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    // The shop's parent is the main menu if there is one, else this layer's parent if that is a
    // GameLayer, else this layer itself.
    GameLayer* host = GameManager::Instance()->GetMainMenuLayer();
    if (host == nullptr) {
        engine::log("LifeSystemLayer: no main menu is live; the shop opens over this screen");
        host = dynamic_cast<GameLayer*>(getParent());
        if (host == nullptr) host = this;
    }
    ShopLayer* shop = ShopLayer::create();
    host->addChild(shop, kShopZOrder, kShopTag);
    shop->addTableView(kLivesTab);
}

engine::MenuCallback LifeSystemLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                                const char* selectorName) {
    return ResolveSelector(
        this, target, selectorName,
        {{"onMenuItemMoneyShopClicked", &LifeSystemLayer::onMenuItemMoneyShopClicked}});
}

bool LifeSystemLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                             engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "life_label", engine::LabelTTF*, lifeLabel_);
    if (target != this) return false;
    // The layout counts from 1 and the array from 0, so "life_1" goes to lifeIcons_[0].
    for (int i = 0; i < kIconCount; ++i) {
        const std::string name = "life_" + std::to_string(i + 1);
        if (name == memberName)
            return engine::bindLayoutMember(node, lifeIcons_[i], memberName, "engine::Sprite*",
                                            __FILE__, __func__, __LINE__);
    }
    return false;
}
