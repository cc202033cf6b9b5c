#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Animation;
class LabelBMFont;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

/// The play screen's effect layer above the tower (z-order 102 on the screen): the animals'
/// cut-ins, the cake event's pictures, the item icons, the combo counter and the two rising
/// sparkles. Every picture is made once, when the layer is made, and starts transparent; an
/// effect only shows, moves and hides its own sprites with engine actions.
///
/// The cake event runs in three phases: `runCakeEffect()` (the bands and the cake pop in), then
/// the events "cake_cutint1" (the cake rises) and "cake_cutint2" (the cake buff starts: the play
/// screen's `CakeBlockThrowEvent()`), each fired by the previous phase's last action.
///
/// Units: positions in design points; durations in seconds.
class PlayEffects : public engine::Layer {
public:
    /// The effect types of `runEffect` and `closeEffect`. An item of code c shows as type c + 2.
    enum EffectType : int {
        EFFECT_ADD = 0,           ///< the "add_effect" sparkle rising over the screen
        EFFECT_BUZZ = 1,          ///< the "buzz" sparkle rising over the screen
        EFFECT_ICON_ASHIELD = 2,  ///< the attack-shield icon
        EFFECT_ICON_DOUBLEFF = 3,
        EFFECT_ICON_PHYFREE = 4,
        EFFECT_ICON_HAPPYBOOST = 5,  ///< kind 0 both sides, 1 the left one, 2 the right one
        EFFECT_ICON_ECOMBO = 6,
        EFFECT_ICON_TIME30 = 7,
        EFFECT_ICON_DOUBLEUP = 8,  ///< the long form: shows for the double-up item's minute
        EFFECT_ICON_ARRPLUS = 9,
        EFFECT_COMBO = 10,  ///< the combo counter, with its text ("3C")
    };

    /// The layer's z-order on the play screen.
    static constexpr int kZOrder = 102;
    /// The names of the cake event's two later phases.
    static constexpr const char* kCakeEvent1 = "cake_cutint1";
    static constexpr const char* kCakeEvent2 = "cake_cutint2";
    /// Seconds of the cake event's first and second phase (up to their events).
    static constexpr float kCakePhase1Seconds = 1.42f;
    static constexpr float kCakePhase2Seconds = 2.911f;

    /// A new effect layer with all its pictures, transparent (autoreleased).
    static PlayEffects* create();
    bool init() override;
    /// Stops the cake sound if it still plays.
    void onExit() override;

    /// Runs effect `type` (`EffectType`); `kind` picks the happy-boost side, `text` is the combo
    /// counter's text. Any other type does nothing.
    void runEffect(int type, int kind, std::string text);
    /// `runEffect(type, kind, "")`.
    void runEffect(int type, int kind);
    /// `runEffect(type, 0, "")`.
    void runEffect(int type);
    /// 8 hides and stops the double-up icon; 10 fades the combo counter out (0.15 s) and hides
    /// it. Other types do nothing.
    void closeEffect(int type);

    /// Flashes the cut-in of the animal on `side` (0 left, 1 right) in `color` (0 blue, 1 green,
    /// 2 red, 3 yellow): the angry picture when `angry`, else the happy one. Takes 0.45 s, the
    /// delay before the animal is replaced.
    void runCutinEffect(int side, int color, bool angry);

    /// The cake event's first phase: the loop of its cut-in sound starts, the dim picture, the
    /// four colour bands, the light and the cake pop in; then "cake_cutint1" fires.
    void runCakeEffect();
    /// Hides every cake picture and stops its actions (the end of the cake buff, or a new game).
    void closeCakeEvent();
    /// The cake event's events: "cake_cutint1" runs the second phase, "cake_cutint2" the third.
    /// Other names are logged and ignored.
    void onCakeEvent(const std::string& name);

    // ---- what the screen and its tests look at ---------------------------------------------

    /// The icon sprite of effect `type` (2 to 9; for 5 `kind` 1 is the left, 2 the right
    /// happy-boost icon), or null.
    engine::Sprite* GetIconSprite(int type, int kind = 1) const;
    /// The cut-in sprite of `color` (0 to 3), angry or happy, or null.
    engine::Sprite* GetCutinSprite(int color, bool angry) const;
    /// The cake picture made from sprite frame `frameName` (the `index`th of that frame: the
    /// stars and cupcakes come more than once), or null.
    engine::Sprite* GetCakeSprite(const std::string& frameName, int index = 0) const;
    /// Every cake picture, in the order they were made.
    const std::vector<engine::Sprite*>& GetCakeSprites() const { return cakeSprites_; }
    /// The sparkle sprite of effect 0 or 1, or null.
    engine::Sprite* GetSparkleSprite(int type) const;
    engine::LabelBMFont* GetComboLabel() const { return comboLabel_; }
    /// The id of the looping cake cut-in sound while it plays, else 0.
    unsigned GetCakeSoundId() const { return cakeSoundId_; }
    /// The last cake phase begun: 0 none, 1 to 3 (3 also after the event, until `closeCakeEvent`).
    int GetCakePhase() const { return cakePhase_; }

protected:
    PlayEffects() = default;

private:
    engine::Sprite* AddSprite(engine::SpriteBatchNode* batch, const char* frame,
                              engine::Vec2 position, engine::Vec2 anchor, float scale);
    void AddCakeSprites();
    void ResetCakeSprite(size_t index);
    void AddCutinSprites();
    void AddSmallEffects();
    void RunSparkle(int type);
    void RunIconPop(engine::Sprite* icon);
    void RunDoubleUpIcon();
    void RunComboCounter(const std::string& text);
    void RunCakePhase2();
    void RunCakePhase3();
    void StopCakeSound();

    // Batch nodes (children of the layer): the cake pictures, the cut-ins, the small effects.
    engine::SpriteBatchNode* cakeBatch_ = nullptr;
    engine::SpriteBatchNode* cutinBatch_ = nullptr;
    engine::SpriteBatchNode* effectBatch_ = nullptr;
    engine::Size winSize_;  // points
    unsigned cakeSoundId_ = 0;
    int cakePhase_ = 0;

    // Sprites (children of the batch nodes; the layer lives as long as they do).
    std::vector<engine::Sprite*> cakeSprites_;
    std::vector<std::string> cakeSpriteFrames_;  // the frame of each cake sprite, same order
    engine::Sprite* cutins_[4][2] = {};          // [colour][angry]
    engine::Sprite* sparkles_[2] = {};           // add_effect, buzz
    engine::Sprite* icons_[8] = {};              // types 2 to 9; the left happy-boost icon
    engine::Sprite* happyBoostRight_ = nullptr;
    engine::LabelBMFont* comboLabel_ = nullptr;
    // The sparkles' frame animations (retained: each run makes a new Animate from them).
    engine::RefPtr<engine::Animation> sparkleAnimations_[2];
};
