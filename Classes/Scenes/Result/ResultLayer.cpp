/*
 * Fills the result pop-up with the figures of the finished game and decides what follows when the
 * player presses a button. Entering the stage loads the layout, which binds the labels, and then
 * writes scores from the play screen, bonuses and experience from the player record, and the quest
 * count. Both buttons store their destination and go through one exit method, which opens a
 * level-up or new-record pop-up or hands the state to the play screen. The stored destination is
 * how a child pop-up learns where to go on to.
 */
#include "Scenes/Result/ResultLayer.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Data/PlayerDataManager.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "Scenes/Play/PlayLayer.h"
#include "Scenes/Result/LevelUpLayer.h"
#include "Scenes/Result/NewRecordLayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

// The tips, one of which the pop-up shows, in the order they are drawn from.
constexpr const char* kTips[ResultLayer::kTipCount] = {
    "Tips:喂食高级甜品可获得大量积分",
    "Tips:购买道具进行游戏对提高分数有很大帮助",
    "Tips:使用时间+30可额外获得时间增加效果",
};

// The z-order of the level-up and new-record pop-ups in this one: above its layout.
constexpr int kChildPopupZOrder = 10;

// A bonus in points, rounded toward zero, as a whole number that fits (a float beyond the range
// of long long would have no defined conversion).
long long TruncatedPoints(float points) {
    constexpr double kLimit = 9.2e18;  // just inside the range of long long
    // NaN and both infinities count as 0 points.
    if (!std::isfinite(points)) return 0;
    // The fraction is dropped toward zero: 1234.9 gives 1234 and -1234.9 gives -1234.
    double value = std::trunc(static_cast<double>(points));
    // The range is checked before the cast, so 1e19 becomes the largest long long instead of
    // reaching a conversion that is undefined.
    if (value >= kLimit) return std::numeric_limits<long long>::max();
    if (value <= -kLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

// The format must take a string, a floating-point number and a string, in that order, since the
// arguments are fixed. The percent sign is the last string: "%s(%.0f%s)" with "1,500" and 20 gives
// "1,500(20%)". Text beyond 127 characters is cut off.
std::string Format(const char* format, const std::string& number, float rate) {
    char text[128];
    std::snprintf(text, sizeof text, format, number.c_str(), rate, "%");
    return text;
}

}  // namespace

ResultLayer::ResultLayer() : leaveState_(MainMenuState::Instance()) {}

ResultLayer::~ResultLayer() = default;

const char* ResultLayer::GetTip(int index) {
    return index >= 0 && index < kTipCount ? kTips[index] : "";
}

// Scans once from left to right. With count 3, "%d/%d %%" becomes "3/%d %": the second "%d" is
// copied because a number has already been placed.
std::string ResultLayer::FormatCount(const std::string& format, int count) {
    std::string text;
    bool counted = false;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' at the very end has no partner to look at, so it falls through and is copied.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                text += '%';
                // Skipping the second '%' keeps it from starting a placeholder of its own: "%%d"
                // gives "%d", not a number.
                ++i;
                continue;
            }
            if (format[i + 1] == 'd' && !counted) {
                text += std::to_string(count);
                counted = true;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

void ResultLayer::onEnter() {
    GameLayer::onEnter();
    // The label pointers are bound during loading, so filling waits until it has succeeded.
    if (LoadLayout(this)) FillLabels();
}

void ResultLayer::FillLabels() {
    PlayLayer* play = GameManager::Instance()->GetPlayLayer();
    PlayerDataManager* player = PlayerDataManager::Instance();
    // Only the four labels below depend on the play screen; the bonuses, experience, quest count
    // and tip are filled either way.
    if (play == nullptr) {
        engine::log("ResultLayer: no play screen is live; the scores stay as the layout has them");
    } else {
        if (highScoreLabel_)
            highScoreLabel_->setString(Utility::AddComma(play->GetGameHighScore()));
        if (coinLabel_) coinLabel_->setString(Utility::AddComma(play->GetCoin()));
        if (totalScoreLabel_) totalScoreLabel_->setString(Utility::AddComma(play->GetTotalScore()));
        if (gameScoreLabel_) gameScoreLabel_->setString(Utility::AddComma(play->GetGameScore()));
    }
    if (itemBonusLabel_)
        itemBonusLabel_->setString(
            Format("%s(%.0f%s)", Utility::AddComma(TruncatedPoints(player->GetItemBonus())),
                   player->GetPlayerItemBonusRate()));
    // Unlike the item bonus, this rate keeps one decimal, so 12.5 shows as "(12.5%)".
    if (levelBonusLabel_)
        levelBonusLabel_->setString(
            Format("%s(%.1f%s)", Utility::AddComma(TruncatedPoints(player->GetLevelBonus())),
                   player->GetPlayerLevelBonusRate()));
    if (expLabel_) expLabel_->setString(Utility::AddComma(player->GetGameScoreExp()));

    const int newQuests = QuestManager::Instance()->GetNewQuestCount();
    if (newQuests > 0) {
        // The label's current text serves as the format: "%d new" with 2 quests becomes "2 new".
        // The placeholder is then used up, so a later count needs the layout's text again.
        if (questCount_) questCount_->setString(FormatCount(questCount_->getString(), newQuests));
    } else {
        // With no new quests the number and its background are hidden together.
        if (questCount_) questCount_->setVisible(false);
        if (questCntBg_) questCntBg_->setVisible(false);
    }
    if (lblTips_) lblTips_->setString(GetTip(static_cast<int>(engine::Random::below(kTipCount))));
}

engine::MenuCallback ResultLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                            const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemMainMenuClicked", &ResultLayer::onMenuItemMainMenuClicked},
                            {"onMenuItemRestartClicked", &ResultLayer::onMenuItemRestartClicked}});
}

