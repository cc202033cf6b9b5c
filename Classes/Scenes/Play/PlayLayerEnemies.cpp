// The play screen's side of the animals: their layer and satiety gauges, the cut-in and the
// replacement of an animal that leaves full or hungry, with its bonus.
#include <cstring>

#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Framework/ParticleManager.h"
#include "Framework/UI/GameObjectFactory.h"
#include "Framework/UI/Gauge.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// z-orders of the animals' layer and of the gauges.
constexpr int kEnemiesZ = 2;
constexpr int kGaugeZ = 4;
// The gauges' x as a share of the window width (left, right), the gauge's and its bowl's y as a
// share of the window height.
constexpr float kGaugeX[2] = {0.14f, 0.87f};
constexpr float kGaugeY = 0.23f;
constexpr float kGaugeFrameY = 0.175f;
// The replacement follows the cut-in after this long (seconds).
constexpr float kCutinSeconds = 0.45f;
// Satiety bounds: an animal leaves at or above the full mark and at or below the hungry mark.
constexpr int kFull = kEnemyFullSatiety;
constexpr int kHungry = 0;
// Bonus points of a departure on top of the change count.
constexpr long long kFullBonus = 8000;
constexpr long long kHungryBonus = 2000;
// The change that earns the reward, and its coins.
constexpr int kRewardChange = 30;
constexpr short kRewardCoins = 30;
constexpr int kRewardQuest = 54;
// Every this many full departures the next batch holds a phase block.
constexpr int kPhaseEvery = 4;

// The quests of a departure, by colour: full ones (after quest 38, which every full animal
// reports) and hungry ones.
const std::vector<int> kFullQuests[4] = {{18}, {}, {2, 31, 50, 65}, {33, 53, 67}};
const std::vector<int> kHungryQuests[4] = {{41}, {23, 42}, {}, {3}};
constexpr int kAnyFullQuest = 38;

// Reports `quest` with `value`, and a second value 1 when the quest has two conditions.
void ReportWithFlag(int quest, int value, bool flagged) {
    std::vector<int> values{value};
    if (flagged && QuestInformation::Instance()->GetConditionCnt(quest) > 1) values.push_back(1);
    QuestManager::Instance()->CheckQuest(THEME0, quest, values);
}

}  // namespace

void PlayLayer::CreateEnemies() {
    enemyCache_ = EnemyAnimationCache::create();
    addChild(enemyCache_, kEnemiesZ);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    for (int side = ENEMY_LEFT; side <= ENEMY_RIGHT; ++side) {
        auto color =
            static_cast<BlockColor>(enemyCache_->GetEnemyColor(static_cast<enemyDirection>(side)));
        std::vector<std::string> names = GetEnemyFrameName(color);
        std::string front = names.size() == 2 ? names[1] : kEnemyKinds[0].gaugeFrontFrame;
        if (satietyGauges_[side] != nullptr) {
            // The gauge stays with the screen; a new game's animal may eat another colour.
            satietyGauges_[side]->ChangedFrontSprite(front);
            continue;
        }
        Gauge* gauge = objectFactory_->CreateGauge(
            true, engine::Sprite::createWithSpriteFrameName("satiety-guage_01.png"),
            engine::Sprite::createWithSpriteFrameName(front), GAUGE_BOTTOM_TO_TOP);
        gauge->setPosition(kGaugeX[side] * win.width, kGaugeY * win.height);
        addChild(gauge, kGaugeZ);
        satietyGauges_[side] = gauge;
        engine::Sprite* bowl = engine::Sprite::createWithSpriteFrameName("satiety-guage_03.png");
        bowl->setPosition(kGaugeX[side] * win.width, kGaugeFrameY * win.height);
        addChild(bowl, kGaugeZ);
        satietyFrames_[side] = bowl;
    }
}

void PlayLayer::ChangeEnemyCutin(enemyDirection side) {
    // The cut-in flashes for as long as the replacement waits: angry for a hungry animal.
    if (playEffects_ != nullptr && enemyCache_ != nullptr)
        playEffects_->runCutinEffect(side, enemyCache_->GetEnemyColor(side),
                                     enemyCache_->GetHealthPoint(side) < kFull);
    if (enemyCache_ != nullptr) enemyCache_->ExpectChange();
    const char* text = side == ENEMY_LEFT ? "left" : "right";
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kCutinSeconds),
        engine::CallFunc::create([this, text] { ChangeEnemy(this, const_cast<char*>(text)); })));
}

void PlayLayer::ChangeEnemy(engine::Node* /*node*/, void* sideText) {
    if (enemyCache_ == nullptr) return;
    const char* text = static_cast<const char*>(sideText);
    enemyDirection side =
        (text != nullptr && std::strstr(text, "left") != nullptr) ? ENEMY_LEFT : ENEMY_RIGHT;

    ++changeCount_;
    int satiety[2] = {enemyCache_->GetHealthPoint(ENEMY_LEFT),
                      enemyCache_->GetHealthPoint(ENEMY_RIGHT)};
    int colors[2] = {static_cast<int>(enemyCache_->GetEnemyColor(ENEMY_LEFT)),
                     static_cast<int>(enemyCache_->GetEnemyColor(ENEMY_RIGHT))};
    if (changeCount_ == kRewardChange) {
        ShowRewardAnimation(true, kRewardCoins);
        ReportWithFlag(kRewardQuest, changeCount_, false);
    }
    for (int s = ENEMY_LEFT; s <= ENEMY_RIGHT; ++s) {
        if (satiety[s] < kFull) continue;
        ++fullFeedCount_;
        gameScore_ += changeCount_ + kFullBonus;
        ReportWithFlag(kAnyFullQuest, satiety[s], false);
        if (colors[s] >= 0 && colors[s] < 4)
            for (int quest : kFullQuests[colors[s]])
                ReportWithFlag(quest, satiety[s], quest != 18);
    }
    for (int s = ENEMY_LEFT; s <= ENEMY_RIGHT; ++s) {
        if (satiety[s] > kHungry) continue;
        gameScore_ += changeCount_ + kHungryBonus;
        if (colors[s] >= 0 && colors[s] < 4)
            for (int quest : kHungryQuests[colors[s]])
                ReportWithFlag(quest, 0, true);
    }
    if (fullFeedCount_ != 0 && fullFeedCount_ % kPhaseEvery == 0) pending_.phaseBlockWanted = true;

    enemyCache_->enemyChanged(side);
    auto color = static_cast<BlockColor>(enemyCache_->GetEnemyColor(side));
    std::vector<std::string> names = GetEnemyFrameName(color);
    if (satietyGauges_[side] != nullptr && names.size() == 2)
        satietyGauges_[side]->ChangedFrontSprite(names[1]);
    ParticleManager::Instance()->RunParticle(this, "blockpot03.plist",
                                             enemyCache_->GetEnemyPosition(side));
}

std::vector<std::string> PlayLayer::GetEnemyFrameName(BlockColor color) {
    int kind = static_cast<int>(color);
    if (kind < 0 || kind >= kEnemyKindCount) return {};
    return {kEnemyKinds[kind].name, kEnemyKinds[kind].gaugeFrontFrame};
}

void PlayLayer::DamageEnemy() {
    if (enemyCache_ == nullptr) return;
    enemyCache_->runChangeAnimation(ENEMY_LEFT, ENEMY_DAMAGE);
    enemyCache_->runChangeAnimation(ENEMY_RIGHT, ENEMY_DAMAGE);
}
