/*
 * Shows one animal whose layout timelines and state machine drive each other. RunAction plays a
 * timeline, the layout's manager reports its end to this object as delegate, and in display mode
 * that report changes the state, which plays the timeline again. The delegate link is therefore
 * what keeps the loop going, and Remove cuts it. The frame update steps the machine separately,
 * and only while the animal is visible.
 */
#include "Scenes/Play/Enemy.h"

#include <cstdio>
#include <cstring>

#include "Framework/GameManager.h"
#include "Framework/LayoutAnimationObject.h"
#include "Framework/LayoutHelper.h"
#include "Framework/SoundManager.h"
#include "Scenes/Play/EnemyStates.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutAnimationManager.h"

namespace {

/// The live play screen, or null (without asking for a manager that does not exist).
PlayLayer* LivePlayLayer() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetPlayLayer() : nullptr;
}

/// The state that replays a timeline when it ends in display mode, or null for one that leaves
/// the animal still.
State<Enemy>* ReplayState(const char* timeline) {
    // The names must match the layout's timelines exactly. "eat" has no entry here, so it gives
    // null and is not repeated.
    if (std::strcmp(timeline, "idle") == 0) return Enemy_Idle::Instance();
    if (std::strcmp(timeline, "attack") == 0) return Enemy_Attack::Instance();
    if (std::strcmp(timeline, "angry") == 0) return Enemy_Angry::Instance();
    if (std::strcmp(timeline, "happy") == 0) return Enemy_Happy::Instance();
    if (std::strcmp(timeline, "damage") == 0) return Enemy_Damage::Instance();
    return nullptr;
}

}  // namespace

Enemy::Enemy(int id, std::string kindName, bool display)
    : BaseGameEntity(id),
      kindName_(std::move(kindName)),
      display_(display),
      stateMachine_(std::make_unique<StateMachine<Enemy>>(this)) {
    // This sets the state without entering it, so no timeline starts here; display mode starts
    // "idle" itself at the end of the constructor.
    stateMachine_->SetCurrentState(Enemy_Idle::Instance());

    char file[128];
    std::snprintf(file, sizeof file, kLayoutFormat, kindName_.c_str());
    animationObject_ = LayoutHelper::CreateLayoutAnimationObject(file, this, "");
    if (animationObject_ != nullptr) {
        animationObject_->setPosition(0, 0);
        addChild(animationObject_, kAnimationZOrder);
        // Without this link the end of a timeline would never be reported and a displayed animal
        // would stop after one run.
        if (animationObject_->GetAnimationManager() != nullptr)
            animationObject_->GetAnimationManager()->setDelegate(this);
    } else {
        engine::log("Enemy: no layout animation for the kind \"%s\"", kindName_.c_str());
    }

    if (display_) RunAction("idle");
    scheduleUpdate();
}

Enemy::~Enemy() {
    Remove();
    unscheduleUpdate();
}

// The delegate is cleared only while it is still this object, so a listener set later by someone
// else is kept. A second call, such as the destructor's after the gallery's, finds nothing to
// undo.
void Enemy::Remove() {
    if (animationObject_ == nullptr) return;
    engine::LayoutAnimationManager* manager = animationObject_->GetAnimationManager();
    if (manager != nullptr && manager->getDelegate() == this) manager->setDelegate(nullptr);
}

void Enemy::completedAnimationSequenceNamed(const char* name) {
    if (!display_ || name == nullptr) return;
    if (State<Enemy>* state = ReplayState(name)) stateMachine_->ChangeState(state);
}

void Enemy::Update() {
    stateMachine_->Update();
}

bool Enemy::HandleMessage(int /*message*/) {
    return false;
}

void Enemy::update(float /*dt*/) {
    if (isVisible()) Update();
}

void Enemy::RunAction(std::string action) {
    if (!isVisible()) return;
    // A live game sounds its animals except while its tower fills ("ready").
    PlayLayer* layer = LivePlayLayer();
    // The sound comes before the check for a layout, so an animal without one is still heard. The
    // action "attack" gives "Play_animal_attack.mp3".
    if (layer != nullptr && layer->GetPlayState() != PlayLayer::PLAY_STATE_READY) {
        char sound[64];
        std::snprintf(sound, sizeof sound, "Play_animal_%s.mp3", action.c_str());
        SoundManager::Instance()->PlayEffect(sound);
    }
    if (animationObject_ == nullptr || animationObject_->GetAnimationManager() == nullptr) return;
    // Set at each run, so the facing follows the current ID: 2 gives a scale of 1, while 1 gives
    // -1 and mirrors the art.
    animationObject_->setScaleX(GetID() == kUnmirroredId ? 1.0f : -1.0f);
    animationObject_->GetAnimationManager()->runTimeline(action);
}
