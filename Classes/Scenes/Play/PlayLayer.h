#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Data/ItemCode.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/Touch.h"
#include "Scenes/Play/BlockTypes.h"
#include "Scenes/Play/EnemyTypes.h"
#include "Scenes/Play/GameClock.h"
#include "Scenes/Play/ItemFlags.h"
#include "Scenes/Play/PendingLists.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace Json {
class Value;
}

class b2Body;
class b2MouseJoint;
class b2World;

namespace engine {
class Action;
class LabelBMFont;
class LabelTTF;
class LayerColor;
class MenuItem;
class Scene;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class Block;
class BlockContactListener;
class BlockGenerator;
class BlockTower;
class EnemyAnimationCache;
class GameObjectFactory;
class GameState;
class Gauge;
class LayoutAnimationObject;
class MergePlanner;
class MsgBox;
class PauseLayer;
class PlayEffects;
class PlayEffectsBack;
class ResultLayer;

/// The play screen and the controller of one game at a time: it owns the physics world, the
/// tower, the generator and the animals, binds the head-up display from its layouts, runs the
/// per-frame play update (physics step, picture sync, throw test, pending lists, timer), the
/// ready / go signals, the game's end and the final score.
///
/// Blocks and bodies are only ever created or destroyed outside the physics step: the contact
/// messages that arrive inside `b2World::Step` only append to the pending lists, which the next
/// play update works through. Removing a block also takes it out of every pending list and
/// pending merge, so no entry outlives its block.
///
/// The rules that hold no node live in plain classes the screen owns and tests use without a
/// scene: the game clock (`GameClock`), the pending lists and the merge search (`PendingLists`,
/// `MergePlanner`) and the item flags (`ItemFlags`). The screen's methods of those parts are thin
/// entry points into them. Each banner below names the file that holds its part.
///
/// Units: positions in design points (704 x 1056), physics in metres at `kPointsPerMetre`, time
/// in milliseconds (the game clock, `GameClock`: ticks of `Utility::GetTickCount()`; the labels
/// show hundredths), scores as 64-bit signed integers. The physics advances a fixed
/// `kPhysicsStep` (0.03 s) per play update, whatever the frame time.
class PlayLayer : public GameLayer,
                  public engine::LayoutSelectorResolver,
                  public engine::LayoutMemberAssigner,
                  public engine::LayoutAnimationDelegate,
                  public Touch {
public:
    // ---- records of the pending lists (PendingLists.h) ----------------------------------------

    /// One planned merge, waiting for the tower alignment.
    using BlockUpgradeInfo = ::BlockUpgradeInfo;
    /// A request to create one block where a merged block stood.
    using AddUpgradeBlockInfo = ::AddUpgradeBlockInfo;
    /// A queued block request of the generator.
    using BlockAddInfo = ::BlockAddInfo;

    /// Where a new block goes: the block (not owned), its tower index, its placement point
    /// (design points) and its z-order (-1: none yet).
    struct BlockPlaceInfo {
        Block* block = nullptr;
        int towerIndex = 0;
        engine::Vec2 position;
        int zOrder = -1;
    };

    /// The play states (`GetPlayState()`).
    enum PlayStateValue : int {
        PLAY_STATE_CONSTRUCTED = 0,  ///< built, no game yet
        PLAY_STATE_READY = 1,        ///< the tower fills, "ready" shows, touches are off
        PLAY_STATE_GO = 2,           ///< "go" shows for 0.5 s
        PLAY_STATE_PLAYING = 3,      ///< throws, merges, the timer and the animals are live
        PLAY_STATE_ENDED = 4,        ///< the end picture fades out
        PLAY_STATE_RESULT = 5,       ///< the final score is computed
        PLAY_STATE_REMOVED = 6,      ///< the game has been torn down
    };

    /// Contact messages of the listener (`OnMessage`).
    enum PlayMessage : int {
        MSG_TOWER_COMPLETE = 0,  ///< no argument
        MSG_BLOCK_ON_FLOOR = 2,  ///< no argument
        MSG_BLOCK_AT_WALL = 3,   ///< argument: the block
    };

    /// Design points per physics metre.
    static constexpr float kPointsPerMetre = 32.0f;
    /// The fixed physics step (seconds of physics per play update, whatever the frame time) and
    /// its iterations.
    static constexpr float kPhysicsStep = 0.03f;
    static constexpr int kVelocityIterations = 80;
    static constexpr int kPositionIterations = 90;
    /// The tower's full size (blocks) and the room every pending list reserves.
    static constexpr int kTowerSize = 14;

    // ---- creation and binding (PlayLayer.cpp) ------------------------------------------------

    /// A new scene holding a new play screen (autoreleased).
    static engine::Scene* scene();
    /// A new play screen (autoreleased).
    static PlayLayer* create();
    ~PlayLayer() override;  // PlayLayerPause.cpp
    bool init() override;

    void onEnter() override;
    void onExit() override;  // PlayLayerPause.cpp

    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    engine::ControlCallback onResolveControlSelector(engine::Ref* target,
                                                     const char* selectorName) override;
    /// Nothing: the screen's own timelines need no answer.
    void completedAnimationSequenceNamed(const char* name) override;
    /// Loads "ccb/Scenes/Play.ccbi" (z-order 0) and "ccb/Scenes/HUD.ccbi" (z-order 30).
    void AddLayout();

    // ---- game flow, timer and score (PlayLayer.cpp) -------------------------------------------

    void StartPlay();
    void PushGameReady();
    void PopGameReady();
    void PushGameGo();
    void GameGo();
    void PopGameGo();
    /// The per-frame play update (`dt` seconds).
    void UpdatePlay(float dt);
    /// The game timer, once per play update while playing: it samples the game clock (`dt` is
    /// not used: the clock follows the tick count).
    void OnTimer(float dt);
    /// Shows the time left (`msLeft`, ms) or, once it has run out, offers more time for gems or
    /// ends the game.
    void CheckTime(long long msLeft);
    /// Marks the count-down not showing, so that the next second is drawn.
    void runTimeCounter();
    void EndPlay();
    void EndPlayPost();
    void ComputeResultScore();
    void ReportHighScore();
    /// Pauses the timer for the cake event.
    void PausePlay();
    /// Part of the time-out sequence; the tower stays as it is.
    void CollapseTower() {}
    /// The gem offer's answer (tag 5); other boxes go to the base class.
    void OnMsgBoxCallback(MsgBox* box, int button) override;
    /// The statistics entry point: forwards event `what` with this game's figures.
    void SetInformation(int what);

    int GetPlayState() const { return playState_; }
    long long GetGameScore() const { return gameScore_; }
    long long GetGameHighScore() const { return gameHighScore_; }
    long long GetTotalScore() const { return totalScore_; }
    /// Coins won in this game.
    long long GetCoin() const { return coinCount_; }
    bool IsBestScore() const { return isBestScore_; }
    int GetScoreMultiplier() const { return scoreMultiplier_; }
    int GetComboCount() const { return comboCount_; }
    bool IsTimeOver() const { return isTimeOver_; }
    bool IsGemOfferUsed() const { return gemOfferUsed_; }
    engine::LabelTTF* GetHighScoreLabel() const { return highScoreLabel_.get(); }
    engine::Sprite* GetCountDownNumber() const { return countNumber_; }

    // ---- the game clock (GameClock.h) ---------------------------------------------------------

    /// The game clock: time limit, time played, combo window, buff, excluded time.
    GameClock& GetGameClock() { return clock_; }
    const GameClock& GetGameClock() const { return clock_; }
    /// The game clock's pause tick (`GameClock::GetPauseTick`): when the pause or the result
    /// pop-up paused the screen, or the application went to the background.
    unsigned GetPauseTickCount() const { return clock_.GetPauseTick(); }
    void SetPauseTickCount(unsigned tick) { clock_.SetPauseTick(tick); }
    /// Moves the timer's start on by `ms` (time that must not count as game time).
    void AddStartTickCount(unsigned ms) { clock_.ExcludeMs(ms); }
    /// The application goes to the background (and notes the pause tick). Until it comes back,
    /// nothing of the game counts time, as under the pause pop-up.
    void GoToBackground();
    /// The application is back: the time away is kept out of every clock of the game once (the
    /// time left, a running buff, the combo window, the bombs' fuses, the cake event's and the
    /// gem offer's holds). Under the pause pop-up the pause keeps it out itself.
    void ComeToForeground();
    /// The back key's exit box: the time it is open is not play time either.
    void keyBackClicked() override;

    // ---- physics and the tower (PlayLayerPhysics.cpp) -----------------------------------------

    /// Creates the world, links the listener and builds the floor and the two walls.
    void InitPhysics();
    /// Copies every dynamic body's position (x 32) and angle to its block.
    void RenderFullStep();
    /// One fixed physics step (`kPhysicsStep`), the forces cleared, then the picture sync.
    void StepPhysics();
    /// Starts the tower alignment (an action callback; `node` is not used).
    void RebuildBlocks(engine::Node* node);
    /// One step of the alignment: one block per frame.
    void BlockAlign(float dt);
    /// Creates the body of `block` at `point` (design points) by the block-body recipe.
    b2Body* CreateBlockBody(Block* block, engine::Vec2 point, bool firstFill);
    BlockTower* GetBlockTower() const { return blockTower_.get(); }
    BlockGenerator* GetBlockGenerator() const { return blockGenerator_.get(); }
    b2World* GetWorld() const { return world_.get(); }
    /// True while the alignment runs.
    bool IsAligning() const { return isAligning_; }

    // ---- touch, throwing and feeding (PlayLayerTouch.cpp) -------------------------------------

    void ccTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void ccTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;
    /// The contact listener's and the tower's callback (`PlayMessage`). Runs inside the physics
    /// step: it only animates and appends to the pending lists.
    void OnMessage(int message, void* argument);
    /// The animal's reaction to a thrown block.
    void SendBlockToEnemy(Block* block);
    /// Score and satiety of a thrown block.
    void UpdateEnemyHealthPointByThrow(Block* block);
    /// Removes `block` from play (outside the physics step only); `silent` skips the feeding.
    void DestroyBlock(Block* block, bool silent);
    /// `DestroyBlock(block, false)`, then `GenerateBlocks()`.
    void RemoveCurrentBlock(Block* block);
    /// Shows the sprite frame `frameName` at `point` (design points), fading out over 1 s.
    void BlockJudgment(engine::Vec2 point, const char* frameName);
    /// Shows `text` in the bitmap font `fontName` at `point`, fading out over 1 s.
    void BlockJudgmentScore(engine::Vec2 point, const char* fontName, const char* text);
    /// The animals' push: forwarded to the tower once 20 s of play have passed.
    void ApplyForceToColorBlocks(BlockColor color, float force);
    /// The combo award for combo number `combo` (`point` is not used).
    void ShowComboEffect(int combo, engine::Vec2 point);
    Block* GetDraggedBlock() const { return draggedBlock_; }
    b2MouseJoint* GetMouseJoint() const { return mouseJoint_; }

    // ---- merges (PlayLayerMerges.cpp; the search in MergePlanner.h) ---------------------------

    /// The merge search, once per play update while playing.
    void UpdateAI();
    /// Plans at most one merge of the kind `type` and starts its blink.
    void UpdateUpgradeAI(BlockType type);
    /// The run finder: fills `blocks` and returns true when a run was found.
    bool UpdateBlock(bool unused, BlockType type, std::shared_ptr<std::vector<Block*>> blocks);
    /// The blink before a merge (an action callback).
    void BlinkBlocks(engine::Node* node, BlockUpgradeInfo* info);
    /// The cancel check and the merge (an action callback).
    void UpgradeBlocks(engine::Node* node, BlockUpgradeInfo* info);
    /// A filled insertion request.
    AddUpgradeBlockInfo SetAddBlockInfo(BlockType type, int code, int towerIndex,
                                        engine::Vec2 position, int zOrder);
    /// The pending work on blocks: merges, removals, destructions, insertions, block requests.
    PendingLists& GetPendingLists() { return pending_; }
    const PendingLists& GetPendingLists() const { return pending_; }
    /// The merge search (made when the screen enters the stage), or null before.
    MergePlanner* GetMergePlanner() const { return planner_.get(); }

    // ---- generation and placement (PlayLayerGeneration.cpp) -----------------------------------

    /// Starts the per-frame generation unless it runs.
    void GenerateBlocks();
    /// One generation step.
    void GenerateBlocksUpdate(float dt);
    /// The next block request by chance.
    BlockAddInfo GetCreateBlockProbability();
    /// Places `placement.block` into the tower and gives it its body; with `insert` the block
    /// goes in at `placement.towerIndex` (else on top). `node` is not used.
    void AddNewBlockAtPosition(engine::Node* node, const BlockPlaceInfo& placement, bool insert);
    /// Creates and places the block `info` asks for (a merge result).
    void InsertNewBlock(const AddUpgradeBlockInfo& info);

    // ---- animals (PlayLayerEnemies.cpp) -------------------------------------------------------

    void CreateEnemies();
    /// Flashes the cut-in of `side` and replaces the animal after 0.45 s.
    void ChangeEnemyCutin(enemyDirection side);
    /// The delayed replacement; `side` is the text "left" or "right".
    void ChangeEnemy(engine::Node* node, void* side);
    /// {animal name, gauge front frame} of the kind `color`; empty for any other value.
    std::vector<std::string> GetEnemyFrameName(BlockColor color);
    /// Both animals show their damage action (a bomb exploded).
    void DamageEnemy();
    /// Departures with satiety 100 or more in this game.
    int GetEnemyChangeCount() const { return fullFeedCount_; }
    EnemyAnimationCache* GetEnemyAnimationCache() const { return enemyCache_; }
    bool IsHappyBoost() const { return items_.happyBoost; }
    bool IsAttackShield() const { return items_.attackShield; }
    /// The attack-shield icon's early protection (the first 15 s of the screen's first game).
    bool IsAttackShield_t() const {
        return items_.earlyProtection[ItemFlags::PROTECT_ATTACK_SHIELD];
    }

    // ---- effects and items (PlayLayerItems.cpp; the flags in ItemFlags.h) ---------------------

    /// Sets the item flags from the equipped items.
    void EquipItems();
    /// Shows or queues the icon of item `code`.
    void ShowItemEffectAnimation(ItemCode code);
    /// Queues an in-game quest notice.
    void ShowQuestNoti(std::string title);
    /// A coin reward of `coins`, with its notice when `notice`.
    void ShowRewardAnimation(bool notice, short coins);
    /// The end of a buff or of the cake event.
    void StopBuffTimeAnimation();
    void PreloadLayoutAnimationObjects();
    /// The time-out: stops the play update at once.
    void GameOverTimeout();
    /// The item flags of this game and the screen's early protection.
    ItemFlags& GetItemFlags() { return items_; }
    const ItemFlags& GetItemFlags() const { return items_; }
    /// The effect layer above the tower (a child while a game runs), or null.
    PlayEffects* GetPlayEffects() const { return playEffects_; }
    /// The effect layer behind the tower (a child while a game runs), or null.
    PlayEffectsBack* GetPlayEffectsBack() const { return playEffectsBack_; }
    /// Item icons waiting to be shown, first first.
    const std::vector<ItemCode>& GetItemIconQueue() const { return itemIconQueue_; }
    /// Quest titles waiting to be shown, first first.
    const std::vector<std::string>& GetQuestNoticeQueue() const { return questNoticeQueue_; }
    /// The time-out volcano (a child, hidden until the time runs out), or null.
    LayoutAnimationObject* GetVolcano() const { return volcano_; }
    /// 1 to 3 for a buff of an upgrade block of that level, 4 for the cake buff, 0 before any.
    int GetBuffLevel() const { return buffLevel_; }
    /// The buff gauge of multiplier index `i` (0 x4 to 4 x64), or null.
    Gauge* GetBuffGauge(int i) const { return i >= 0 && i < 5 ? buffGauges_[i] : nullptr; }
    engine::Sprite* GetBuffFrame() const { return buffFrame_; }

    // ---- the cake event (PlayLayerCake.cpp) ---------------------------------------------------

    /// The cake event, after a diamond was fed.
    void PlayLastUpgradeAnimation();
    /// The second half of the cake event.
    void CakeBlockThrowEvent();
    bool IsCakeRunning() const { return isCakeRunning_; }

    // ---- pause, result, restart, teardown (PlayLayerPause.cpp) --------------------------------

    void PushPause();
    void PopPause(GameState* state);
    void PushResult();
    void PopResult(GameState* state, bool openLeaderboard);
    void PauseGame();
    void ResultPauseGame();
    void ResumeGame(const std::string& choice);
    void AddDarkLayer(int zOrder, int tag);
    void RestartGame();
    /// Tears the game down: blocks (silently), pending lists, animals, background; saves.
    void RemovePlay();
    /// The open pop-ups, bottom first, each with its class, its menu switch and its labels'
    /// texts by member name (the state dump).
    Json::Value DumpPopups() const;
    /// The pause pop-up while it is up (a child), else null.
    PauseLayer* GetPauseLayer() const { return pauseLayer_; }
    /// The result pop-up while it is up (a child), else null.
    ResultLayer* GetResultLayer() const { return resultLayer_; }
    bool IsPauseShown() const { return isPauseShown_; }
    bool IsResultShown() const { return isResultShown_; }
    /// The leaderboard is to open over the main menu (the new-record pop-up's second button).
    bool IsOpenLeaderboard() const { return openLeaderboard_; }

protected:
    PlayLayer() = default;

private:
    friend class PlayLayerTestAccess;

    // Game flow (PlayLayer.cpp).
    void onMenuItemPauseClicked(engine::Ref* sender);
    /// Sets one reason of time away (`reason`, a member flag) to `away`; the time away runs from
    /// the first reason set to the last one cleared, and is kept out then.
    void SetTimeAway(bool& reason, bool away);
    void ScheduleUpdatePlay();
    void UnscheduleUpdatePlay();
    void UpdateCountDown();
    /// The play-time mark lies in the second at which the early protection ends.
    bool InProtectionEndWindow() const;
    /// The time label shows `ms` as minutes, seconds and hundredths.
    void ShowTimeLeft(long long ms);
    void HideBuffGauges();
    void ClearPendingLists();
    engine::Vec2 WinCenter() const;
    engine::Sprite* ShowCentredPicture(const char* frameName, int zOrder);
    void RemovePicture(engine::Sprite** picture);
    // Touch, throwing and feeding (PlayLayerTouch.cpp).
    /// `point` moved down, when needed, so that a judgement `height` points tall centred there
    /// stays clear of the best score's label.
    engine::Vec2 BelowBestScore(engine::Vec2 point, float height) const;
    void FadeDragForce();
    void ThrowTest();
    void WorkPendingLists();
    void StartBuff(int level);
    void RemovePendingEntriesOf(Block* block);
    // Merges (PlayLayerMerges.cpp).
    void MergeRun(BlockUpgradeInfo* info);
    void QueueMergeResults(const std::vector<Block*>& run, int level, int doubleUp,
                           long long pointsPerBlock, int index, engine::Vec2 point, int z);
    void FinishMerge(BlockUpgradeInfo* info);
    void DumpMerges(Json::Value& out) const;
    // Effects and items (PlayLayerItems.cpp).
    void AddEffectLayers();
    void RunItemQueues();
    void DumpItems(Json::Value& out) const;
    // The cake event (PlayLayerCake.cpp).
    void FillAndStraightenTower();
    // Pause and result (PlayLayerPause.cpp).
    void SlidePopup(engine::Node* popup, bool in, std::function<void()> then);
    void EmptyEquippedSlots();
    void TearDownWithoutMainMenu();
    void RemovePausePopup();
    void RemoveResultPopup();
    void ResumeAfterPause();
    // The state dump (PlayLayerDump.cpp).
    void RegisterDumpSection();
    Json::Value DumpSection() const;

    // Physics (the world owns the bodies; the screen owns the world).
    std::unique_ptr<b2World> world_;
    b2Body* groundBody_ = nullptr;
    b2Body* leftWallBody_ = nullptr;
    b2Body* rightWallBody_ = nullptr;
    b2MouseJoint* mouseJoint_ = nullptr;  // the drag joint, or null

    std::unique_ptr<GameObjectFactory> objectFactory_;
    std::unique_ptr<BlockContactListener> contactListener_;
    std::unique_ptr<BlockTower> blockTower_;
    std::unique_ptr<BlockGenerator> blockGenerator_;
    PendingLists pending_;
    std::unique_ptr<MergePlanner> planner_;  // reads the tower, writes pending_
    Block* draggedBlock_ = nullptr;  // the block picked by the last touch (a child), or null

    // The head-up display's bound labels (retained while bound).
    engine::RefPtr<engine::LabelBMFont> timeLabel_;
    engine::RefPtr<engine::LabelBMFont> scoreLabel_;
    engine::RefPtr<engine::LabelTTF> highScoreLabel_;
    engine::RefPtr<engine::LabelTTF> leftEnemyHealthPointLabel_;
    engine::RefPtr<engine::LabelTTF> rightEnemyHealthPointLabel_;
    engine::RefPtr<engine::MenuItem> pauseButton_;

    // Children of the screen (not retained beyond the child link; cleared when removed).
    Gauge* buffGauges_[5] = {};  // x4, x8, x16, x32, x64
    engine::Sprite* buffFrame_ = nullptr;
    Gauge* satietyGauges_[2] = {};  // left, right; made once per screen
    engine::Sprite* satietyFrames_[2] = {};
    engine::Sprite* readyPicture_ = nullptr;
    engine::Sprite* goPicture_ = nullptr;
    engine::Sprite* endPicture_ = nullptr;
    engine::RefPtr<engine::Action> endAction_;
    LayoutAnimationObject* volcano_ = nullptr;
    engine::SpriteBatchNode* backgroundNode_ = nullptr;
    engine::Sprite* countNumber_ = nullptr;
    engine::Sprite* countBackground_ = nullptr;
    EnemyAnimationCache* enemyCache_ = nullptr;
    engine::LayerColor* darkLayer_ = nullptr;
    PlayEffects* playEffects_ = nullptr;          // made at each game start
    PlayEffectsBack* playEffectsBack_ = nullptr;  // made at each game start

    int playState_ = PLAY_STATE_CONSTRUCTED;

    ItemFlags items_;  // set from the equipped items at each game start
    GameClock clock_;
    long long totalScore_ = 0;
    long long gameHighScore_ = 0;
    long long gameScore_ = 0;
    int fedSide_ = 0;  // 1 left, 2 right, 0 after a merge
    int buffLevel_ = 0;
    int scoreMultiplier_ = 1;
    int comboCount_ = 0;
    int savedComboCount_ = 0;
    int comboTotal_ = 0;
    int mergeCount_ = 0;
    bool isPauseShown_ = false;
    bool isResultShown_ = false;
    bool isAligning_ = false;
    engine::Vec2 touchPoint_;
    engine::Vec2 previousTouchPoint_;
    bool isAIRunning_ = false;
    int coinCount_ = 0;
    int changeCount_ = 0;
    int fullFeedCount_ = 0;
    bool isTimeOver_ = false;
    int alignIndex_ = 0;
    int firstFillMarker_ = kTowerSize;
    std::vector<ItemCode> itemIconQueue_;
    std::vector<std::string> questNoticeQueue_;
    int itemIconCounter_ = 40;        // play updates
    int questNoticeCounter_ = 40;     // play updates
    int physicsFreeIconCounter_ = 0;  // play updates since the last physics-free icon
    bool isTouchStart_ = false;
    int16_t touchStartCounter_ = 0;  // play updates
    bool isBestScore_ = false;
    std::vector<int> questValues_;
    bool isCakeRunning_ = false;
    bool isX32Showing_ = false;
    int cakeGaugeStep_ = 0;
    bool isComboRunning_ = false;
    bool isGenerating_ = false;
    bool openLeaderboard_ = false;
    bool isCountDownShowing_ = false;
    bool gemOfferUsed_ = false;
    bool isUpdatePlayScheduled_ = false;
    bool dumpRegistered_ = false;
    // Time away from the game: the application in the background, the back key's exit box open.
    bool inBackground_ = false;
    bool exitBoxOpen_ = false;
    unsigned timeAwayTick_ = 0;  // when the time away began
    // The finger that holds the dragged block (a touch id), while a drag joint exists.
    int dragTouchId_ = -1;

    // Pause and result (children while up; cleared when removed).
    PauseLayer* pauseLayer_ = nullptr;
    ResultLayer* resultLayer_ = nullptr;
    // The targets whose actions the result pop-up paused, resumed when it closes.
    std::vector<engine::RefPtr<engine::Node>> resultPausedTargets_;
};

/// Makes play screens for the layout reader (registered as "PlayLayer").
class PlayLayerLoader : public engine::LayerLoader {
public:
    /// A new loader (autoreleased).
    static PlayLayerLoader* loader();
    engine::Node* createNode() override;

protected:
    PlayLayerLoader() = default;
};
