// The play screen's pause and result pop-ups, the restart of a game on the same screen and the
// teardown of a game: PushPause / PopPause, PushResult / PopResult, ResumeGame, RestartGame,
// RemovePlay, onExit and the destructor.

#include <json/value.h>

#include <box2d/box2d.h>

#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/MyInformation.h"
#include "Data/QuestManager.h"
#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/GameObjectFactory.h"
#include "Framework/UI/Gauge.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "Scenes/MainMenu/MainMenuLayer.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockContactListener.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/MergePlanner.h"
#include "Scenes/Play/PauseLayer.h"
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "Scenes/Play/PlayLayer.h"
#include "Scenes/Result/LevelUpLayer.h"
#include "Scenes/Result/NewRecordLayer.h"
#include "Scenes/Result/ResultLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/Transition.h"
#include "engine/ui/MenuItem.h"

namespace {

// The dark layer under a pop-up, and the two pop-ups, in the screen: z-orders and tags.
constexpr int kDarkLayerZOrder = 102;
constexpr int kDarkLayerTag = 102;
constexpr int kPauseZOrder = 104;
constexpr int kPauseTag = 104;
constexpr int kResultZOrder = 105;
constexpr int kResultTag = 105;  // the result pop-up is removed by reference; the tag names it
// The dark layer's opacity (of 255).
constexpr int kDarkLayerOpacity = 200;
// How long a pop-up slides in or out (seconds).
constexpr float kSlideSeconds = 0.3f;

// The choices ResumeGame carries out once a pop-up has slid out.
constexpr const char* kPauseResume = "pause_resume";
constexpr const char* kPauseMainMenu = "pause_mainmenu";
constexpr const char* kPauseRestart = "pause_restart";
constexpr const char* kResultMainMenu = "result_mainmenu";
constexpr const char* kResultRestart = "result_restart";

// The top of a node's tree: its scene once it is on stage.
engine::Node* RootOf(engine::Node* node) {
    while (node != nullptr && node->getParent() != nullptr)
        node = node->getParent();
    return node;
}

Json::Value LabelText(const engine::LabelTTF* label) {
    return label != nullptr ? Json::Value(label->getString()) : Json::Value();
}
Json::Value LabelText(const engine::LabelBMFont* label) {
    return label != nullptr ? Json::Value(label->getString()) : Json::Value();
}

}  // namespace

// ---- pause ------------------------------------------------------------------------------------

void PlayLayer::PushPause() {
    if (pauseLayer_ != nullptr || resultLayer_ != nullptr) {
        // The last pop-up still slides away over the next game (a restart): the press is
        // refused, and the game it was made in goes on as it was.
        engine::log("PlayLayer::PushPause: a pop-up is still up; pause is refused");
        GameManager::Instance()->SetState(PlayState::Instance());
        return;
    }
    // The game clock as it stands at the press; play goes on from exactly there.
    clock_.PressPause(Utility::GetTickCount(), playState_ == PLAY_STATE_PLAYING);

    if (blockTower_) blockTower_->BomActive(false);
    UnscheduleUpdatePlay();
    isPauseShown_ = true;
    SoundManager::PlayEffectPopup(true);
    AddDarkLayer(kDarkLayerZOrder, kDarkLayerTag);

    pauseLayer_ = PauseLayer::create();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    pauseLayer_->setPosition(0, window.height);
    addChild(pauseLayer_, kPauseZOrder, kPauseTag);
    SoundManager::Instance()->PauseBackgroundMusic();
    SlidePopup(pauseLayer_, true, [this] { PauseGame(); });
}

void PlayLayer::PauseGame() {
    clock_.SetPauseTick(Utility::GetTickCount());
    engine::Director::getInstance()->pause();
}

