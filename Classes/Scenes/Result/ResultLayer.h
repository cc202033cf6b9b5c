#pragma once

#include <string>

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Sprite;
}  // namespace engine

class GameState;

/// The result pop-up after a game: the score breakdown, the coins won, the experience gained, the
/// number of quests completed in the game and one tip. The play screen creates it, slides it in
/// and out and pauses every running action under it (`PlayLayer::PushResult` / `PopResult`).
///
/// Its buttons lead on: through the level-up pop-up (when the game raised the player's level) and
/// the new-record pop-up (when it set a new best score), both added as children of this pop-up,
/// to the main menu ("onMenuItemMainMenuClicked") or into the next game on the same play screen
/// ("onMenuItemRestartClicked").
///
/// Layout "ccb/Scenes/Result.ccbi" (loader "ResultLayer") with the members "coinLabel",
/// "totalScoreLabel", "expLabel" (bitmap fonts), "highScoreLabel", "gameScoreLabel",
/// "itemBonusLabel", "levelBonusLabel", "questCount", "lblTips" (system-font labels) and
/// "questCntBg" (a sprite); the labels are filled when the pop-up enters the stage.
class ResultLayer : public GameLayer,
                    public LayoutScreen<ResultLayer>,
                    public engine::LayoutSelectorResolver,
                    public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "ResultLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Result.ccbi";
    /// How many tips there are (`GetTip`).
    static constexpr int kTipCount = 3;

    /// A new pop-up (autoreleased); the layout is read when it enters the stage.
    using LayoutScreen<ResultLayer>::create;
    ~ResultLayer() override;

    /// Tip `index` (0 to 2) in the order they are drawn from; an empty text for any other index.
    static const char* GetTip(int index);

    /// Only stores the flag: while false the buttons do nothing.
    void SetMenuEnabled(bool enabled) override { menuEnabled_ = enabled; }
    bool IsMenuEnabled() const { return menuEnabled_; }

    /// Where the pop-up leads once the level-up and new-record pop-ups are through: the main menu
    /// (`MainMenuState`, the default) or the next game (`RestartState`), as the player chose.
    GameState* GetLeaveState() const { return leaveState_; }

    engine::LabelBMFont* GetCoinLabel() const { return coinLabel_.get(); }
    engine::LabelBMFont* GetTotalScoreLabel() const { return totalScoreLabel_.get(); }
    engine::LabelTTF* GetHighScoreLabel() const { return highScoreLabel_.get(); }
    engine::LabelTTF* GetGameScoreLabel() const { return gameScoreLabel_.get(); }
    engine::LabelTTF* GetItemBonusLabel() const { return itemBonusLabel_.get(); }
    engine::LabelTTF* GetLevelBonusLabel() const { return levelBonusLabel_.get(); }
    engine::LabelBMFont* GetExpLabel() const { return expLabel_.get(); }
    engine::LabelTTF* GetQuestCount() const { return questCount_.get(); }
    engine::Sprite* GetQuestCntBg() const { return questCntBg_.get(); }
    engine::LabelTTF* GetTipsLabel() const { return lblTips_.get(); }

    /// `format` with its first "%d" replaced by `count` and "%%" by "%"; every other character,
    /// '%' included, is kept as it stands. The quest count's layout text is such a format: it is
    /// data, so it is never handed to printf.
    static std::string FormatCount(const std::string& format, int count);

    void onEnter() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    ResultLayer();  // out of line: the members' classes are only declared here

private:
    friend class LayoutScreen<ResultLayer>;

    void onMenuItemMainMenuClicked(engine::Ref* sender);
    void onMenuItemRestartClicked(engine::Ref* sender);
    /// The level-up pop-up, else the new-record pop-up, else straight on to `state`.
    void Leave(GameState* state);
    /// Fills every bound label from the play screen and the player record.
    void FillLabels();

    bool menuEnabled_ = true;
    GameState* leaveState_ = nullptr;  // a state singleton; set by the constructor

    engine::RefPtr<engine::LabelBMFont> coinLabel_;
    engine::RefPtr<engine::LabelBMFont> totalScoreLabel_;
    engine::RefPtr<engine::LabelTTF> highScoreLabel_;
    engine::RefPtr<engine::LabelTTF> gameScoreLabel_;
    engine::RefPtr<engine::LabelTTF> itemBonusLabel_;
    engine::RefPtr<engine::LabelTTF> levelBonusLabel_;
    engine::RefPtr<engine::LabelBMFont> expLabel_;
    engine::RefPtr<engine::LabelTTF> questCount_;
    engine::RefPtr<engine::Sprite> questCntBg_;
    engine::RefPtr<engine::LabelTTF> lblTips_;
};

/// Makes result pop-ups for the layout reader (registered as "ResultLayer").
using ResultLayerLoader = LayoutScreenLoader<ResultLayer>;
