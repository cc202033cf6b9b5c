/*
 * Fills the quest-level-up pop-up as it enters the stage and, on its button, closes it and may put
 * the player's level-up pop-up on the same parent. The reward can be set before or after entry:
 * `SetRewardGroup` stores the number, and `onEnter` writes the stored one again once the layout
 * has bound the label.
 */
#include "Scenes/Quest/QuestLevelUpLayer.h"

#include <algorithm>
#include <cstdio>

#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/GameLayer.h"
#include "Scenes/Result/LevelUpLayer.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

// The level-up pop-up over the quest screen: above its table and boxes.
constexpr int kLevelUpZOrder = 110;

}  // namespace

QuestLevelUpLayer::QuestLevelUpLayer() = default;

QuestLevelUpLayer::~QuestLevelUpLayer() {
    RestoreDisable();
}

void QuestLevelUpLayer::onEnter() {
    PopUp::onEnter();
    if (!LoadLayout(this)) return;
    // The claim that opened it has just run: the level it completed is the one before.
    starLevel_ = std::max(1, QuestManager::Instance()->GetCurLevel() - 1);
    // Kept from entry for the button press, which comes later and must act on the state the pop-up
    // opened with.
    playerLevelUp_ = PlayerDataManager::Instance()->IsLevelUp();
    char frame[32];
    // With the current quest level at 3, `starLevel_` is 2 and the frame is "quest_lv_star02.png";
    // at level 1 the lower bound keeps it at 1.
    std::snprintf(frame, sizeof frame, "quest_lv_star%02d.png", starLevel_);
    if (questLevelStar_) questLevelStar_->setDisplayFrameWithName(frame);
    SetRewardGroup(-1);  // what was set before it entered
}

// A negative `quest` keeps the stored amount and only rewrites the label. Before the layout is
// read there is no label, so the amount is just stored.
void QuestLevelUpLayer::SetRewardGroup(int quest) {
    if (quest >= 0) rewardGroup_ = QuestInformation::Instance()->GetRewardGroup(quest);
    if (!labelRewardGroup_) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", rewardGroup_);
    labelRewardGroup_->setString(text);
}

engine::MenuCallback QuestLevelUpLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                                  const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &QuestLevelUpLayer::onMenuItemClicked}});
}

bool QuestLevelUpLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                               engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "questLevelStar", engine::Sprite*, questLevelStar_);
    ENGINE_BIND_MEMBER(this, "msgText", engine::LabelTTF*, msgText_);
    ENGINE_BIND_MEMBER(this, "label_reward_group", engine::LabelBMFont*, labelRewardGroup_);
    return false;
}

void QuestLevelUpLayer::onMenuItemClicked(engine::Ref* /*sender*/) {
    if (pressed_) return;
    pressed_ = true;
    SoundManager::PlayEffectClick();
    // Taken before the close, because a pop-up that has left its parent can no longer name it.
    engine::Node* parent = getParent();
    ClosePopUp();
    if (playerLevelUp_ && parent != nullptr)
        parent->addChild(LevelUpLayer::create(), kLevelUpZOrder);
}