void PlayLayer::PopPause(GameState* state) {
    if (!isPauseShown_ || pauseLayer_ == nullptr || !pauseLayer_->IsMenuEnabled()) return;
    // One choice per pop-up: its buttons do nothing while it slides out.
    pauseLayer_->SetMenuEnabled(false);
    // A choice made while the pop-up still slides in: the slide (and the pause at its end) stop.
    pauseLayer_->stopAllActions();

    if (comboCount_ > 0) clock_.OpenComboWindow(Utility::GetTickCount());  // it restarts
    SoundManager::PlayEffectPopup(false);
    engine::Director::getInstance()->resume();
    SoundManager::Instance()->ResumeBackgroundMusic();

    GameManager* manager = GameManager::Instance();
    const char* choice = nullptr;
    if (state == ResumeState::Instance()) {
        choice = kPauseResume;
    } else if (state == MainMenuState::Instance()) {
        manager->ChangeState(state);
        choice = kPauseMainMenu;
    } else if (state == RestartState::Instance()) {
        manager->ChangeState(state);
        choice = kPauseRestart;
    } else {
        engine::log("PlayLayer::PopPause: no choice for state %s",
                    GameStates::NameOf(state) ? GameStates::NameOf(state) : "(none)");
        pauseLayer_->SetMenuEnabled(true);
    }
    if (choice != nullptr && pauseLayer_ != nullptr) {
        std::string text = choice;
        SlidePopup(pauseLayer_, false, [this, text] { ResumeGame(text); });
    }
    MyInformation::Instance()->SaveData();
}

void PlayLayer::AddDarkLayer(int zOrder, int tag) {
    if (darkLayer_ != nullptr) darkLayer_->removeFromParentAndCleanup(true);
    darkLayer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarkLayerOpacity));
    addChild(darkLayer_, zOrder, tag);
}

void PlayLayer::ResumeGame(const std::string& choice) {
    removeChildByTag(kDarkLayerTag, true);
    darkLayer_ = nullptr;
    if (choice == kPauseResume) {
        RemovePausePopup();
        ResumeAfterPause();
    } else if (choice == kPauseMainMenu) {
        EmptyEquippedSlots();  // the equipped items were used up by the game
        RemovePausePopup();
        TearDownWithoutMainMenu();
    } else if (choice == kPauseRestart) {
        RemovePausePopup();
    } else if (choice == kResultMainMenu) {
        EmptyEquippedSlots();
        RemoveResultPopup();
        TearDownWithoutMainMenu();
    } else if (choice == kResultRestart) {
        RemoveResultPopup();
        // The new game shows no message box yet: the result's pictures go with it.
        if (AssetManager::IsDrawing() && MsgBox::GetOpenBoxes().empty())
            AssetManager::Instance()->ReleaseBoxImages();
    } else {
        engine::log("PlayLayer::ResumeGame: unknown choice \"%s\"", choice.c_str());
    }
}

void PlayLayer::ResumeAfterPause() {
    GameManager* manager = GameManager::Instance();
    manager->SetState(PlayState::Instance());
    if (playState_ == PLAY_STATE_RESULT) {
        // The game ended while the pop-up was sliding in, so its result was held back for the
        // pause: it shows now instead of leaving the player in a finished game.
        manager->ChangeState(GameOverState::Instance());
        return;
    }
    const int cakePhase = playEffects_ != nullptr ? playEffects_->GetCakePhase() : 0;
    if (isCakeRunning_ && (cakePhase == 1 || cakePhase == 2)) {
        // The cake event holds the clock: its last phase keeps all of it out of the game time,
        // this pause included, and starts the play update and the bombs again. The clock stays
        // as it stood at the press (a trip to the background in between is the event's too).
        clock_.RestoreStartAtPress(playState_ == PLAY_STATE_PLAYING);
        GenerateBlocks();
        return;
    }
    // The game clock goes on from where it stood at the press: neither the slides nor the pause
    // nor a trip to the background in between count as game time.
    clock_.ResumeAfterPause(Utility::GetTickCount(), playState_ == PLAY_STATE_PLAYING);
    if (isTimeOver_) {
        // The time-out had begun (the volcano, then the end a second later): its actions go on
        // from where the pause held them. The play update stays off, or its time check would
        // run the time-out again.
        return;
    }
    if (playState_ <= PLAY_STATE_PLAYING && blockTower_) blockTower_->BomActive(true);
    GenerateBlocks();  // the generation step goes on (it stops itself once the tower is full)
    ScheduleUpdatePlay();
}

void PlayLayer::RemovePausePopup() {
    if (pauseLayer_ != nullptr) pauseLayer_->removeFromParentAndCleanup(true);
    pauseLayer_ = nullptr;
    isPauseShown_ = false;
}

