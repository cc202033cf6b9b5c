/*
 * Runs a timed game on the play screen, from building the stage to handing over to the result.
 * `onEnter()` builds the physics world, tower, layouts and gauges once, and `StartPlay()` then
 * resets the state of a game and schedules `UpdatePlay()`. The play state moves from ready to go
 * to playing, and later to ended and result; the timer and the merge search run in the playing
 * state alone. Each update steps the physics, works off the pending lists, applies the clock's
 * rules in `OnTimer()` and then searches for merges. Whatever must halt play, such as the gem
 * offer or the cake event, puts a hold on `clock_` and unschedules the update, so the two have to
 * be resumed together.
 */
#include "Scenes/Play/PlayLayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <boost/bind/bind.hpp>
#include <cmath>
#include <cstring>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestManager.h"
#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/LayoutAnimationObject.h"
#include "Framework/LayoutHelper.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/GameObjectFactory.h"
#include "Framework/UI/Gauge.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockContactListener.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/MergePlanner.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Shop/Wallet.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/MenuItem.h"

namespace {

// Layouts and the loader name they know the screen by.
constexpr const char* kPlayLayout = "ccb/Scenes/Play.ccbi";
constexpr const char* kHudLayout = "ccb/Scenes/HUD.ccbi";
constexpr const char* kLoaderName = "PlayLayer";
// z-orders of the screen's children.
constexpr int kPlayLayoutZ = 0;
constexpr int kHudLayoutZ = 30;
constexpr int kBackgroundZ = -1;  // behind everything the layouts and the game add
constexpr int kBuffFrameZ = 3;
constexpr int kBuffGaugeZ = 22;
// Same z-order as the HUD. Equal z-orders draw in the order added, and the HUD is added first, so
// the signs appear over it.
constexpr int kSignZ = 30;
// The count-down lies just under the effect layer (`PlayEffects::kZOrder`, 102), and the end
// picture just over it.
constexpr int kCountDownZ = 101;
constexpr int kEndPictureZ = 103;
// Buff gauges: the multipliers of the five gauges, in index order.
constexpr int kBuffMultipliers[5] = {4, 8, 16, 32, 64};
// The gem offer at time-up: its box's tag, its price (gems) and its gift (ms).
constexpr int kGemMsgBoxTag = 5;
constexpr long long kGemOfferPrice = 10;
constexpr int kGemOfferMs = 30000;
// The text spells out the price and the gift, so it must be changed together with `kGemOfferPrice`
// (10) and `kGemOfferMs` (30 s).
constexpr const char* kGemOfferText = "使用10个绿宝石，可增加30秒游戏时间。\n是否使用？";
// The timer: the early-protection and fixed-rotation window (ms from, ms long), the double-up
// item's end (ms), the touch-start flag's life (play updates).
constexpr unsigned kProtectionEndMs = 15000;
constexpr unsigned kProtectionWindowMs = 1000;
constexpr unsigned kDoubleUpEndMs = 59999;
constexpr int kTouchStartUpdates = 4;
// The count-down shows while less than this much time is left (ms).
constexpr long long kCountDownMs = 11000;
// Time the go picture shows (seconds), the time-out sequence's pauses and the end picture's fade.
constexpr float kGoSeconds = 0.5f;
constexpr float kTimeoutPause = 0.5f;
constexpr float kEndFadeSeconds = 2.0f;
// The time item's gift at go (ms).
constexpr int kTime30Ms = 30000;
// Statistics events this screen reports itself.
constexpr int kStatPlaySecond = 2;
constexpr int kStatGameStarted = 5;
constexpr int kStatAnimalsFull = 6;
constexpr int kStatGameEnded = 29;
// The key of the update schedule.
constexpr const char* kUpdatePlayKey = "PlayLayer::UpdatePlay";

// Hands one value to the quest check. `values` is the caller's buffer and is overwritten with
// exactly one entry. Values beyond the int range are clamped rather than wrapped: 3000000000 is
// reported as 2147483647.
void Report(std::vector<int>& values, int quest, long long value) {
    long long clamped = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
    values.assign(1, static_cast<int>(clamped));
    QuestManager::Instance()->CheckQuest(THEME0, quest, values);
}

}  // namespace

// ---- creation and binding ---------------------------------------------------------------------

engine::Scene* PlayLayer::scene() {
    engine::log("++++++++++++ PlayLayer::scene()");
    engine::Scene* scene = engine::Scene::create();
    PlayLayer* layer = create();
    if (scene != nullptr && layer != nullptr) scene->addChild(layer);
    return scene;
}

