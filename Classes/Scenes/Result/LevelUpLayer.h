#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
}  // namespace engine

/// The level-up pop-up, opened inside the result pop-up when the game raised the player's level:
/// the new level, its score bonus rate and the level's reward. While it is on stage every other
/// button and touch layer of the running scene is off (the `Touch` lock).
///
/// Layout "ccb/Scenes/LevelUp.ccbi" (loader "LevelUpLayer") with "levelLabel", "rewardLabel"
/// (bitmap fonts) and "levelRateLabel" (a system-font label); its one button,
/// "onMenuItemClicked", closes it and leads on to the new-record pop-up or out of the result.
class LevelUpLayer : public PopUp<>,
                     public LayoutScreen<LevelUpLayer>,
                     public engine::LayoutSelectorResolver,
                     public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "LevelUpLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/LevelUp.ccbi";
    /// The sound it plays when it opens.
    static constexpr const char* kSound = "Play_levelup.mp3";

    /// A new pop-up (autoreleased); the layout is read when it enters the stage.
    using LayoutScreen<LevelUpLayer>::create;
    ~LevelUpLayer() override;

    engine::LabelBMFont* GetLevelLabel() const { return levelLabel_.get(); }
    engine::LabelTTF* GetLevelRateLabel() const { return levelRateLabel_.get(); }
    engine::LabelBMFont* GetRewardLabel() const { return rewardLabel_.get(); }

    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    LevelUpLayer();  // out of line: the members' classes are only declared here

private:
    friend class LayoutScreen<LevelUpLayer>;

    void onMenuItemClicked(engine::Ref* sender);

    bool pressed_ = false;  // the button acts once
    engine::RefPtr<engine::LabelBMFont> levelLabel_;
    engine::RefPtr<engine::LabelTTF> levelRateLabel_;
    engine::RefPtr<engine::LabelBMFont> rewardLabel_;
};

/// Makes level-up pop-ups for the layout reader (registered as "LevelUpLayer").
using LevelUpLayerLoader = LayoutScreenLoader<LevelUpLayer>;
