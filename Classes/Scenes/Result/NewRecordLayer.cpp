/*
 * Shows the best score in a pop-up and, on the first button press, closes it and asks the play
 * screen to leave the result. Entering the stage loads the layout, and the score is written only
 * after that, because loading is what binds the label. The destination comes from the parent
 * ResultLayer, so the pop-up has to be added as its child. The play screen is fetched again for
 * each step and may be null.
 */
#include "Scenes/Result/NewRecordLayer.h"

#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/Utility.h"
#include "Scenes/Play/PlayLayer.h"
#include "Scenes/Result/ResultLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"

NewRecordLayer::NewRecordLayer() = default;

NewRecordLayer::~NewRecordLayer() {
    RestoreDisable();
}

void NewRecordLayer::onEnter() {
    PopUp::onEnter();  // the screens below locked before the layout adds the pop-up's own buttons
    if (!LoadLayout(this)) return;
    PlayLayer* play = GameManager::Instance()->GetPlayLayer();
    // Without a live play screen the label keeps the layout's text, and the sound still plays.
    if (bestScoreLabel_ && play != nullptr)
        bestScoreLabel_->setString(Utility::AddComma(play->GetGameHighScore()));
    SoundManager::Instance()->PlayEffect(kSound);
}

engine::MenuCallback NewRecordLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                               const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &NewRecordLayer::onMenuItemClicked}});
}

bool NewRecordLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                            engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "bestScoreLabel", engine::LabelBMFont*, bestScoreLabel_);
    return false;
}

void NewRecordLayer::onMenuItemClicked(engine::Ref* sender) {
    if (pressed_) return;  // a second press in the same frame
    pressed_ = true;
    SoundManager::PlayEffectClick();
    GameLayer* parent = ClosePopUp();
    // The result pop-up remembers whether the player asked for the main menu or the next game.
    GameState* leaveState = MainMenuState::Instance();
    // A parent of another class leaves the main menu as the destination.
    if (auto* result = dynamic_cast<ResultLayer*>(parent)) leaveState = result->GetLeaveState();

    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is not a node gets -1, which matches neither tag, so the pop-up closes and
    // nothing else happens.
    const int tag = button != nullptr ? button->getTag() : -1;
    if (tag != kConfirmTag && tag != kLeaderboardTag) return;
    PlayLayer* play = GameManager::Instance()->GetPlayLayer();
    if (play == nullptr) {
        engine::log("NewRecordLayer: no play screen is live; nothing follows");
        return;
    }
    if (tag == kConfirmTag)
        play->PopResult(leaveState, false);
    else
        play->PopResult(MainMenuState::Instance(), true);  // the leaderboard, over the main menu
}