PlayLayer* PlayLayer::create() {
    auto* layer = new PlayLayer;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Reserves queue space and nothing more. The stage is built in `onEnter()`.
bool PlayLayer::init() {
    if (!GameLayer::init()) return false;
    itemIconQueue_.reserve(kTowerSize);
    questNoticeQueue_.reserve(kTowerSize);
    return true;
}

// Connects nodes named in the layouts to the fields here. A name missing from a layout leaves its
// field null, which is why the labels are tested before use.
bool PlayLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                       engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "timeLabel", engine::LabelBMFont*, timeLabel_);
    ENGINE_BIND_MEMBER(this, "scoreLabel", engine::LabelBMFont*, scoreLabel_);
    ENGINE_BIND_MEMBER(this, "highScoreLabel", engine::LabelTTF*, highScoreLabel_);
    ENGINE_BIND_MEMBER(this, "leftEnemyHealthPointLabel", engine::LabelTTF*,
                       leftEnemyHealthPointLabel_);
    ENGINE_BIND_MEMBER(this, "rightEnemyHealthPointLabel", engine::LabelTTF*,
                       rightEnemyHealthPointLabel_);
    ENGINE_BIND_MEMBER(this, "pauseButton", engine::MenuItem*, pauseButton_);
    return false;
}

// An empty callback means the selector is not handled here. The target test keeps selectors meant
// for other objects away from this layer.
engine::MenuCallback PlayLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                          const char* selectorName) {
    if (target != this) return {};
    if (std::strcmp(selectorName, "onMenuItemPauseClicked") == 0)
        return [this](engine::Ref* sender) { onMenuItemPauseClicked(sender); };
    return {};
}

engine::ControlCallback PlayLayer::onResolveControlSelector(engine::Ref* /*target*/,
                                                            const char* /*selectorName*/) {
    return {};
}

void PlayLayer::completedAnimationSequenceNamed(const char* /*name*/) {}

// Loads the two layouts. The HUD is read with this layer as its owner, so its named nodes are
// offered to `onAssignMemberVariable()`. This has to come before `StartPlay()`, which writes to
// the labels.
void PlayLayer::AddLayout() {
    LayoutHelper::CreateLayout(kPlayLayout, kLoaderName, PlayLayerLoader::loader(), this,
                               kPlayLayoutZ);
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::createWithDefaults();
    library->registerNodeLoader(kLoaderName, PlayLayerLoader::loader());
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    engine::Node* hud = reader->readFile(kHudLayout, this);
    if (hud != nullptr) addChild(hud, kHudLayoutZ);
}

PlayLayerLoader* PlayLayerLoader::loader() {
    auto* loader = new PlayLayerLoader;
    loader->autorelease();
    return loader;
}

// Goes through `create()`, so a layer made by a layout is initialised and autoreleased like any
// other.
engine::Node* PlayLayerLoader::createNode() {
    return PlayLayer::create();
}

// ---- stage --------------------------------------------------------------------------------------