bool ResultLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                         engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "coinLabel", engine::LabelBMFont*, coinLabel_);
    ENGINE_BIND_MEMBER(this, "totalScoreLabel", engine::LabelBMFont*, totalScoreLabel_);
    ENGINE_BIND_MEMBER(this, "highScoreLabel", engine::LabelTTF*, highScoreLabel_);
    ENGINE_BIND_MEMBER(this, "gameScoreLabel", engine::LabelTTF*, gameScoreLabel_);
    ENGINE_BIND_MEMBER(this, "itemBonusLabel", engine::LabelTTF*, itemBonusLabel_);
    ENGINE_BIND_MEMBER(this, "levelBonusLabel", engine::LabelTTF*, levelBonusLabel_);
    ENGINE_BIND_MEMBER(this, "expLabel", engine::LabelBMFont*, expLabel_);
    ENGINE_BIND_MEMBER(this, "questCount", engine::LabelTTF*, questCount_);
    ENGINE_BIND_MEMBER(this, "questCntBg", engine::Sprite*, questCntBg_);
    ENGINE_BIND_MEMBER(this, "lblTips", engine::LabelTTF*, lblTips_);
    return false;
}

void ResultLayer::onMenuItemMainMenuClicked(engine::Ref* /*sender*/) {
    // Leave turns this flag off before it adds a child pop-up, so further presses cannot stack a
    // second one.
    if (!menuEnabled_) return;
    SoundManager::PlayEffectClick();
    Leave(MainMenuState::Instance());
}

void ResultLayer::onMenuItemRestartClicked(engine::Ref* /*sender*/) {
    if (!menuEnabled_) return;
    SoundManager::PlayEffectClick();
    Leave(RestartState::Instance());
}

void ResultLayer::Leave(GameState* state) {
    // Stored before any pop-up is added, because NewRecordLayer reads it through GetLeaveState
    // when its confirm button is pressed.
    leaveState_ = state;
    PlayLayer* play = GameManager::Instance()->GetPlayLayer();
    // The level-up check comes first and needs no play screen. A game that both raised the level
    // and set a best score therefore gets only the level-up pop-up from this method.
    if (PlayerDataManager::Instance()->IsLevelUp()) {
        SetMenuEnabled(false);  // until the level-up pop-up closes
        addChild(LevelUpLayer::create(), kChildPopupZOrder);
    } else if (play != nullptr && play->IsBestScore()) {
        SetMenuEnabled(false);  // until the new-record pop-up closes
        addChild(NewRecordLayer::create(), kChildPopupZOrder);
    } else if (play != nullptr) {
        // With no pop-up to show, the state goes straight to the play screen. The false matches
        // the new-record pop-up's confirm button; its leaderboard button passes true.
        play->PopResult(state, false);
    } else {
        engine::log("ResultLayer: no play screen is live; the button does nothing");
    }
}