// ---- result -----------------------------------------------------------------------------------

void PlayLayer::PushResult() {
    if (isResultShown_) return;
    UnscheduleUpdatePlay();
    isResultShown_ = true;
    SoundManager::PlayEffectPopup(true);
    AddDarkLayer(kDarkLayerZOrder, kDarkLayerTag);
    if (AssetManager::IsDrawing()) AssetManager::Instance()->PrepareBoxImages();
    resultLayer_ = ResultLayer::create();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    resultLayer_->setPosition(0, window.height);
    addChild(resultLayer_, kResultZOrder, kResultTag);
    SlidePopup(resultLayer_, true, [this] { ResultPauseGame(); });
}

void PlayLayer::ResultPauseGame() {
    clock_.SetPauseTick(Utility::GetTickCount());
    resultPausedTargets_ =
        engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
}

void PlayLayer::PopResult(GameState* state, bool openLeaderboard) {
    if (!isResultShown_ || resultLayer_ == nullptr) return;
    GameManager* manager = GameManager::Instance();
    if (state != RestartState::Instance() && state != MainMenuState::Instance()) {
        engine::log("PlayLayer::PopResult: no choice for state %s",
                    GameStates::NameOf(state) ? GameStates::NameOf(state) : "(none)");
        return;
    }
    if (!resultLayer_->IsMenuEnabled())
        return;                           // a choice was made already, or a pop-up is over it
    resultLayer_->SetMenuEnabled(false);  // one choice per pop-up
    openLeaderboard_ = openLeaderboard;
    SoundManager::PlayEffectPopup(false);
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    // A choice made while the pop-up still slides in stops the slide, and the actions the pop-up
    // paused go on: the pop-up's own slide out among them.
    resultLayer_->stopAllActions();
    director->getActionManager()->resumeTargets(resultPausedTargets_);
    resultPausedTargets_.clear();

    // The main menu that this choice fades to opens the leaderboard a second after it arrives
    // (MainMenuLayer::goRanking); the play screen is gone by then.
    if (openLeaderboard && state == MainMenuState::Instance()) MainMenuLayer::GoRankingOnArrival();
    manager->ChangeState(state);
    if (resultLayer_ == nullptr) return;
    const std::string choice = state == RestartState::Instance() ? kResultRestart : kResultMainMenu;
    SlidePopup(resultLayer_, false, [this, choice] { ResumeGame(choice); });
}

void PlayLayer::RemoveResultPopup() {
    if (resultLayer_ != nullptr) resultLayer_->removeFromParentAndCleanup(true);
    resultLayer_ = nullptr;
    isResultShown_ = false;
}

// ---- both pop-ups -----------------------------------------------------------------------------

void PlayLayer::SlidePopup(engine::Node* popup, bool in, std::function<void()> then) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::ActionInterval* move = engine::MoveTo::create(
        kSlideSeconds, in ? engine::Vec2(0, 0) : engine::Vec2(0, window.height));
    engine::ActionInterval* eased =
        in ? static_cast<engine::ActionInterval*>(engine::EaseBackOut::create(move))
           : engine::EaseBackIn::create(move);
    popup->runAction(engine::Sequence::create(eased, engine::CallFunc::create(std::move(then))));
}

void PlayLayer::EmptyEquippedSlots() {
    Inventory* inventory = GameManager::Instance()->GetItemInventory();
    for (int slot = 0; slot < Inventory::kSlotCount; ++slot)
        if (Item* item = inventory->GetItem(slot)) item->SetCode(ITEM_NONE);
}

void PlayLayer::TearDownWithoutMainMenu() {
    // With the main menu in the game, its fade replaces the play screen and the screen's exit
    // tears the game down. While nothing replaces the screen, the game is torn down here, as the
    // exit would do it, and the screen stays empty.
    engine::Director* director = engine::Director::getInstance();
    if (director->hasPendingScene()) return;
    engine::Node* root = RootOf(this);
    engine::Scene* running = director->getRunningScene();
    auto* transition = dynamic_cast<engine::TransitionScene*>(running);
    const bool staying =
        root == running || (transition != nullptr && transition->getInScene() == root);
    if (!staying) return;
    engine::log("PlayLayer: MainMenuLayer is not built yet; the game is torn down here");
    RemovePlay();
    if (pauseButton_) pauseButton_->setEnabled(false);  // no game is left to pause
    QuestManager::Instance()->ClearQuestData();
    QuestManager::Instance()->SaveData();
}

