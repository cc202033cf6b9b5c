#pragma once

#include "Scenes/Play/Block.h"

namespace engine {
class LabelBMFont;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

/// A bomb with a ten-second fuse. Its count label shows the whole seconds left; when they run
/// out it explodes: both animals show their damage, the body is flung by its place in the tower,
/// and the play screen removes it 0.4 s later (unless a merge has taken it over meanwhile).
///
/// The fuse counts only the time it runs: the tower stops and resumes every bomb together, a bomb
/// that becomes part of a merge is stopped, and time away from the game is kept out. Time is the
/// game's tick count (milliseconds), kept as whole ticks and compared by difference, so the 32-bit
/// wrap of the tick count and a clock set back never fire a bomb early.
class BombBlock : public Block {
public:
    /// Seconds of running fuse before the bomb explodes.
    static constexpr int kFuseSeconds = 10;
    /// Interval of the fuse check (seconds).
    static constexpr float kFuseCheckInterval = 0.5f;

    /// A new bomb (autoreleased).
    static BombBlock* create();
    BombBlock();
    /// Removes the fire batch node first.
    ~BombBlock() override;

    /// The white box.
    void AddMaskSprite() override;

    /// Stops the fuse check and holds the moment; nothing for a stopped or exploded bomb.
    void StopBombTimer();
    /// Counts the stopped time out of the fuse and checks it again every 0.5 s; nothing for a
    /// running or exploded bomb.
    void ResumeBombTimer();
    /// `ms` of time away from the game (the application in the background, the exit box) do not
    /// burn a running fuse. A stopped fuse keeps its whole stop out when it resumes, and an
    /// exploded bomb has no fuse left: nothing changes for either.
    void ExcludeMs(unsigned ms);
    /// The fuse check: shows the seconds left, or explodes.
    void UpdateTime(float dt);
    /// The end of the explosion (an action callback with the bomb as `node`): the play screen
    /// removes the bomb unless it is upgrading.
    void SetBomb(engine::Node* node);

    /// True while the fuse runs.
    bool IsFuseRunning() const { return fuse_ == Fuse::Running; }
    /// True once the bomb has exploded.
    bool IsExploded() const { return fuse_ == Fuse::Exploded; }
    /// The count label (a child), or null once exploded.
    engine::LabelBMFont* GetCountLabel() const { return countLabel_; }
    /// The fire sprite (in the fire batch node), or null once exploded.
    engine::Sprite* GetFireSprite() const { return fireSprite_; }
    engine::SpriteBatchNode* GetFireBatchNode() const { return fireBatchNode_; }
    /// Milliseconds of stopped fuse so far.
    unsigned GetPausedTime() const { return pausedMs_; }
    /// The velocity (m/s) an explosion gives a bomb at `towerIndex` (0 = bottom).
    static b2Vec2 ExplosionVelocity(int towerIndex);

private:
    enum class Fuse { Running, Stopped, Exploded };

    void Explode();

    engine::LabelBMFont* countLabel_ = nullptr;         // a child of the bomb until it explodes
    engine::Sprite* fireSprite_ = nullptr;              // in the fire batch node until it explodes
    engine::SpriteBatchNode* fireBatchNode_ = nullptr;  // a child of the picture
    unsigned startTick_ = 0;                            // ms, the game's tick count at creation
    unsigned pausedMs_ = 0;                             // ms of stopped fuse
    unsigned stopTick_ = 0;                             // ms, the tick of the last stop
    Fuse fuse_ = Fuse::Running;
};
