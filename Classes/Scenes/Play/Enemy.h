#pragma once

#include <memory>
#include <string>

#include "Framework/BaseGameEntity.h"
#include "Framework/StateMachine.h"
#include "Scenes/Play/BlockTypes.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/scene/Node.h"

class LayoutAnimationObject;

/// An animal on its own, for the gallery: a layout animation ("ccb/Animations/Enemy/<kind>_new
/// .ccbi", whose timelines are the actions "idle", "attack", "angry", "eat", "happy" and
/// "damage") driven by a state machine of the six animal states. Each state's entry plays its
/// timeline; in display mode the end of a timeline enters the state again, so the animal keeps
/// repeating the action the player picked (idle, attack, angry, happy or damage).
///
/// The ID says which way it faces: 2 as drawn (facing left), any other mirrored.
class Enemy : public engine::Node, public BaseGameEntity, public engine::LayoutAnimationDelegate {
public:
    /// The layout file of a kind name ("fox" gives "ccb/Animations/Enemy/fox_new.ccbi").
    static constexpr const char* kLayoutFormat = "ccb/Animations/Enemy/%s_new.ccbi";
    /// The z-order of the layout animation in the enemy.
    static constexpr int kAnimationZOrder = 2;
    /// The ID of an animal shown as drawn (unmirrored).
    static constexpr int kUnmirroredId = 2;
    /// The satiety an animal starts with (percent).
    static constexpr int kStartSatiety = 40;

    /// The animal `id` of kind `kindName` (the gallery's name: "bird", "frog", "foxmonkey",
    /// "fox"); in `display` mode it starts idling at once. Its machine starts in `Enemy_Idle`
    /// without entering it. A kind without a layout logs and shows nothing.
    Enemy(int id, std::string kindName, bool display);
    /// Detaches itself from the layout animation and deletes its machine.
    ~Enemy() override;

    /// In display mode, the end of an action's timeline enters that action's state again.
    void completedAnimationSequenceNamed(const char* name) override;
    /// One step of the state machine.
    void Update() override;
    /// Never called; answers false.
    bool HandleMessage(int message) override;
    /// The state machine (owned).
    virtual StateMachine<Enemy>* GetFSM() { return stateMachine_.get(); }

    /// Plays the timeline of `action` ("idle", "attack"...) unless the animal is hidden; its
    /// sound plays only in a live game past its ready phase.
    void RunAction(std::string action);
    /// Stops listening to the layout animation (the gallery calls it before removing the animal).
    void Remove();

    /// Steps the state machine while the animal is visible.
    void update(float dt) override;

    BlockColor GetEnemyColor() const { return color_; }
    void SetEnemyColor(BlockColor color) { color_ = color; }
    const std::string& GetKindName() const { return kindName_; }
    int GetHealthPoint() const { return healthPoint_; }
    bool IsDisplay() const { return display_; }
    /// The idle-loop counter: 0; the gallery's idle repeats without counting.
    int GetIdleCount() const { return idleCount_; }
    /// The layout animation (a child), or null when its layout could not be read.
    LayoutAnimationObject* GetAnimationObject() const { return animationObject_; }

private:
    LayoutAnimationObject* animationObject_ = nullptr;  // a child
    std::string kindName_;
    int healthPoint_ = kStartSatiety;
    int idleCount_ = 0;
    bool display_ = false;
    BlockColor color_ = COLOR_NONE;
    std::unique_ptr<StateMachine<Enemy>> stateMachine_;
};
