#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/desktop/FrameLoop.h"
#include "host/desktop/MenuPilot.h"

namespace engine {
class Node;
}  // namespace engine

namespace desktop {

/// The autoplay bot (`--autoplay`): it plays the play screen as a careful person would. It looks
/// only at what the screen shows: the visible sprites of the running scene, their pictures
/// (sprite frames, textures), positions and rotations, how they move from frame to frame, the
/// satiety gauges, and the visible labels and buttons. It acts only through the director's touch
/// queue, one finger, in frame pixels like a real touch.
///
/// How it plays (docs/autoplay.md has the measurements behind each rule):
/// - it waits until every block on screen has stood still for a few frames: a block that is
///   still falling in, or a tower that still shakes from the last throw, is never touched;
/// - it takes the block whose removal shakes the tower least: one that some animal eats, that
///   is not about to merge (a white mask blinks over it), with the fewest blocks above it, whose
///   column above stands straight over the block below (so that it drops straight), and that
///   does not have to be dragged across the middle of the tower; an upgraded block (bronze to
///   diamond: both animals eat it, and it starts a buff) goes before the colour blocks that are
///   as safe to take;
/// - between two such blocks it feeds the angry animal first: the one that has waited longest
///   for food (an animal left alone attacks the tower);
/// - it flicks the block out: a quick swipe of `kFlickDistance` points in `kFlickFrames` frames
///   towards the animal, so that the block is gone before the blocks above it start to tip.
///
/// At a yes/no question it answers no. It notes the end picture and says why the game ended
/// ("time over", or "a block fell to the floor: the block_red.png block", the block it saw
/// lying on the floor beside the tower's bottom block); once that picture has faded the game is
/// over. `report()` tables every game's end, length, score and drags.
///
/// Several games in a row (`games` above 1): after a game the bot waits for the result pop-up,
/// goes through the level-up and new-record pop-ups with their confirm buttons, presses the
/// result's restart button, and plays the next game on the same screen when the pop-up has gone.
/// It presses a button only once it has stood still for `kButtonStillFrames` (the pop-ups slide
/// in). It is finished when the last game is over, with that game's result pop-up on screen.
class Autoplay {
public:
    /// What a block's picture shows.
    enum class Kind { Colour, Item, Obstruction, Bomb, Upgrade };
    /// What the bot saw of one block.
    struct SeenBlock {
        Kind kind = Kind::Colour;
        const char* picture = "";  ///< the picture's frame name ("block_red.png")
        int color = -1;            ///< 0 blue .. 3 yellow for a plain or damaged block, else -1
        int level = 0;             ///< 1 bronze .. 4 diamond for an upgraded block, else 0
        engine::Vec2 centre;       ///< design points
        float rotation = 0;        ///< degrees, clockwise, as drawn
        bool blinking = false;     ///< a white mask lies over it (it is about to merge)
        int fuse = -1;             ///< the seconds a bomb's count shows, -1 for other blocks
        const engine::Node* id = nullptr;  ///< the picture on screen, to follow it frame to frame
    };
    /// What the bot saw of one animal.
    struct SeenAnimal {
        int kind = -1;        ///< 0 bird (eats blue) .. 3 fox (eats yellow)
        engine::Vec2 centre;  ///< design points
        float satiety = -1;   ///< its gauge's fill, 0 to 100 percent; -1 when no gauge is seen
    };
    /// How one game went, as the screen showed it.
    struct GameRecord {
        std::string end;       ///< "time over", "a block fell to the floor: the X block"
        std::string fallen;    ///< the fallen block's picture, or "" (time over, or not seen)
        double seconds = 0;    ///< from "go" to the end picture, engine time
        std::string score;     ///< the score label's text at the end ("74,945")
        long long points = 0;  ///< the same as a number
        int drags = 0;         ///< blocks the bot flicked in this game
    };

    /// Frames the finger takes to flick a block out, and how far it goes (design points).
    static constexpr int kFlickFrames = 4;
    static constexpr float kFlickDistance = 260.0f;
    /// Frames the bot waits after a flick before it looks again (the next block drops in).
    static constexpr int kSettleFrames = 24;
    /// Frames every block on screen must have stood still before the bot touches one.
    static constexpr int kStillFrames = 12;
    /// A block moving less than this (points per frame) stands still.
    static constexpr float kStillSpeed = 0.3f;
    /// A block further than this (points) from the middle is put back: the finger drags it to
    /// the middle in `kNudgeFrames` frames and holds it there `kNudgeHoldFrames` frames.
    static constexpr float kNudgeOffset = 2.0f;
    static constexpr int kNudgeFrames = 3;
    static constexpr int kNudgeHoldFrames = 8;
    /// The bot's finger (distinct from the mouse's touch id).
    static constexpr int kTouchId = 7;