// ---- restart and teardown ---------------------------------------------------------------------

void PlayLayer::RestartGame() {
    RemovePlay();
    GameManager::Instance()->SetState(PlayState::Instance());
    // What a new play screen starts from: the one-game quests' progress and the count of quests
    // completed belong to the game that just ended.
    QuestManager* quests = QuestManager::Instance();
    quests->ClearQuestData();
    quests->SaveData();
    quests->InitQuestCount();
    StartPlay();
}

void PlayLayer::RemovePlay() {
    playState_ = PLAY_STATE_REMOVED;
    stopAllActions();
    UnscheduleUpdatePlay();

    RemovePicture(&readyPicture_);
    RemovePicture(&goPicture_);
    RemovePicture(&endPicture_);
    endAction_ = nullptr;

    if (mouseJoint_ != nullptr && world_) world_->DestroyJoint(mouseJoint_);
    mouseJoint_ = nullptr;

    if (blockTower_) {
        const std::vector<Block*> tower = blockTower_->GetTower();
        for (Block* block : tower)
            DestroyBlock(block, true);
        blockTower_->GetTower().clear();
    }
    // A block that has left the tower but not yet the screen (one in flight) goes too.
    std::vector<Block*> strays;
    for (engine::Node* child : getChildren())
        if (auto* block = dynamic_cast<Block*>(child)) strays.push_back(block);
    for (Block* block : strays)
        DestroyBlock(block, true);
    draggedBlock_ = nullptr;
    ClearPendingLists();  // merge records, removals, destructions, insertions, block requests
    questValues_.clear();
    itemIconQueue_.clear();
    questNoticeQueue_.clear();
    // A cake event or a buff cut short: the next game starts without either.
    isCakeRunning_ = isX32Showing_ = isComboRunning_ = false;
    cakeGaugeStep_ = 0;
    clock_.DropHold(GameClock::Hold::Cake);
    clock_.CloseBuffWindow();
    clock_.CloseComboWindow();
    buffLevel_ = 0;
    // What the game had asked of the next blocks, the merge search and the touch goes with it.
    isAIRunning_ = false;
    savedComboCount_ = 0;
    isTouchStart_ = false;
    touchStartCounter_ = 0;
    if (planner_) planner_->ResetBlinkDelay();  // a cancelled merge's short wait goes too
    // The buff gauges belong to the screen, their fills to the game.
    for (Gauge* gauge : buffGauges_)
        if (gauge != nullptr) gauge->Stop();
    HideBuffGauges();

    if (enemyCache_ != nullptr) {
        enemyCache_->removeFromParentAndCleanup(true);
        enemyCache_ = nullptr;
    }
    // The effect layers stop their own sounds (the cake's loop) as they leave.
    if (playEffects_ != nullptr) {
        playEffects_->removeFromParentAndCleanup(true);
        playEffects_ = nullptr;
    }
    if (playEffectsBack_ != nullptr) {
        playEffectsBack_->removeFromParentAndCleanup(true);
        playEffectsBack_ = nullptr;
    }
    if (backgroundNode_ != nullptr) {
        backgroundNode_->removeFromParentAndCleanup(true);
        backgroundNode_ = nullptr;
    }
    if (GameManager::HasInstance()) GameManager::Instance()->GetGameDataFile()->Save();
}

void PlayLayer::onExit() {
    GameLayer::onExit();
    if (dumpRegistered_) engine::StateDump::removeSection("play");
    dumpRegistered_ = false;
    if (!world_) return;  // never built
    if (playState_ != PLAY_STATE_REMOVED) RemovePlay();
    if (buffFrame_ != nullptr) {
        buffFrame_->removeFromParentAndCleanup(true);
        buffFrame_ = nullptr;
    }
    if (GameManager::HasInstance()) {
        QuestManager* quests = QuestManager::Instance();
        quests->ClearQuestData();
        quests->SaveData();
    }
}