void PlayLayer::onEnter() {
    GameLayer::onEnter();
    if (world_) return;  // the screen is built once; a second entry only resumes it

    GameManager::Instance()->HideWebView();
    PreloadLayoutAnimationObjects();

    objectFactory_ = std::make_unique<GameObjectFactory>();
    contactListener_ = std::make_unique<BlockContactListener>(this);
    // Contacts and tower events both arrive in `OnMessage()`, which is bound to this layer's raw
    // pointer.
    contactListener_->RegisterCallback(
        boost::bind(&PlayLayer::OnMessage, this, boost::placeholders::_1, boost::placeholders::_2));
    blockTower_ = std::make_unique<BlockTower>();
    blockTower_->RegisterCallback(
        boost::bind(&PlayLayer::OnMessage, this, boost::placeholders::_1, boost::placeholders::_2));
    // The generator keeps to this tower and the planner is given the same tower and `pending_`, so
    // the tower must exist before either is made.
    blockGenerator_ = std::make_unique<BlockGenerator>(blockTower_.get());
    planner_ = std::make_unique<MergePlanner>(*blockTower_, pending_);

    InitPhysics();  // the random numbers are the engine's, seeded by the host

    GameManager::Instance()->SetPlayLayer(this);
    RegisterDumpSection();

    AddLayout();
    // Cleared here while the screen is being built, not among the per-game values in
    // `StartPlay()`.
    gemOfferUsed_ = false;
    QuestManager::Instance()->InitQuestCount();

    engine::Size win = engine::Director::getInstance()->getWinSize();
    buffFrame_ = engine::Sprite::createWithSpriteFrameName("buffer_BG.png");
    buffFrame_->setVisible(false);
    buffFrame_->setPosition(0.14f * win.width, 0.175f * win.height);
    addChild(buffFrame_, kBuffFrameZ);
    // Builds a pair of frame names per multiplier: i = 2 gives "buffer_X16_01.png" and
    // "buffer_X16_02.png". The five gauges share one position and z-order, so they would cover
    // each other if shown together.
    for (int i = 0; i < 5; ++i) {
        char back[40], front[40];
        std::snprintf(back, sizeof back, "buffer_X%d_01.png", kBuffMultipliers[i]);
        std::snprintf(front, sizeof front, "buffer_X%d_02.png", kBuffMultipliers[i]);
        Gauge* gauge = objectFactory_->CreateGauge(
            true, engine::Sprite::createWithSpriteFrameName(back),
            engine::Sprite::createWithSpriteFrameName(front), GAUGE_TOP_TO_BOTTOM);
        gauge->setPosition(0.5f * win.width, 0.03f * win.height);
        addChild(gauge, kBuffGaugeZ);
        buffGauges_[i] = gauge;
    }

    // Comes last because it uses what was built above: the layouts' labels, the gauges and the
    // block generator.
    StartPlay();
    Utility::ShowProgress(false);
}

// ---- a game -------------------------------------------------------------------------------------

engine::Vec2 PlayLayer::WinCenter() const {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(win.width / 2, win.height / 2);
}

// The parent keeps the picture alive after `addChild()`. The returned pointer is for the caller to
// store and later pass to `RemovePicture()`.
engine::Sprite* PlayLayer::ShowCentredPicture(const char* frameName, int zOrder) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frameName);
    picture->setName(frameName);  // tests and the state dump tell the signs apart by name
    picture->setPosition(WinCenter());
    addChild(picture, zOrder);
    return picture;
}

// Takes the address of the field so that it can be cleared: once removed from its parent the
// sprite may be gone. A null field is ignored, so calling this twice does no harm.
void PlayLayer::RemovePicture(engine::Sprite** picture) {
    if (*picture == nullptr) return;
    (*picture)->removeFromParent();
    *picture = nullptr;
}

void PlayLayer::StartPlay() {
    EquipItems();
    AddEffectLayers();

    SoundManager* sound = SoundManager::Instance();
    // With music on, the play tune runs. With music off but sounds on, a looping ambience effect
    // stands in for it. With both off, nothing plays.
    if (sound->GetMusicEnabled()) {
        sound->StopBackgroundMusic();
        GameManager::Instance()->SetCurrentBGM("bgm_play.mp3");
        sound->PlayBackgroundMusic("bgm_play.mp3", true);
    } else if (sound->GetSoundEnabled()) {
        sound->PlayEffect("Play_ambience.mp3", true);
    }

    backgroundNode_ =
        engine::SpriteBatchNode::create("Images/Play/game_theme_bg.png", kTowerSize * 2 + 1);
    addChild(backgroundNode_, kBackgroundZ);
    char name[32];
    // `below(2)` yields 0 or 1, so the backdrop is "game_bg_0.jpg" or "game_bg_1.jpg".
    std::snprintf(name, sizeof name, "game_bg_%u.jpg", engine::Random::below(2));
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(name);
    background->setScale(1.5f);
    background->setPosition(WinCenter());
    backgroundNode_->addChild(background);

    playState_ = PLAY_STATE_READY;

    // The count-down sprites are made for the first game and reused afterwards.
    if (countNumber_ == nullptr) {
        countNumber_ = engine::Sprite::createWithSpriteFrameName("count_num10.png");
        countNumber_->setPosition(WinCenter());
        countNumber_->setScale(3);
        addChild(countNumber_, kCountDownZ);
        countBackground_ = engine::Sprite::createWithSpriteFrameName("count_bg.png");
        countBackground_->setScale(2);
        countBackground_->setPosition(WinCenter());
        addChild(countBackground_, kCountDownZ);
    }
    // A game can end in the middle of a count-down. Stopping the actions also drops the pending
    // call of `runTimeCounter()`, so the flag it would have cleared is cleared here by hand.
    countNumber_->setVisible(false);
    countBackground_->setVisible(false);
    countNumber_->stopAllActions();
    countBackground_->stopAllActions();
    isCountDownShowing_ = false;

    PushGameReady();
    StopBuffTimeAnimation();
    if (volcano_ != nullptr) volcano_->setVisible(false);
    HideBuffGauges();

    isTimeOver_ = false;
    isPauseShown_ = isResultShown_ = false;
    totalScore_ = gameHighScore_ = gameScore_ = 0;
    coinCount_ = changeCount_ = fullFeedCount_ = 0;
    scoreMultiplier_ = 1;
    comboCount_ = comboTotal_ = mergeCount_ = 0;
    isBestScore_ = false;
    draggedBlock_ = nullptr;
    mouseJoint_ = nullptr;
    buffLevel_ = 0;
    fedSide_ = 0;
    isCakeRunning_ = isX32Showing_ = isComboRunning_ = false;
    cakeGaugeStep_ = 0;
    // The combo window's length is read from `items_`, so it can differ from game to game.
    clock_.Reset(items_.comboWindowMs);

    CreateEnemies();

    // Shows the full limit, since the clock does not start before `PopGameGo()`.
    ShowTimeLeft(clock_.GetTimeLimitMs());
    if (scoreLabel_) scoreLabel_->setString("0");
    if (highScoreLabel_)
        highScoreLabel_->setString(Utility::AddComma(MyInformation::Instance()->GetBestScore()));

    firstFillMarker_ = kTowerSize;
    GenerateBlocks();
    itemIconCounter_ = questNoticeCounter_ = 40;

    // Scheduled while the state is still ready: the physics already steps for the blocks being
    // generated, and `UpdatePlay()` returns before any game rule runs.
    ScheduleUpdatePlay();
    SetInformation(kStatGameStarted);
}

