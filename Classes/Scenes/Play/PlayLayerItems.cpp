// The play screen's equipped items and effects: the item flags of a game, the effect layers, the
// item icon and quest notice queues, the coin reward, the end of a buff and the time-out volcano.
#include <json/value.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/MyInformation.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/LayoutAnimationObject.h"
#include "Framework/LayoutHelper.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/Gauge.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutAnimationManager.h"

namespace {

// Statistics: an equipped item of code c counts as event 21 + c.
constexpr int kStatItemEquippedFirst = 21;
// The equipment quests: one per held item (codes 0 to 7), then two and three items held.
constexpr int kEquipQuests[10] = {10, 11, 12, 13, 25, 26, 27, 28, 32, 51};
// Icons and notices are shown at most once every this many play updates.
constexpr int kQueueSpacing = 40;
// The physics-free icon comes back every this many play updates.
constexpr int kPhysicsFreeIconSpacing = 260;
// The time-out volcano: its layout, its timeline, its z-order and its sound.
constexpr const char* kVolcanoLayout = "ccb/Effects/volcano.ccbi";
constexpr const char* kVolcanoTimeline = "volcano";
constexpr int kVolcanoZ = 102;
constexpr const char* kVolcanoSound = "Play_volcano.mp3";
// The play music the end of the cake buff puts back.
constexpr const char* kPlayMusic = "bgm_play.mp3";

void Report(std::vector<int>& values, int quest, long long value) {
    long long clamped = std::clamp<long long>(value, INT_MIN, INT_MAX);
    values.assign(1, static_cast<int>(clamped));
    QuestManager::Instance()->CheckQuest(THEME0, quest, values);
}

// Takes the first entry off `queue` when its counter passes the spacing; the counter restarts at
// 0 while more entries wait, else at the spacing, so that the next entry queued shows at once.
template <typename T>
bool TakeQueued(std::vector<T>& queue, int& counter, T& taken) {
    if (queue.empty() || ++counter <= kQueueSpacing - 1) return false;
    taken = queue.front();
    queue.erase(queue.begin());
    counter = queue.empty() ? kQueueSpacing : 0;
    return true;
}

}  // namespace

// ---- items --------------------------------------------------------------------------------------

void PlayLayer::EquipItems() {
    Inventory* inventory = GameManager::Instance()->GetItemInventory();
    bool held[kItemCodeCount] = {};
    for (int code = 0; code < kItemCodeCount; ++code) {
        held[code] = inventory->FindItem(static_cast<ItemCode>(code)) != nullptr;
        if (held[code]) SetInformation(kStatItemEquippedFirst + code);
    }
    items_.Equip(held);

    int count = inventory->GetItemCount();
    bool conditions[10];
    for (int code = 0; code < kItemCodeCount; ++code)
        conditions[code] = held[code];
    conditions[8] = count >= 2;
    conditions[9] = count >= 3;
    for (int bit = 0; bit < 10; ++bit)
        if (conditions[bit]) Report(questValues_, kEquipQuests[bit], count);
}

void PlayLayer::ShowItemEffectAnimation(ItemCode code) {
    if (code == ITEM_HAPPYBOOSTER) {
        // The fed side's icon shows at once: 1 the left animal, 2 the right one, 0 both.
        if (playEffects_ != nullptr)
            playEffects_->runEffect(PlayEffects::EFFECT_ICON_HAPPYBOOST, fedSide_);
        return;
    }
    if (code < 0 || code >= kItemCodeCount) {
        engine::log("PlayLayer::ShowItemEffectAnimation: no icon for item %d",
                    static_cast<int>(code));
        return;
    }
    itemIconQueue_.push_back(code);
}

void PlayLayer::ShowQuestNoti(std::string title) {
    questNoticeQueue_.push_back(std::move(title));
}

void PlayLayer::RunItemQueues() {
    ItemCode code = ITEM_NONE;
    if (TakeQueued(itemIconQueue_, itemIconCounter_, code) && playEffects_ != nullptr) {
        playEffects_->runEffect(code + 2);
        if (code == ITEM_PHYFREE) playEffects_->runEffect(PlayEffects::EFFECT_BUZZ);
    }
    // With the item the icon keeps coming all game; in the early protection it comes twice as
    // often then, the counter stepping once for each reason.
    int steps = (items_.physicsFree ? 1 : 0) +
                (items_.earlyProtection[ItemFlags::PROTECT_PHYSICS_FREE] ? 1 : 0);
    if (steps > 0) {
        physicsFreeIconCounter_ += steps;
        if (physicsFreeIconCounter_ >= kPhysicsFreeIconSpacing) {
            physicsFreeIconCounter_ = 0;
            ShowItemEffectAnimation(ITEM_PHYFREE);
        }
    }
    std::string title;
    if (TakeQueued(questNoticeQueue_, questNoticeCounter_, title) && playEffectsBack_ != nullptr)
        playEffectsBack_->runEffect(PlayEffectsBack::EFFECT_QUEST, 0, title);
}

