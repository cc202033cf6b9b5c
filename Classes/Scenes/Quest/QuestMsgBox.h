#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/PopUp.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelTTF;
}  // namespace engine

class GameLayer;

/// Which quest box: the quest's detail, or its success with the reward to claim.
enum QuestMsgBoxLayoutType : int {
    QUEST_MSGBOX_DETAIL = 0,   ///< "ccb/Scenes/QuestBoxDetail.ccbi": the quest and its reward
    QUEST_MSGBOX_SUCCESS = 1,  ///< "ccb/Scenes/QuestBoxSuccess.ccbi": the reward, to claim
};

/// A quest box over the quest screen. The detail box shows the quest's level, title,
/// description and reward and only closes ("onMenuItemCloseClicked", button "questBoxClose");
/// the success box shows the reward and claims it ("onMenuItemOkClicked", button "questBoxOk"),
/// which hands the answer 0 to the quest screen's `onQuestMsgBoxCallback`. Bound labels:
/// "label_quest_level", "label_quest_coin", "label_quest_exp", "label_quest_title",
/// "label_quest_content", "label_quest_life". Both layouts are read with the loader
/// "QuestMsgBox". While it is on stage the screens below it are locked.
class QuestMsgBox : public PopUp<>,
                    public LayoutScreen<QuestMsgBox>,
                    public engine::LayoutSelectorResolver,
                    public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "QuestMsgBox";
    static constexpr const char* kDetailLayoutFile = "ccb/Scenes/QuestBoxDetail.ccbi";
    static constexpr const char* kSuccessLayoutFile = "ccb/Scenes/QuestBoxSuccess.ccbi";

    /// A new box, not yet open (autoreleased).
    using LayoutScreen<QuestMsgBox>::create;
    ~QuestMsgBox() override;

    /// Opens the box of `type` for quest `quest` on `target` (the quest screen, not owned): reads
    /// the layout, fills the labels ("%d" for the numbers) and adds the box to `target`.
    void Init(QuestMsgBoxLayoutType type, int quest, GameLayer* target);
    /// Closes the box: the screens below get their buttons back and the box goes.
    void Destroy();

    QuestMsgBoxLayoutType GetType() const { return type_; }
    int GetQuest() const { return quest_; }

    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    QuestMsgBox();

private:
    friend class LayoutScreen<QuestMsgBox>;

    void onMenuItemOkClicked(engine::Ref* sender);
    void onMenuItemCloseClicked(engine::Ref* sender);
    static void SetNumber(engine::LabelTTF* label, int value);

    QuestMsgBoxLayoutType type_ = QUEST_MSGBOX_DETAIL;
    int quest_ = -1;
    GameLayer* target_ = nullptr;  // the quest screen; the box is its child
    bool answered_ = false;        // the claim button acts once
    engine::RefPtr<engine::LabelTTF> labelQuestLevel_;
    engine::RefPtr<engine::LabelTTF> labelQuestCoin_;
    engine::RefPtr<engine::LabelTTF> labelQuestExp_;
    engine::RefPtr<engine::LabelTTF> labelQuestTitle_;
    engine::RefPtr<engine::LabelTTF> labelQuestContent_;
    engine::RefPtr<engine::LabelTTF> labelQuestLife_;
};

/// Makes quest boxes for the layout reader (registered as "QuestMsgBox").
using QuestMsgBoxLoader = LayoutScreenLoader<QuestMsgBox>;