// The flag mirrors the scheduler. Unscheduling does not break off an update that is already
// running, so `UpdatePlay()` reads the flag to learn that something it called has halted play.
void PlayLayer::ScheduleUpdatePlay() {
    isUpdatePlayScheduled_ = true;
    schedule([this](float dt) { UpdatePlay(dt); }, kUpdatePlayKey);
}

void PlayLayer::UnscheduleUpdatePlay() {
    isUpdatePlayScheduled_ = false;
    unschedule(kUpdatePlayKey);
}

// Turns touch off; it stays off through the go sign until `PopGameGo()`. Any ready picture still
// standing is removed first, so its pointer is not lost.
void PlayLayer::PushGameReady() {
    setTouchEnabled(false);
    SoundManager::Instance()->PlayEffect("Play_ready.mp3");
    RemovePicture(&readyPicture_);
    readyPicture_ = ShowCentredPicture("game_ready.png", kSignZ);
}

void PlayLayer::PopGameReady() {
    RemovePicture(&readyPicture_);
}

void PlayLayer::PushGameGo() {
    playState_ = PLAY_STATE_GO;
    SoundManager::Instance()->PlayEffect("Play_go.mp3");
    RemovePicture(&goPicture_);
    goPicture_ = ShowCentredPicture("game_go.png", kSignZ);
}

// Swaps the ready sign for the go sign and lets `PopGameGo()` begin the play half a second later.
void PlayLayer::GameGo() {
    PopGameReady();
    PushGameGo();
    runAction(engine::Sequence::create(engine::DelayTime::create(kGoSeconds),
                                       engine::CallFunc::create([this] { PopGameGo(); })));
}

// The moment play begins: the clock starts and touch comes on here, so the time spent on the signs
// costs the player nothing.
void PlayLayer::PopGameGo() {
    RemovePicture(&goPicture_);
    clock_.Start(Utility::GetTickCount());
    setTouchEnabled(true);
    if (items_.doubleUp) ShowItemEffectAnimation(ITEM_DOUBLEUP);
    // The time item is looked up in the inventory and lengthens the limit by 30000 ms, so a limit
    // of 60000 ms would become 90000. The label is rewritten at once to match.
    if (GameManager::Instance()->GetItemInventory()->FindItem(ITEM_TIME30) != nullptr) {
        ShowItemEffectAnimation(ITEM_TIME30);
        clock_.AddTimeLimitMs(kTime30Ms);
        ShowTimeLeft(clock_.GetTimeLimitMs());
    }
    // The same icon serves the full physics-free item and the protection that covers just the
    // start of the game.
    if (items_.physicsFree || items_.earlyProtection[ItemFlags::PROTECT_PHYSICS_FREE])
        ShowItemEffectAnimation(ITEM_PHYFREE);
    Report(questValues_, 0, 1);
    playState_ = PLAY_STATE_PLAYING;
}