// ---- the effect layers --------------------------------------------------------------------------

void PlayLayer::AddEffectLayers() {
    // A game ended without the teardown (a restart straight from play) leaves none behind.
    if (playEffects_ != nullptr) playEffects_->removeFromParentAndCleanup(true);
    if (playEffectsBack_ != nullptr) playEffectsBack_->removeFromParentAndCleanup(true);
    playEffects_ = PlayEffects::create();
    addChild(playEffects_, PlayEffects::kZOrder);
    playEffectsBack_ = PlayEffectsBack::create();
    addChild(playEffectsBack_, PlayEffectsBack::kZOrder);
    itemIconQueue_.clear();
    questNoticeQueue_.clear();
    physicsFreeIconCounter_ = 0;
}

// ---- rewards and buffs ------------------------------------------------------------------------

void PlayLayer::ShowRewardAnimation(bool notice, short coins) {
    coinCount_ += coins;
    GameManager::Instance()->GetGameDataFile()->GetGameData()->AddCoin(coins);
    MyInformation::Instance()->AddAllGainCoin(coins);
    if (!notice || playEffectsBack_ == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", coins);
    playEffectsBack_->runEffect(PlayEffectsBack::EFFECT_REWARD, 0, text);
}

void PlayLayer::StopBuffTimeAnimation() {
    if (!isCakeRunning_) {
        if (playEffectsBack_ != nullptr)
            playEffectsBack_->closeEffect(PlayEffectsBack::EFFECT_GAME_GLOW);
        return;
    }
    SoundManager* sound = SoundManager::Instance();
    sound->StopBackgroundMusic();
    GameManager::Instance()->SetCurrentBGM(kPlayMusic);
    sound->PlayBackgroundMusic(kPlayMusic, true);
    if (playEffects_ != nullptr) playEffects_->closeCakeEvent();
    if (playEffectsBack_ != nullptr)
        playEffectsBack_->closeEffect(PlayEffectsBack::EFFECT_CAKE_GLOW);
    // The cake has ended: a second call (the game's end calls this twice, after it has started
    // the result music) must not put the play music back over the result.
    isCakeRunning_ = false;
}

// ---- the time-out volcano -----------------------------------------------------------------------

void PlayLayer::PreloadLayoutAnimationObjects() {
    if (volcano_ != nullptr) return;
    volcano_ = LayoutHelper::CreateLayoutAnimationObject(kVolcanoLayout, this, WinCenter(), false,
                                                         kVolcanoZ, "");
    if (volcano_ == nullptr) engine::log("PlayLayer: no time-out volcano (%s)", kVolcanoLayout);
}

void PlayLayer::GameOverTimeout() {
    UnscheduleUpdatePlay();
    HideBuffGauges();
    SoundManager::Instance()->PlayEffect(kVolcanoSound);
    if (volcano_ == nullptr) return;
    volcano_->setVisible(true);
    if (volcano_->GetAnimationManager() != nullptr)
        volcano_->GetAnimationManager()->runTimeline(kVolcanoTimeline);
}

// ---- the state dump -----------------------------------------------------------------------------

void PlayLayer::DumpItems(Json::Value& out) const {
    out["buffLevel"] = buffLevel_;
    // Hundredths, as the timer last computed them.
    out["buffTimeLeft"] = clock_.IsBuffRunning()
                              ? static_cast<double>(GameClock::ToHundredths(clock_.GetBuffMsLeft()))
                              : 0.0;
    out["comboTimeLeft"] =
        clock_.IsComboWindowOpen()
            ? static_cast<double>(GameClock::ToHundredths(clock_.GetComboMsLeft()))
            : 0.0;
    Json::Value& items = out["items"] = Json::Value(Json::objectValue);
    items["attackShield"] = items_.attackShield;
    items["doubleEffect"] = items_.doubleEffect;
    items["physicsFree"] = items_.physicsFree;
    items["happyBoost"] = items_.happyBoost;
    items["doubleUp"] = items_.doubleUp;
    items["arrayPlus"] = items_.arrayPlus;
    items["comboDuration"] = items_.comboWindowMs / 1000.0;  // seconds
    Json::Value& protection = out["earlyProtection"] = Json::Value(Json::arrayValue);
    for (bool flag : items_.earlyProtection)
        protection.append(flag);
    out["cakeRunning"] = isCakeRunning_;
    Json::Value& queue = out["iconQueue"] = Json::Value(Json::arrayValue);
    for (ItemCode code : itemIconQueue_)
        queue.append(static_cast<int>(code));
    int buffGauge = -1;
    for (int i = 0; i < 5; ++i)
        if (buffGauges_[i] != nullptr && buffGauges_[i]->isVisible()) buffGauge = i;
    out["buffGauge"] = buffGauge >= 0 ? Json::Value(buffGauge) : Json::Value();
    out["cakePhase"] = playEffects_ != nullptr ? playEffects_->GetCakePhase() : 0;
}
