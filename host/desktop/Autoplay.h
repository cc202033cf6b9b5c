#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/desktop/FrameLoop.h"

namespace engine {
class Node;
class SpriteFrame;
class Texture2D;
}  // namespace engine

namespace desktop {

/// The autoplay bot (`--autoplay`): it plays the play screen as a person would. It looks only at
/// what the screen shows: the visible sprites of the running scene, their pictures (sprite
/// frames, textures) and positions, and the visible labels and buttons. It acts only through the
/// director's touch queue, one finger, in frame pixels like a real touch.
///
/// Each decision: find the two animals (by their sprite sheets) and the blocks (by their
/// pictures); take an upgraded block (bronze to diamond: both animals eat them, and they start
/// the buffs) if one is on screen, else the topmost block whose colour an animal eats; put the
/// finger on it and drag it sideways towards that animal, then let go and wait for the throw and
/// the next block. A block under a white mask blinks before a merge and cannot be picked: it is
/// left alone. With no such block it waits. At a yes/no question it answers no. It notes the end
/// picture; once that picture has faded the game is over.
///
/// Several games in a row (`games` above 1): after a game the bot waits for the result pop-up,
/// goes through the level-up and new-record pop-ups with their confirm buttons, presses the
/// result's restart button, and plays the next game on the same screen when the pop-up has gone.
/// It presses a button only once it has stood still for `kButtonStillFrames` (the pop-ups slide
/// in). It is finished when the last game is over, with that game's result pop-up on screen.
class Autoplay {
public:
    /// What the bot saw of one block.
    struct SeenBlock {
        int color = -1;         ///< 0 blue .. 3 yellow for a plain or damaged block, else -1
        engine::Vec2 centre;    ///< design points
        int level = 0;          ///< 1 bronze .. 4 diamond for an upgraded block, else 0
        bool blinking = false;  ///< a white mask lies over it (it is about to merge)
    };
    /// What the bot saw of one animal.
    struct SeenAnimal {
        int kind = -1;        ///< 0 bird (eats blue) .. 3 fox (eats yellow)
        engine::Vec2 centre;  ///< design points
    };

    /// Frames the finger takes to drag a block out, frames it waits after letting go.
    static constexpr int kDragFrames = 14;
    static constexpr int kSettleFrames = 24;
    /// How far a drag moves the finger sideways (design points).
    static constexpr float kDragDistance = 260.0f;
    /// The bot's finger (distinct from the mouse's touch id).
    static constexpr int kTouchId = 7;

    /// Frames a button must stand still before the bot presses it.
    static constexpr int kButtonStillFrames = 20;
    /// The buttons the bot presses between games, in the order it looks for them: the level-up
    /// and new-record pop-ups' confirm buttons, then the result's restart button.
    static constexpr const char* kLevelUpButton = "levelUpConfirm";
    static constexpr const char* kNewRecordButton = "newRecordConfirm";
    static constexpr const char* kRestartButton = "resultRestart";

    /// `say` receives one line per event worth printing (drags, the end, the score); `games` is
    /// how many games to play in a row (at least 1).
    explicit Autoplay(std::function<void(const std::string&)> say, int games = 1);

    /// Looks at the running scene and queues the next touch, if any. Call before each frame.
    void beforeFrame();
    /// True once the last game asked for has ended and its end picture has gone.
    bool isFinished() const { return finished_; }
    /// Games over so far.
    int gamesPlayed() const { return gamesPlayed_; }
    /// The games asked for.
    int gamesWanted() const { return games_; }
    /// Drags started so far.
    int dragCount() const { return drags_; }
    /// The score label's text as last seen.
    const std::string& lastScore() const { return lastScore_; }

    /// What is on the screen now (exposed for tests).
    static std::vector<SeenBlock> seeBlocks(engine::Node* scene);
    static std::vector<SeenAnimal> seeAnimals(engine::Node* scene);

private:
    enum class Phase { Looking, Dragging, Settling };

    void look(engine::Node* scene);
    void drag();
    void touch(int kind, engine::Vec2 designPoint);
    void watchTheEnd(engine::Node* scene);
    /// Between two games: the result pop-up's way to the next game.
    void goToNextGame(engine::Node* scene);

    std::function<void(const std::string&)> say_;
    Phase phase_ = Phase::Looking;
    int frame_ = 0;  // frames within the current phase
    engine::Vec2 from_, to_;
    int drags_ = 0;
    bool sawEnd_ = false;
    int endGoneFrames_ = 0;
    bool finished_ = false;
    std::string lastScore_;
    int games_ = 1;
    int gamesPlayed_ = 0;
    bool betweenGames_ = false;    // a game is over and more are to come
    bool restartPressed_ = false;  // the result's restart button was pressed
    engine::Vec2 buttonSeenAt_;    // where the button about to be pressed stood last frame
    std::string buttonSeen_;       // its name
    int buttonStillFrames_ = 0;    // frames it has stood there
};

/// A loop that lets the bot act before each frame of the loop it wraps.
class AutoplayFrameLoop : public FrameLoop {
public:
    AutoplayFrameLoop(std::unique_ptr<FrameLoop> inner, Autoplay* bot)
        : inner_(std::move(inner)), bot_(bot) {}
    bool runFrame() override {
        if (!inner_->isQuit()) bot_->beforeFrame();
        return inner_->runFrame();
    }
    bool isQuit() const override { return inner_->isQuit(); }
    void enterBackground() override { inner_->enterBackground(); }
    void enterForeground() override { inner_->enterForeground(); }
    bool saveScreenshot(const std::string& path, std::string* error) override {
        return inner_->saveScreenshot(path, error);
    }
    const char* rendererKind() const override { return inner_->rendererKind(); }

private:
    std::unique_ptr<FrameLoop> inner_;
    Autoplay* bot_;  // not owned
};

}  // namespace desktop
