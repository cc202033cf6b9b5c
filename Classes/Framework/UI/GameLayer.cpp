/*
 * Gives screens a shared exit confirmation. The back key raises a flag in GameManager and opens a
 * yes/no box with a reserved tag; the box's answer comes back to OnMsgBoxCallback, which tells
 * boxes apart by tag. The flag lives in the manager, not in the layer, so it holds across screens.
 */
#include "Framework/UI/GameLayer.h"

#include "Data/GameDataFile.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/MessageTexts.h"
#include "Framework/UI/MsgBox.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace {

// The shared message text of the exit confirmation ("你确定要退出吗？").
constexpr int kExitMessageText = 17;
constexpr const char* kExitTitle = "Warning";

}  // namespace

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void GameLayer::keyBackClicked() {
    GameManager* manager = GameManager::Instance();
    if (manager->GetIsKeyBackClicked()) return;  // one exit box at a time
    manager->SetIsKeyBackClicked(true);
    MsgBox* box = MsgBox::create();
    // OnMsgBoxCallback recognises the exit box by this tag alone.
    box->SetTag(kExitMsgBoxTag);
    box->Init(MSGBOX_YESNO, MessageTexts::Get(kExitMessageText), kExitTitle, this, true, nullptr);
}

void GameLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    if (box == nullptr) return;
    if (box->GetTag() == kStorageWarningMsgBoxTag) {
        box->Destroy();  // the player has read it
        return;
    }
    if (!IsExitMsgBox(box)) {
        // A screen that opens boxes of its own answers them in its own override.
        engine::log("GameLayer: no answer for message box %d (button %d); it is closed",
                    box->GetTag(), button);
        // The back-key flag is left as it is, because this box did not raise it.
        box->Destroy();
        return;
    }
    GameManager* manager = GameManager::Instance();
    // Lowered for Yes and No alike; otherwise the back key would open no further box after a No.
    manager->SetIsKeyBackClicked(false);
    box->Destroy();
    if (button != MSGBOX_BUTTON_YES) return;
    // Both saves finish before the director is told to end.
    manager->GetGameDataFile()->Save();
    QuestManager::Instance()->SaveData();
    engine::Director::getInstance()->end();
}

bool GameLayer::IsExitMsgBox(const MsgBox* box) {
    return box != nullptr && box->GetTag() == kExitMsgBoxTag;
}