// One frame of the game. The physics steps in whatever state the game is in; the rest waits for
// the playing state. The order matters: feeding and merges change the score and may halt play, so
// they come before the labels, the timer and the search.
void PlayLayer::UpdatePlay(float dt) {
    StepPhysics();
    if (playState_ != PLAY_STATE_PLAYING) return;
    ThrowTest();
    WorkPendingLists();
    // Penalties cannot take the score below zero, and the correction is made before the label is
    // written.
    if (gameScore_ < 0) gameScore_ = 0;
    if (scoreLabel_) scoreLabel_->setString(Utility::AddComma(gameScore_));
    if (enemyCache_ != nullptr) {
        for (int side = ENEMY_LEFT; side <= ENEMY_RIGHT; ++side)
            if (satietyGauges_[side] != nullptr)
                satietyGauges_[side]->SetPercentage(static_cast<float>(
                    enemyCache_->GetHealthPoint(static_cast<enemyDirection>(side))));
    }
    // A diamond fed in this update (thrown, or at a wall in the physics step) has begun the cake
    // event, which holds the timer until its last phase: the timer's rules wait for it, so that
    // the end of a running buff cannot close the event before it has begun.
    if (!isUpdatePlayScheduled_) return;
    OnTimer(dt);
    // The timer may have ended the game or opened the gem offer; the merge search waits then.
    if (playState_ == PLAY_STATE_PLAYING && isUpdatePlayScheduled_) UpdateAI();
}

// Applies the rules that depend on time. They read the clock, sampled once from the tick count,
// and not `dt`, so a slow frame does not stretch the game.
void PlayLayer::OnTimer(float /*dt*/) {
    clock_.Sample(Utility::GetTickCount());

    // Counted in updates, not in time. Starting from 0 the counter passes 1 to 4 with the flag
    // still set, and the fifth update clears it.
    if (isTouchStart_ && ++touchStartCounter_ > kTouchStartUpdates) {
        touchStartCounter_ = 0;
        isTouchStart_ = false;
    }
    // The item ends once 60000 ms have elapsed. Clearing the flag makes sure the icon is closed a
    // single time.
    if (items_.doubleUp && clock_.GetElapsedMs() > kDoubleUpEndMs) {
        items_.doubleUp = false;
        if (playEffects_ != nullptr) playEffects_->closeEffect(PlayEffects::EFFECT_ICON_DOUBLEUP);
    }
    FadeDragForce();
    UpdateCountDown();

    if (clock_.TakeSecondMark()) {
        engine::HostBridge::callStaticVoid("onSystemGc");
        SetInformation(kStatPlaySecond);
        // Blocks are kept from turning early in the game; here they are set free. With the
        // physics-free item they stay fixed. Tower entries without a body are skipped.
        if (!items_.physicsFree && InProtectionEndWindow()) {
            for (Block* block : blockTower_->GetTower())
                if (block->GetBody() != nullptr) block->GetBody()->SetFixedRotation(false);
        }
    }
    RunItemQueues();
    if (InProtectionEndWindow()) items_.EndEarlyProtection();

    // The streak ends when its window runs out. `comboTotal_` is left alone because `EndPlay()`
    // reports it to the quests.
    if (clock_.IsComboWindowOpen() && clock_.GetComboMsLeft() <= 0) {
        if (playEffects_ != nullptr) playEffects_->closeEffect(PlayEffects::EFFECT_COMBO);
        clock_.CloseComboWindow();
        comboCount_ = 0;
    }
    // Undoes all effects of the buff together: multiplier, gauge, animation and the cake flag.
    // Closing the window first keeps this from running again on the next update.
    if (clock_.IsBuffRunning() && clock_.GetBuffMsLeft() <= 0) {
        clock_.CloseBuffWindow();
        scoreMultiplier_ = 1;
        cakeGaugeStep_ = 0;
        isX32Showing_ = false;
        HideBuffGauges();
        StopBuffTimeAnimation();
        isCakeRunning_ = false;
    }
    // Last, because it may open the gem offer or end the game; `UpdatePlay()` tests for both
    // before it goes on to the merge search.
    CheckTime(clock_.GetMsLeft());
}

// True from 15000 up to but not including 16000 ms. The window is one second wide so that a check
// made once per second can fall into it.
bool PlayLayer::InProtectionEndWindow() const {
    const unsigned mark = clock_.GetPlayTimeMark();
    return mark >= kProtectionEndMs && mark < kProtectionEndMs + kProtectionWindowMs;
}

