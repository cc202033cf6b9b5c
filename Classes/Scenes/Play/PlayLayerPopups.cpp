// The play screen's pause, result, restart and teardown, as far as they go before the pause and
// result pop-ups are joined to the screen: the pop-up operations say that they are not built yet
// and leave the game as it is, so a game still ends in GameOverState with its final score
// computed; a restart runs the next game on the same screen; leaving the stage tears the game
// down. The pop-ups' side of the play screen (PlayLayerPause.cpp) replaces this file.
#include <box2d/box2d.h>

#include <vector>

#include "Data/GameDataFile.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/UI/GameObjectFactory.h"
#include "Framework/Utility.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockContactListener.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/MenuItem.h"

namespace {
// The dark layer's opacity (of 255).
constexpr uint8_t kDarkOpacity = 200;
}  // namespace

void PlayLayer::PushPause() {
    engine::log("PlayLayer::PushPause: the pause pop-up is not built yet");
}

void PlayLayer::PopPause(GameState* /*state*/) {
    engine::log("PlayLayer::PopPause: the pause pop-up is not built yet");
}

void PlayLayer::PushResult() {
    // The game stays on its last picture with the final score computed (ComputeResultScore).
    engine::log("PlayLayer::PushResult: the result pop-up is not built yet; final score %lld",
                totalScore_);
}

void PlayLayer::PopResult(GameState* /*state*/, bool openLeaderboard) {
    openLeaderboard_ = openLeaderboard;
    engine::log("PlayLayer::PopResult: the result pop-up is not built yet");
}

void PlayLayer::PauseGame() {
    pauseTick_ = Utility::GetTickCount();
    engine::Director::getInstance()->pause();
}

void PlayLayer::ResultPauseGame() {
    pauseTick_ = Utility::GetTickCount();
}

void PlayLayer::ResumeGame(const std::string& choice) {
    engine::log("PlayLayer::ResumeGame(%s): the pop-ups are not built yet", choice.c_str());
}

void PlayLayer::AddDarkLayer(int zOrder, int tag) {
    darkLayer_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarkOpacity));
    addChild(darkLayer_, zOrder, tag);
}

PlayLayer::~PlayLayer() {
    // The blocks were destroyed with the game (RemovePlay); the world takes any body left.
    contactListener_.reset();
    blockGenerator_.reset();
    if (world_) world_->SetContactListener(nullptr);
    world_.reset();
    blockTower_.reset();
    objectFactory_.reset();
    if (countNumber_ != nullptr) countNumber_->removeFromParent();
    if (countBackground_ != nullptr) countBackground_->removeFromParent();
    if (dumpRegistered_) engine::StateDump::removeSection("play");
    if (GameManager::HasInstance() && GameManager::Instance()->GetPlayLayer() == this)
        GameManager::Instance()->SetPlayLayer(nullptr);
}

void PlayLayer::onExit() {
    GameLayer::onExit();
    if (dumpRegistered_) engine::StateDump::removeSection("play");
    dumpRegistered_ = false;
    if (!world_ || playState_ == PLAY_STATE_REMOVED) return;
    RemovePlay();
    if (buffFrame_ != nullptr) {
        buffFrame_->removeFromParent();
        buffFrame_ = nullptr;
    }
    if (GameManager::HasInstance()) {
        QuestManager::Instance()->ClearQuestData();
        QuestManager::Instance()->SaveData();
    }
}

void PlayLayer::RemovePlay() {
    playState_ = PLAY_STATE_REMOVED;
    stopAllActions();
    UnscheduleUpdatePlay();

    RemovePicture(&readyPicture_);
    RemovePicture(&goPicture_);
    RemovePicture(&endPicture_);
    endAction_ = nullptr;

    if (mouseJoint_ != nullptr && world_) {
        world_->DestroyJoint(mouseJoint_);
        mouseJoint_ = nullptr;
    }
    if (blockTower_) {
        std::vector<Block*> blocks = blockTower_->GetTower();
        for (Block* block : blocks)
            DestroyBlock(block, true);
        blockTower_->GetTower().clear();
    }
    draggedBlock_ = nullptr;
    ClearPendingLists();

    if (enemyCache_ != nullptr) {
        enemyCache_->removeFromParent();
        enemyCache_ = nullptr;
    }
    // The effect layers go here too once they exist.
    if (backgroundNode_ != nullptr) {
        backgroundNode_->removeFromParent();
        backgroundNode_ = nullptr;
    }
    if (GameManager::HasInstance()) GameManager::Instance()->GetGameDataFile()->Save();
}

void PlayLayer::RestartGame() {
    RemovePlay();
    GameManager::Instance()->SetState(PlayState::Instance());
    StartPlay();
}