PlayLayer::~PlayLayer() {
    if (world_) world_->SetContactListener(nullptr);
    contactListener_.reset();
    blockGenerator_.reset();
    world_.reset();  // the world owns the bodies and the drag joint
    groundBody_ = leftWallBody_ = rightWallBody_ = nullptr;
    mouseJoint_ = nullptr;
    blockTower_.reset();
    objectFactory_.reset();
    timeLabel_ = nullptr;
    scoreLabel_ = nullptr;
    highScoreLabel_ = nullptr;
    leftEnemyHealthPointLabel_ = nullptr;
    rightEnemyHealthPointLabel_ = nullptr;
    if (countNumber_ != nullptr) countNumber_->removeFromParentAndCleanup(true);
    if (countBackground_ != nullptr) countBackground_->removeFromParentAndCleanup(true);
    countNumber_ = countBackground_ = nullptr;
    if (dumpRegistered_) engine::StateDump::removeSection("play");
    if (GameManager::HasInstance() && GameManager::Instance()->GetPlayLayer() == this)
        GameManager::Instance()->SetPlayLayer(nullptr);
}

// ---- the state dump ---------------------------------------------------------------------------

Json::Value PlayLayer::DumpPopups() const {
    Json::Value stack(Json::arrayValue);
    if (pauseLayer_ != nullptr) {
        Json::Value pause(Json::objectValue);
        pause["class"] = PauseLayer::kClassName;
        pause["menuEnabled"] = pauseLayer_->IsMenuEnabled();
        pause["labels"] = Json::Value(Json::objectValue);
        stack.append(pause);
    }
    if (resultLayer_ != nullptr) {
        Json::Value result(Json::objectValue);
        result["class"] = ResultLayer::kClassName;
        result["menuEnabled"] = resultLayer_->IsMenuEnabled();
        Json::Value& labels = result["labels"] = Json::Value(Json::objectValue);
        labels["highScoreLabel"] = LabelText(resultLayer_->GetHighScoreLabel());
        labels["gameScoreLabel"] = LabelText(resultLayer_->GetGameScoreLabel());
        labels["itemBonusLabel"] = LabelText(resultLayer_->GetItemBonusLabel());
        labels["levelBonusLabel"] = LabelText(resultLayer_->GetLevelBonusLabel());
        labels["totalScoreLabel"] = LabelText(resultLayer_->GetTotalScoreLabel());
        labels["coinLabel"] = LabelText(resultLayer_->GetCoinLabel());
        labels["expLabel"] = LabelText(resultLayer_->GetExpLabel());
        labels["questCount"] = LabelText(resultLayer_->GetQuestCount());
        labels["lblTips"] = LabelText(resultLayer_->GetTipsLabel());
        Json::Value& visible = result["visible"] = Json::Value(Json::objectValue);
        visible["questCount"] =
            resultLayer_->GetQuestCount() != nullptr && resultLayer_->GetQuestCount()->isVisible();
        visible["questCntBg"] =
            resultLayer_->GetQuestCntBg() != nullptr && resultLayer_->GetQuestCntBg()->isVisible();
        stack.append(result);
        for (engine::Node* child : resultLayer_->getChildren()) {
            Json::Value popup(Json::objectValue);
            Json::Value childLabels(Json::objectValue);
            if (auto* levelUp = dynamic_cast<LevelUpLayer*>(child)) {
                popup["class"] = LevelUpLayer::kClassName;
                childLabels["levelLabel"] = LabelText(levelUp->GetLevelLabel());
                childLabels["levelRateLabel"] = LabelText(levelUp->GetLevelRateLabel());
                childLabels["rewardLabel"] = LabelText(levelUp->GetRewardLabel());
            } else if (auto* record = dynamic_cast<NewRecordLayer*>(child)) {
                popup["class"] = NewRecordLayer::kClassName;
                childLabels["bestScoreLabel"] = LabelText(record->GetBestScoreLabel());
            } else {
                continue;
            }
            popup["labels"] = childLabels;
            stack.append(popup);
        }
    }
    Json::Value out(Json::objectValue);
    out["top"] = stack.empty() ? Json::Value() : stack[stack.size() - 1]["class"];
    out["stack"] = stack;
    return out;
}
