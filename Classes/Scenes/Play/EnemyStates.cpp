/*
 * Defines the six gallery states through one macro, so they differ only in the word that `Enter`
 * passes to `RunAction`. `Instance` creates a state on first use, and after `ReleaseInstance` it
 * builds a new one, so no pointer may be kept across a release.
 */
#include "Scenes/Play/EnemyStates.h"

#include "Scenes/Play/Enemy.h"

// One definition per state: the singleton and the action its entry plays.
#define TOVARO_ENEMY_STATE(StateClass, action)                \
    StateClass* StateClass::instance_ = nullptr;              \
    StateClass* StateClass::Instance() {                      \
        if (instance_ == nullptr) instance_ = new StateClass; \
        return instance_;                                     \
    }                                                         \
    void StateClass::ReleaseInstance() {                      \
        delete instance_;                                     \
        instance_ = nullptr;                                  \
    }                                                         \
    void StateClass::Enter(Enemy* enemy) {                    \
        if (enemy != nullptr) enemy->RunAction(action);       \
    }

// Each word must match a `word` in `kEnemyActions`, which names the gallery timelines.
TOVARO_ENEMY_STATE(Enemy_Idle, "idle")
TOVARO_ENEMY_STATE(Enemy_Eat, "eat")
TOVARO_ENEMY_STATE(Enemy_Happy, "happy")
TOVARO_ENEMY_STATE(Enemy_Angry, "angry")
TOVARO_ENEMY_STATE(Enemy_Attack, "attack")
TOVARO_ENEMY_STATE(Enemy_Damage, "damage")

#undef TOVARO_ENEMY_STATE