    /// Frames a button must stand still before the bot presses it.
    static constexpr int kButtonStillFrames = 20;
    /// The buttons the bot presses between games, in the order it looks for them: the level-up
    /// and new-record pop-ups' confirm buttons, then the result's restart button.
    static constexpr const char* kLevelUpButton = "levelUpConfirm";
    static constexpr const char* kNewRecordButton = "newRecordConfirm";
    static constexpr const char* kRestartButton = "resultRestart";
    /// The result's main menu button, pressed between games instead of restart once the bot has
    /// come through the menus: `MenuPilot` then takes the way back into the next game.
    static constexpr const char* kMainMenuButton = "resultMainMenu";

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
    /// Drags started so far, in all games.
    int dragCount() const { return drags_; }
    /// The score label's text as last seen.
    const std::string& lastScore() const { return lastScore_; }
    /// The games over so far, first first.
    const std::vector<GameRecord>& records() const { return records_; }
    /// A Markdown report of the games over so far: one row per game (its end, length, score and
    /// drags), then the ends counted by cause, and the lengths and scores summed up.
    std::string report() const;

    /// A block the bot may take, and where it goes.
    struct Choice {
        const SeenBlock* block = nullptr;  ///< into the tower given to `choose`, or null: none
        bool left = false;                 ///< thrown to the left animal
        bool merges = false;               ///< its going brings three alike together
        bool safe = false;  ///< the column above it drops straight onto the block below
        int above = 0;      ///< blocks above it
        int waited = 0;     ///< frames its animal has waited for food
    };
    /// The best block to take from `tower` (the blocks on screen, from the bottom up) for the
    /// two `animals`, which have waited `waited[0]` (the left one) and `waited[1]` frames for
    /// food. In this order: a block whose going brings three alike together; one whose column
    /// above drops straight; an upgraded block; the food of an angry animal (it has waited
    /// `kAngryFrames`), unless it lies more than `kAngryDeeper` blocks deeper; the block with the
    /// fewest blocks above it; the food of the animal that has waited longer. Never a blinking
    /// block, nor one that would have to be dragged across the tower.
    static Choice choose(const std::vector<SeenBlock>& tower,
                         const std::vector<SeenAnimal>& animals, const int waited[2]);
    /// An animal that has waited this many frames for food is angry: left alone, an animal
    /// attacks the tower after four idle loops, 3.5 s (the fox-monkey) to 8 s (the frog).
    static constexpr int kAngryFrames = 180;
    /// How many blocks deeper the angry animal's food may lie than the other animal's.
    static constexpr int kAngryDeeper = 3;

    /// What is on the screen now (exposed for tests).
    static std::vector<SeenBlock> seeBlocks(engine::Node* scene);
    static std::vector<SeenAnimal> seeAnimals(engine::Node* scene);

private:
    enum class Phase { Looking, Flicking, Nudging, Settling };

    void look(engine::Node* scene);
    bool answerQuestion(engine::Node* scene);
    /// Follows the blocks from the last frame: true when all of them stand still.
    bool watchMotion(const std::vector<SeenBlock>& blocks);
    /// The animals' waiting times, reset when a side shows a new animal or is fed.
    void watchAnimals(const std::vector<SeenAnimal>& animals);
    /// The best block to take now, or none.
    void flick();
    /// A block off the middle to put back, or none.
    const SeenBlock* toNudge(const std::vector<SeenBlock>& tower) const;
    void nudge();
    void touch(int kind, engine::Vec2 designPoint);
    void watchTheEnd(engine::Node* scene);
    /// The block lying on the floor beside the tower's bottom block, by picture, or "".
    std::string fallenBlock() const;
    void endGame();
    /// Between two games: the result pop-up's way to the next game.
    void goToNextGame(engine::Node* scene);

    std::function<void(const std::string&)> say_;
    Phase phase_ = Phase::Looking;
    int frame_ = 0;  // frames within the current phase
    engine::Vec2 from_, to_;
    int drags_ = 0;
    int gameDrags_ = 0;
    bool sawEnd_ = false;
    int endGoneFrames_ = 0;
    bool finished_ = false;
    std::string lastScore_;
    int games_ = 1;
    int gamesPlayed_ = 0;
    bool betweenGames_ = false;                    // a game is over and more are to come
    bool restartPressed_ = false;                  // the result's restart button was pressed
    MenuPilot menus_;                              // the way through the menus between games
    const char* nextGameButton_ = kRestartButton;  // the result's button to the next game
    engine::Vec2 buttonSeenAt_;  // where the button about to be pressed stood last frame
    std::string buttonSeen_;     // its name
    int buttonStillFrames_ = 0;  // frames it has stood there

    // What the bot remembers of the screen between frames.
    std::map<const engine::Node*, engine::Vec2> lastCentres_;  // each block's last centre
    int stillFrames_ = 0;                                      // frames every block has stood still
    std::vector<SeenBlock> lastBlocks_;                        // the blocks seen last frame
    const engine::Node* bottomBlock_ = nullptr;  // the tower's bottom block, as last seen
    int animalKind_[2] = {-1, -1};               // the kind on the left and on the right
    int waited_[2] = {0, 0};                     // frames each side has waited for food
    double playStart_ = -1;                      // engine seconds at "go" (-1: not yet looked)
    std::string endCause_;                       // why the current game ended
    std::string fallen_;                         // the block that fell, by picture
    std::vector<GameRecord> records_;
};

}  // namespace desktop