void PlayLayer::ShowTimeLeft(long long ms) {
    if (timeLabel_) timeLabel_->setString(Utility::GetTimeStringMSM(GameClock::ToHundredths(ms)));
}

// Shows one number at a time. The flag blocks further calls until the shrinking number has
// finished and `runTimeCounter()` clears it. With 10400 ms left the picture is "count_num10.png";
// about a second later, with 9400 left, it is 9.
void PlayLayer::UpdateCountDown() {
    const long long msLeft = clock_.GetMsLeft();
    // Also takes the pictures away again when extra time lifts the clock back above the limit.
    if (msLeft > kCountDownMs) {
        isCountDownShowing_ = false;
        countNumber_->setVisible(false);
        countBackground_->setVisible(false);
        return;
    }
    if (isCountDownShowing_) return;
    // Exactly 11000 ms passes the first test but is turned away here, as is a time below zero. So
    // `n` lies between 0 and 10.
    if (msLeft < 0 || msLeft >= kCountDownMs) return;
    const int n = static_cast<int>(msLeft / 1000);  // the whole seconds left
    isCountDownShowing_ = true;
    countNumber_->setVisible(true);
    countBackground_->setVisible(true);

    char name[32];
    std::snprintf(name, sizeof name, "count_num%d.png", n);
    countNumber_->setDisplayFrameWithName(name);
    countNumber_->setName(name);
    countNumber_->setOpacity(128);
    countNumber_->setScale(3);
    countNumber_->setPosition(WinCenter());
    countNumber_->stopAllActions();
    countNumber_->runAction(
        engine::Sequence::create(engine::ScaleTo::create(1.0f, 0.521f),
                                 engine::CallFunc::create([this] { runTimeCounter(); })));

    // White for 10 to 6, orange for 5 to 2, red for 1 and 0.
    engine::Color3B color(255, 255, 255);
    if (n >= 2 && n <= 5) color = engine::Color3B(255, 140, 0);
    if (n <= 1) color = engine::Color3B(255, 0, 0);
    countBackground_->setColor(color);
    countBackground_->stopAllActions();
    // Each second flashes from full opacity: the fade goes from where the disc stands, and the
    // last second's fade left it transparent.
    countBackground_->setOpacity(255);
    // The loop fades out for one second and back in for one second. A new number restarts it after
    // about a second, so the fade back in shows mainly when no new number follows.
    engine::FadeOut* fade = engine::FadeOut::create(1.0f);
    countBackground_->runAction(
        engine::RepeatForever::create(engine::Sequence::create(fade, fade->reverse())));
}

// Just reopens the gate. The next number is worked out from the clock, not counted down from the
// last one, so holds and added time cannot put it out of step.
void PlayLayer::runTimeCounter() {
    isCountDownShowing_ = false;
}

// Zero still counts as time left; the game is up at the first negative value. Then either the gem
// offer opens or the time-out sequence starts.
void PlayLayer::CheckTime(long long msLeft) {
    if (msLeft >= 0) {
        ShowTimeLeft(msLeft);
        return;
    }
    GameData* data = GameManager::Instance()->GetGameDataFile()->GetGameData();
    // Offered when it has not been used and the balance covers the price. The hold keeps the clock
    // from counting while the question is open, and `OnMsgBoxCallback()` lifts it.
    if (!gemOfferUsed_ && data->GetTopaz() >= kGemOfferPrice) {
        clock_.BeginHold(GameClock::Hold::GemOffer, Utility::GetTickCount());
        UnscheduleUpdatePlay();
        ShowTimeLeft(0);  // the time is up: the label shows no last hundredth under the question
        MsgBox* box = MsgBox::create();
        box->SetTag(kGemMsgBoxTag);
        box->Init(MSGBOX_YESNO, kGemOfferText, "", this, true, nullptr);
        return;
    }
    // Set before the sequence starts, since `EndPlay()` reads it to choose between the time-over
    // and the game-over ending.
    isTimeOver_ = true;
    ShowTimeLeft(0);
    StopBuffTimeAnimation();
    // `CollapseTower()` follows half a second after the time-out step and `EndPlay()` another half
    // second later, so the ending begins about one second after time-up.
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { GameOverTimeout(); }),
                                       engine::DelayTime::create(kTimeoutPause),
                                       engine::CallFunc::create([this] { CollapseTower(); }),
                                       engine::DelayTime::create(kTimeoutPause),
                                       engine::CallFunc::create([this] { EndPlay(); })));
    // The time-out stops the play update at once; the sequence's first step runs next frame.
    UnscheduleUpdatePlay();
}

