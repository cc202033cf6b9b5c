#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Action;
class LabelTTF;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

/// The play screen's effect layer behind the tower (z-order 5 on the screen): the buff glows
/// (the cake glow, the game glow, the stand glow) and the reward and quest notices. Its pictures
/// are made once, hidden; an effect shows and animates them with engine actions.
///
/// Units: positions in design points; durations in seconds.
class PlayEffectsBack : public engine::Layer {
public:
    /// The effect types of `runEffect` and `closeEffect`.
    enum EffectType : int {
        EFFECT_CAKE_GLOW = 0,   ///< shown and animated for ever (the cake buff)
        EFFECT_GAME_GLOW = 1,   ///< shown and animated for ever (a buff of level 1 to 3)
        EFFECT_STAND_GLOW = 2,  ///< animated once, then hidden (after a merge)
        EFFECT_REWARD = 3,      ///< the coin reward notice, with the amount as text
        EFFECT_QUEST = 4,       ///< the quest notice, with the quest's title as text
    };

    /// The layer's z-order on the play screen.
    static constexpr int kZOrder = 5;
    /// Seconds a notice stays on screen, fading out at its end.
    static constexpr float kNoticeSeconds = 2.0f;

    /// A new layer with its glows and notices, hidden (autoreleased).
    static PlayEffectsBack* create();
    bool init() override;

    /// Runs effect `type` (`EffectType`); `text` fills the notice's label. Other types do
    /// nothing; `kind` is not used.
    void runEffect(int type, int kind, std::string text);
    /// `runEffect(type, kind, "")`.
    void runEffect(int type, int kind);
    /// `runEffect(type, 0, "")`.
    void runEffect(int type);
    /// 0 hides and stops the cake glow; 1 hides and stops the game glow. Other types do nothing.
    void closeEffect(int type);

    // ---- what the screen and its tests look at ---------------------------------------------

    engine::Sprite* GetCakeGlow() const { return cakeGlow_; }
    engine::Sprite* GetGameGlow() const { return gameGlow_; }
    engine::Sprite* GetStandGlow() const { return standGlow_; }
    engine::Sprite* GetRewardPicture() const { return rewardPicture_; }
    engine::LabelTTF* GetRewardLabel() const { return rewardLabel_; }
    engine::Sprite* GetQuestPicture() const { return questPicture_; }
    engine::LabelTTF* GetQuestLabel() const { return questLabel_; }

protected:
    PlayEffectsBack() = default;

private:
    engine::Sprite* AddGlow(engine::SpriteBatchNode* batch, const char* name, float scale);
    void RunGlow(engine::Sprite* glow, const char* name, bool forever);
    void CloseGlow(engine::Sprite* glow);
    void RunNotice(engine::Sprite* picture, engine::LabelTTF* label, const std::string& text);

    // Children of the layer or of its batch nodes.
    engine::Sprite* cakeGlow_ = nullptr;
    engine::Sprite* gameGlow_ = nullptr;
    engine::Sprite* standGlow_ = nullptr;
    engine::Sprite* rewardPicture_ = nullptr;
    engine::LabelTTF* rewardLabel_ = nullptr;
    engine::Sprite* questPicture_ = nullptr;
    engine::LabelTTF* questLabel_ = nullptr;
};
