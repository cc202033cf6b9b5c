/*
 * Runs a quest box from opening to closing. After `create`, `Init` reads the layout for the type,
 * which binds the labels, then writes the quest's values into them and puts the box on its screen.
 * The OK button passes the answer to a `QuestLayer`, while the close button ends the box directly
 * through `Destroy`.
 */
#include "Scenes/Quest/QuestMsgBox.h"

#include <cstdio>

#include "Data/QuestInformation.h"
#include "Framework/LayoutHelper.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/GameLayer.h"
#include "Scenes/Quest/QuestLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelTTF.h"

namespace {

// Above the quest screen's table and cells.
constexpr int kBoxZOrder = 100;

}  // namespace

QuestMsgBox::QuestMsgBox() = default;

QuestMsgBox::~QuestMsgBox() {
    RestoreDisable();
}

void QuestMsgBox::Init(QuestMsgBoxLayoutType type, int quest, GameLayer* target) {
    type_ = type;
    quest_ = quest;
    target_ = target;
    const char* file = type == QUEST_MSGBOX_SUCCESS ? kSuccessLayoutFile : kDetailLayoutFile;
    // Has to come before the label calls: the labels are null until the layout binds them, and a
    // null label is skipped without a word.
    LayoutHelper::CreateLayout(file, kClassName, QuestMsgBoxLoader::loader(), this,
                               LayoutHelper::kDefaultZOrder);
    QuestInformation* list = QuestInformation::Instance();
    SetNumber(labelQuestCoin_.get(), list->GetRewardCoin(quest));
    SetNumber(labelQuestExp_.get(), list->GetRewardExp(quest));
    SetNumber(labelQuestLife_.get(), list->GetRewardLife(quest));
    // The success box leaves level, title and description alone; coins, experience and life are
    // written for both types.
    if (type == QUEST_MSGBOX_DETAIL) {
        SetNumber(labelQuestLevel_.get(), list->GetQuestLevel(quest));
        if (labelQuestTitle_) labelQuestTitle_->setString(list->GetTitle(quest));
        if (labelQuestContent_) labelQuestContent_->setString(list->GetDescription(quest));
    }
    // Without a screen the box is filled but never added, so no parent keeps it alive.
    if (target == nullptr) {
        engine::log("QuestMsgBox: no screen to open on");
        return;
    }
    target->addChild(this, kBoxZOrder);
}

void QuestMsgBox::Destroy() {
    // Gives the buttons back now, not when the object is freed. The destructor calls it too, for a
    // box that goes without `Destroy`, so it can run twice for one box.
    RestoreDisable();
    retain();  // alive to the end of the frame: a button handler may still be running
    autorelease();
    removeFromParentAndCleanup(true);
}

void QuestMsgBox::SetNumber(engine::LabelTTF* label, int value) {
    if (label == nullptr) return;
    // Room for any 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    label->setString(text);
}

engine::MenuCallback QuestMsgBox::onResolveMenuItemSelector(engine::Ref* target,
                                                            const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemOkClicked", &QuestMsgBox::onMenuItemOkClicked},
                            {"onMenuItemCloseClicked", &QuestMsgBox::onMenuItemCloseClicked}});
}

bool QuestMsgBox::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                         engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "label_quest_level", engine::LabelTTF*, labelQuestLevel_);
    ENGINE_BIND_MEMBER(this, "label_quest_coin", engine::LabelTTF*, labelQuestCoin_);
    ENGINE_BIND_MEMBER(this, "label_quest_exp", engine::LabelTTF*, labelQuestExp_);
    ENGINE_BIND_MEMBER(this, "label_quest_title", engine::LabelTTF*, labelQuestTitle_);
    ENGINE_BIND_MEMBER(this, "label_quest_content", engine::LabelTTF*, labelQuestContent_);
    ENGINE_BIND_MEMBER(this, "label_quest_life", engine::LabelTTF*, labelQuestLife_);
    return false;
}

void QuestMsgBox::onMenuItemOkClicked(engine::Ref* /*sender*/) {
    if (answered_) return;  // a second press in the same frame
    answered_ = true;
    SoundManager::PlayEffectClick();
    // The cast gives null for a null target as well as for another kind of screen, and in both
    // cases the box just closes itself. With a quest screen the box is not closed here; that is
    // left to the callback.
    if (auto* quests = dynamic_cast<QuestLayer*>(target_))
        quests->onQuestMsgBoxCallback(this, 0);
    else
        Destroy();
}

void QuestMsgBox::onMenuItemCloseClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    Destroy();
}