// Sorts the answers: the exit box and unknown boxes go to the base class, and the gem offer is
// settled here. The exit box is tested separately from the tag, so it reaches the base class even
// if its tag were the same.
void PlayLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    if (IsExitMsgBox(box)) SetTimeAway(exitBoxOpen_, false);  // answered: play goes on, or ends
    if (box == nullptr || box->GetTag() != kGemMsgBoxTag || IsExitMsgBox(box)) {
        GameLayer::OnMsgBoxCallback(box, button);
        return;
    }
    box->Destroy();
    clock_.EndHold(GameClock::Hold::GemOffer, Utility::GetTickCount());
    // Paid (and written) first, then the time given.
    if (button == MSGBOX_BUTTON_YES && Wallet::PayGems(kGemOfferPrice))
        clock_.AddTimeLimitMs(kGemOfferMs);
    // Resumed for either answer. After a no, or a payment that failed, the time left is still
    // negative and the offer is used up, so the next `CheckTime()` goes straight to the time-out.
    ScheduleUpdatePlay();
    gemOfferUsed_ = true;
}

// Ends the game once. The guard compares play states by order, so the ended state and the result
// state must keep their place after the others in the enum.
void PlayLayer::EndPlay() {
    if (blockTower_) blockTower_->BomActive(false);
    // Ending twice, or after the result or the teardown, would count the game again.
    if (playState_ >= PLAY_STATE_ENDED) return;
    for (int quest : {39, 57, 69})
        Report(questValues_, quest, comboTotal_);
    playState_ = PLAY_STATE_ENDED;
    // The result pop-up shows the message boxes' sheet: decoded while the end picture fades.
    if (AssetManager::IsDrawing()) AssetManager::Instance()->ComingBoxImages();
    setTouchEnabled(false);
    StopBuffTimeAnimation();

    // Everything is silenced before the result music and the closing sound start; the other way
    // round, `StopAllEffects()` would cut the closing sound off.
    SoundManager* sound = SoundManager::Instance();
    sound->StopBackgroundMusic();
    sound->StopAllEffects();
    GameManager::Instance()->SetCurrentBGM("bgm_result.mp3");
    sound->PlayBackgroundMusic("bgm_result.mp3", true);

    HideBuffGauges();
    StopBuffTimeAnimation();

    // Game over is the default. A time-out swaps picture and sound and also reports quest 4.
    const char* frame = "game_over.png";
    if (isTimeOver_) {
        sound->PlayEffect("Play_time_over.mp3");
        frame = "time_over.png";
        Report(questValues_, 4, 1);
    } else {
        sound->PlayEffect("Play_game_over.mp3");
    }
    RemovePicture(&endPicture_);
    endPicture_ = ShowCentredPicture(frame, kEndPictureZ);
    endPicture_->runAction(engine::FadeOut::create(kEndFadeSeconds));
    // The picture fades; the screen removes it when the fade has run and goes on to the result.
    endAction_ = runAction(engine::Sequence::create(engine::DelayTime::create(kEndFadeSeconds),
                                                    engine::CallFunc::create([this] {
                                                        RemovePicture(&endPicture_);
                                                        EndPlayPost();
                                                    })));
}

// Goes on to the result, once per game. The scores are computed before the statistics are sent,
// because `SetInformation()` passes `gameHighScore_` along, and the save comes last so that it
// follows both.
void PlayLayer::EndPlayPost() {
    if (playState_ == PLAY_STATE_RESULT) return;
    endAction_ = nullptr;
    playState_ = PLAY_STATE_RESULT;
    UnscheduleUpdatePlay();
    ComputeResultScore();
    GameManager* manager = GameManager::Instance();
    // While the pause state is active, the change to the game-over state is not made here.
    if (manager->GetGameState() != PauseState::Instance())
        manager->ChangeState(GameOverState::Instance());
    SetInformation(kStatGameEnded);
    SetInformation(kStatAnimalsFull);
    MyInformation::Instance()->SaveData();
}

// Turns the play score and the number of items into the final total. The high score is the larger
// of that total and the stored best: a total of 900 against a best of 1200 gives 1200.
void PlayLayer::ComputeResultScore() {
    int items = GameManager::Instance()->GetItemInventory()->GetItemCount();
    totalScore_ = PlayerDataManager::Instance()->ResultScore(gameScore_, items);
    gameHighScore_ = std::max(totalScore_, MyInformation::Instance()->GetBestScore());
    for (int quest : {14, 29, 44, 58, 59, 70, 71, 72, 73, 74})
        Report(questValues_, quest, totalScore_);
    ReportHighScore();
}

