#pragma once

#include <string>

#include "Scenes/Play/BlockTypes.h"
#include "Scenes/Play/EnemyTypes.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class AnimationCache;
class Node;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

/// The two animals of a game: the four kinds' sprites (one batch node per kind), which two are in
/// use on which side, each side's satiety, and their actions. Left alone an animal idles four
/// loops, attacks (pushing the tower), idles again and so on; thrown blocks make it eat or get
/// angry, bombs hurt it. Feeding that takes satiety out of 1 to 99 asks the play screen to
/// replace the animal, which comes back here as `enemyChanged(side)`.
///
/// The play screen owns one as its child for one game. Without a live play screen (tests, a
/// layer on its own) the animals still animate and sound; the calls into the screen are skipped.
class EnemyAnimationCache : public engine::Layer {
public:
    /// The z-order of the four batch nodes in the layer.
    static constexpr int kBatchZOrder = 1000;
    /// Children each batch node reserves.
    static constexpr int kBatchCapacity = 29;
    /// Scale of the animal sprites.
    static constexpr float kSpriteScale = 1.315f;
    /// Height of both anchors (design points); the left one is at x 0, the right one at the
    /// window's width.
    static constexpr float kAnchorY = 375.0f;
    /// The push (m/s at the bottom of the tower) of the left animal; the right one pushes the
    /// other way.
    static constexpr float kPushForce = 0.4f;
    /// Added to the push of a starving animal (satiety 0 or below), whichever its side.
    static constexpr float kStarvingPushBonus = 0.5f;
    /// Added to every positive satiety change while the happy boost is on.
    static constexpr int kHappyBoost = 20;

    /// One side: the kind's sprite in use (a child of its batch node), the kind index (= the
    /// colour it eats) and the satiety (percent, not clamped).
    struct EnemyInfo {
        engine::Sprite* sprite = nullptr;
        int color = COLOR_NONE;
        int healthPoint = kEnemyStartSatiety;
    };

    /// A new layer with two animals chosen (autoreleased), or null when it cannot be set up.
    static EnemyAnimationCache* create();
    /// Builds the batch nodes and sprites, the anchors and every animation (registered in the
    /// engine's shared animation cache under its name), then makes the first choice.
    bool init() override;

    /// The kind (= colour) of a side's animal.
    BlockColor GetEnemyColor(enemyDirection side) const;
    void SetEnemyColor(enemyDirection side, BlockColor color);
    /// A side's satiety.
    int GetHealthPoint(enemyDirection side) const;
    void SetHealthPoint(enemyDirection side, int satiety);
    /// Feeding: `delta` (plus the happy boost when it is 1 or more and the boost is on) goes onto
    /// the side's satiety; leaving 1 to 99 asks the play screen for the cut-in and replacement.
    void AddHealthPoint(enemyDirection side, int delta);
    /// Where a side's animal stands (its anchor, design points in this layer).
    engine::Vec2 GetEnemyPosition(enemyDirection side) const;
    /// The sprite of a side's animal (a child of its batch node).
    engine::Sprite* GetEnemySprite(enemyDirection side) const;
    /// The sprite of a kind (0 to 3), in use or not.
    engine::Sprite* GetKindSprite(int kind) const;

    /// Plays `action` on a side: mirrors the left animal, plays the sound, pushes the tower for
    /// anger and attacks (unless shielded), then runs the animation its number of times and
    /// chains the next action (the idle cycle).
    void runChangeAnimation(enemyDirection side, enemyActionType action);
    /// The push of a side's animal on the blocks of its colour.
    void AttackBlockTower(enemyDirection side);
    /// The push force (m/s at the bottom of the tower) of a side with its satiety.
    static float PushForce(enemyDirection side, int satiety);

    /// The first choice: two different random kinds, satiety 40 each, both idling.
    void enemyChanged();
    /// Replaces a side's animal with a random kind that is on neither side, satiety 40, idling.
    void enemyChanged(enemyDirection side);
    /// A side's animal will be replaced in a moment (`enemyChanged(side)`): the pictures of the
    /// kinds that may come start decoding on a worker thread, so that the newcomer's first frame
    /// is drawn complete without waiting for it. Once no replacement is awaited, the renderer
    /// keeps the two animals on screen only.
    void ExpectChange();

    /// The end of an action on `node` (a side's sprite, tagged with its side): anything but idle
    /// is followed by idle, idle by an attack. The end of a sprite that has left its side is
    /// ignored.
    void OnAnimationFinished(engine::Node* node, const std::string& animationName);

    /// The duration (seconds) of one run of `action` for `kind`: frames x delay x repeats.
    static float ActionDuration(int kind, enemyActionType action);

protected:
    EnemyAnimationCache() = default;

private:
    void ShowSide(enemyDirection side, int kind);
    void UpdateVisibility();
    // Hands the pictures of the two kinds in use to the renderer (and the others back, with
    // `releaseOthers`); nothing without a renderer.
    void ShowPictures(bool releaseOthers);

    engine::SpriteBatchNode* batchNodes_[kEnemyKindCount] = {};  // children of this layer
    engine::Sprite* sprites_[kEnemyKindCount] = {};              // one per kind
    engine::Vec2 leftPosition_;
    engine::Vec2 rightPosition_;
    int leftKind_ = 0;
    int rightKind_ = 1;
    EnemyInfo enemies_[2];
    engine::AnimationCache* animationCache_ = nullptr;  // the engine's shared cache
    float frameDelay_ = kEnemyFrameDelay;               // seconds
    int expectedChanges_ = 0;                           // replacements announced, not made yet
};
