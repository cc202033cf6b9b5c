#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelBMFont;
}  // namespace engine

/// The new-record pop-up, opened inside the result pop-up when the game set a new best score.
/// While it is on stage every other button and touch layer of the running scene is off (the
/// `Touch` lock).
///
/// Layout "ccb/Scenes/NewRecord.ccbi" (loader "NewRecordLayer") with "bestScoreLabel" (a bitmap
/// font). Both buttons call "onMenuItemClicked" and are told apart by their tags: 0 leaves the
/// result, 1 leaves it for the main menu and asks for the leaderboard there.
class NewRecordLayer : public PopUp<>,
                       public LayoutScreen<NewRecordLayer>,
                       public engine::LayoutSelectorResolver,
                       public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "NewRecordLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/NewRecord.ccbi";
    /// The sound it plays when it opens.
    static constexpr const char* kSound = "Play_newrecord.mp3";
    /// The buttons' tags.
    static constexpr int kConfirmTag = 0;
    static constexpr int kLeaderboardTag = 1;

    /// A new pop-up (autoreleased); the layout is read when it enters the stage.
    using LayoutScreen<NewRecordLayer>::create;
    ~NewRecordLayer() override;

    engine::LabelBMFont* GetBestScoreLabel() const { return bestScoreLabel_.get(); }

    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    NewRecordLayer();  // out of line: the member's class is only declared here

private:
    friend class LayoutScreen<NewRecordLayer>;

    void onMenuItemClicked(engine::Ref* sender);

    bool pressed_ = false;  // the buttons act once
    engine::RefPtr<engine::LabelBMFont> bestScoreLabel_;
};

/// Makes new-record pop-ups for the layout reader (registered as "NewRecordLayer").
using NewRecordLayerLoader = LayoutScreenLoader<NewRecordLayer>;