// Equalling the best score is not a record; the total has to exceed it.
void PlayLayer::ReportHighScore() {
    if (totalScore_ <= MyInformation::Instance()->GetBestScore()) return;
    // Posted for the player's account (only one with a nickname reports); nobody waits for it.
    GameManager::Instance()->GetGamePlatform()->ReportScore(totalScore_, "");
    isBestScore_ = true;
}

// ---- time away from the game --------------------------------------------------------------

void PlayLayer::GoToBackground() {
    clock_.SetPauseTick(Utility::GetTickCount());
    SetTimeAway(inBackground_, true);
}

void PlayLayer::ComeToForeground() {
    SetTimeAway(inBackground_, false);
}

// The base class may open the exit box. Comparing the state before and after catches just the
// press that opened it, so further presses do not count as a new absence.
void PlayLayer::keyBackClicked() {
    GameManager* manager = GameManager::Instance();
    const bool wasOpen = manager->GetIsKeyBackClicked();
    GameLayer::keyBackClicked();
    if (!wasOpen && manager->GetIsKeyBackClicked()) SetTimeAway(exitBoxOpen_, true);
}

// Measures time away over two overlapping reasons; `reason` is one of the two flags tested here.
// Counting runs from the first reason set to the last one cleared. Exit box at tick 1000,
// background at 3000, foreground at 8000, box answered at 9000: 8000 ms are taken out, once.
void PlayLayer::SetTimeAway(bool& reason, bool away) {
    const bool before = inBackground_ || exitBoxOpen_;
    reason = away;
    const bool after = inBackground_ || exitBoxOpen_;
    const unsigned now = Utility::GetTickCount();
    if (!before && after) timeAwayTick_ = now;
    if (!before || after) return;
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967196 to 100 gives
    // 200 ms.
    const unsigned ms = now - timeAwayTick_;
    // The game clock and the tower's bombs keep time separately, so both have to be told.
    clock_.KeepOut(ms);
    if (blockTower_) blockTower_->ExcludeBombTime(ms);
}

// Halts play for the cake event. The hold has its own reason, apart from the gem offer's, and must
// be ended under that same reason. If this happens during an update, `UpdatePlay()` sees the
// cleared flag and skips the timer.
void PlayLayer::PausePlay() {
    clock_.BeginHold(GameClock::Hold::Cake, Utility::GetTickCount());
    UnscheduleUpdatePlay();
}

// ---- the pause button and the game's pending work --------------------------------------------

void PlayLayer::onMenuItemPauseClicked(engine::Ref* /*sender*/) {
    // Once the result is up, the button does nothing, so the pause state cannot replace the
    // game-over state.
    GameManager* manager = GameManager::Instance();
    if (manager->GetGameState() == GameOverState::Instance()) return;
    SoundManager::PlayEffectClick();
    manager->ChangeState(PauseState::Instance());  // its start opens the pause pop-up
}

void PlayLayer::ClearPendingLists() {
    // A generation in progress and an alignment pass are the game's pending work too: the next
    // game starts both afresh.
    unschedule("PlayLayer::GenerateBlocksUpdate");
    unschedule("PlayLayer::BlockAlign");
    // The unscheduled passes can no longer clear their own flags, so this is done here; otherwise
    // they would still look busy to the next game.
    isGenerating_ = false;
    isAligning_ = false;
    alignIndex_ = 0;
    pending_.Clear();
}

// ---- statistics and buff gauges --------------------------------------------------------------

void PlayLayer::SetInformation(int what) {
    PlayInformation play;
    // This is the running streak, which is back at 0 once the combo window has closed, not the
    // game's `comboTotal_`.
    play.comboCount = comboCount_;
    play.satisfiedCount = fullFeedCount_;
    play.gameHighScore = gameHighScore_;
    MyInformation::Instance()->SetInformation(what, play);
}

// Hides the gauges and their frame without removing them, ready for the next buff. Null entries
// are skipped, so it can be called before the gauges are built.
void PlayLayer::HideBuffGauges() {
    for (Gauge* gauge : buffGauges_)
        if (gauge != nullptr) gauge->setVisible(false);
    if (buffFrame_ != nullptr) buffFrame_->setVisible(false);
}
