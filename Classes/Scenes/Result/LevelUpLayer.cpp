/*
 * Shows the player's new level with its bonus rate and reward, then decides what follows when its
 * button closes it. The values are read from the player data on entry, after the layout has bound
 * the labels. After a game the button leads either to the new-record pop-up or out of the result
 * through the play screen; in other game states it only closes the pop-up.
 */
#include "Scenes/Result/LevelUpLayer.h"

#include <cstdio>

#include "Data/PlayerDataManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Scenes/Play/PlayLayer.h"
#include "Scenes/Result/NewRecordLayer.h"
#include "Scenes/Result/ResultLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"

namespace {

// The z-order of the new-record pop-up in the result pop-up: above its layout.
constexpr int kChildPopupZOrder = 10;

}  // namespace

LevelUpLayer::LevelUpLayer() = default;

LevelUpLayer::~LevelUpLayer() {
    RestoreDisable();
}

void LevelUpLayer::onEnter() {
    PopUp::onEnter();  // the screens below locked before the layout adds the pop-up's button
    // Without a layout there are no labels to fill, and the sound is not played either.
    if (!LoadLayout(this)) return;
    PlayerDataManager* player = PlayerDataManager::Instance();
    if (levelLabel_) levelLabel_->setString(player->GetPlayerLevelText());
    char text[64];
    if (levelRateLabel_) {
        // The percent sign goes in as an argument, so a rate of 12.5 gives "12.5%".
        std::snprintf(text, sizeof text, "%.1f%s", player->GetCurPlayerLevelBonusRate(), "%");
        levelRateLabel_->setString(text);
    }
    if (rewardLabel_) {
        std::snprintf(text, sizeof text, "%d", player->GetLevelReward(player->GetPlayerLevel()));
        rewardLabel_->setString(text);
    }
    SoundManager::Instance()->PlayEffect(kSound);
}

engine::MenuCallback LevelUpLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                             const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &LevelUpLayer::onMenuItemClicked}});
}

bool LevelUpLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                          engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "levelLabel", engine::LabelBMFont*, levelLabel_);
    ENGINE_BIND_MEMBER(this, "levelRateLabel", engine::LabelTTF*, levelRateLabel_);
    ENGINE_BIND_MEMBER(this, "rewardLabel", engine::LabelBMFont*, rewardLabel_);
    return false;
}

void LevelUpLayer::onMenuItemClicked(engine::Ref* /*sender*/) {
    if (pressed_) return;  // a second press in the same frame
    pressed_ = true;
    SoundManager::PlayEffectClick();
    // The layer the pop-up stood on, needed below to read the leave state and to hold the next
    // pop-up.
    GameLayer* parent = ClosePopUp();
    // The result pop-up remembers whether the player asked for the main menu or the next game.
    GameState* leaveState = MainMenuState::Instance();
    // Any other parent, or none, fails the cast and keeps the main menu as the choice.
    if (auto* result = dynamic_cast<ResultLayer*>(parent)) leaveState = result->GetLeaveState();

    GameManager* manager = GameManager::Instance();
    // Lets the pop-up also open over a screen that has no game result behind it, such as from
    // `QuestLevelUpLayer`.
    if (manager->GetGameState() != GameOverState::Instance()) return;
    PlayLayer* play = manager->GetPlayLayer();
    if (play == nullptr) {
        engine::log("LevelUpLayer: no play screen is live; nothing follows");
        return;
    }
    // A best score puts the new-record pop-up first, so the result is not left from here;
    // otherwise it is left at once for the chosen state.
    if (play->IsBestScore()) {
        if (parent == nullptr) return;
        parent->SetMenuEnabled(false);  // until the new-record pop-up closes
        parent->addChild(NewRecordLayer::create(), kChildPopupZOrder);
    } else {
        play->PopResult(leaveState, false);
    }
}
