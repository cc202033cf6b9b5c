#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Sprite;
}  // namespace engine

/// The quest level's end, over the quest screen: the star of the quest level just completed and
/// the gems its last claim paid. Its button ("onMenuItemClicked", "questLevelUpConfirm") closes
/// it and, when that claim also raised the player's level, opens the level-up pop-up on the
/// quest screen. While it is on stage the screens below it are locked.
///
/// Layout "ccb/Scenes/QuestLevelUp.ccbi" (loader "QuestLevelUpLayer"): "questLevelStar" (a
/// sprite, frame "quest_lv_star%02d.png"), "msgText" (a TTF label) and "label_reward_group"
/// (a bitmap-font label).
class QuestLevelUpLayer : public PopUp<>,
                          public LayoutScreen<QuestLevelUpLayer>,
                          public engine::LayoutSelectorResolver,
                          public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "QuestLevelUpLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/QuestLevelUp.ccbi";

    using LayoutScreen<QuestLevelUpLayer>::create;
    ~QuestLevelUpLayer() override;

    /// Shows quest `quest`'s level reward (its `rewardGroup` gems).
    void SetRewardGroup(int quest);

    /// The quest level the star shows: the one just completed (at least 1).
    int GetStarLevel() const { return starLevel_; }

    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    QuestLevelUpLayer();

private:
    friend class LayoutScreen<QuestLevelUpLayer>;

    void onMenuItemClicked(engine::Ref* sender);

    int rewardGroup_ = 0;
    int starLevel_ = 1;
    bool playerLevelUp_ = false;  // the claim that led here also raised the player's level
    bool pressed_ = false;        // the button acts once
    engine::RefPtr<engine::Sprite> questLevelStar_;
    engine::RefPtr<engine::LabelTTF> msgText_;
    engine::RefPtr<engine::LabelBMFont> labelRewardGroup_;
};

/// Makes quest-level-up pop-ups for the layout reader (registered as "QuestLevelUpLayer").
using QuestLevelUpLayerLoader = LayoutScreenLoader<QuestLevelUpLayer>;
