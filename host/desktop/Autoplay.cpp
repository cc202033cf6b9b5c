#include "host/desktop/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Scenes/Play/BlockTypes.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/EnemyTypes.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace desktop {

namespace {

// The pictures that end a game, and the one that starts it.
constexpr const char* kTimeOverPicture = "time_over.png";
constexpr const char* kGameOverPicture = "game_over.png";
constexpr const char* kGoPicture = "game_go.png";
// The bomb's picture (the play screen names it only where it builds the bomb).
constexpr const char* kBombPicture = "block_bomb.png";
// Frames without the end picture after it was seen before the bot calls the game finished.
constexpr int kEndGoneFrames = 30;
// The touch events the bot queues.
enum TouchKind { kDown, kMove, kUp };
// The white masks laid over a block while it blinks before a merge.
constexpr const char* kMaskPictures[] = {"block_white_box.png", "block_white_doughnut.png",
                                         "block_white_diamond.png"};
// The floor's height (share of the window height), and how far above it the centre of a block
// lying on it may be (points: a block on its side, or tilted, stands taller than one lying flat).
constexpr float kFloorShare = 0.045f;
constexpr float kOnFloorBand = 60.0f;
// A block further than this (points) from the middle on the far side of its animal would have
// to be dragged across the tower: it is left for later.
constexpr float kAcrossOffset = 12.0f;
// The column above a taken block drops onto the block below it. It drops straight when the
// block just above stands within this many points (sideways) of the block just below, and no
// block above is tilted by more than this many degrees (with a friction of 0.05 a block slides
// off a slope of 3 degrees).
constexpr float kStraightOffset = 10.0f;
constexpr float kStraightTilt = 3.0f;
// While a bomb shows this many seconds or fewer the bot touches nothing.
constexpr int kBombWaitSeconds = 1;
// A block this far (points) off the middle is nearly clear of the tower: it is not put back.
constexpr float kMaxNudge = 60.0f;

// Calls `visit` for every visible node of the tree, parents first.
template <typename Visit>
void ForEachVisible(engine::Node* node, Visit&& visit) {
    if (node == nullptr || !node->isVisible()) return;
    visit(node);
    for (engine::Node* child : node->getChildren())
        ForEachVisible(child, visit);
}

engine::Vec2 WorldCentre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The rotation a node is drawn with (degrees, clockwise): its own and its parents'.
float WorldRotation(const engine::Node* node) {
    float degrees = 0;
    for (; node != nullptr; node = node->getParent())
        degrees += node->getRotation();
    return degrees;
}

engine::SpriteFrame* Frame(const char* name) {
    return name ? engine::SpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
}

bool Shows(const engine::Sprite* sprite, const char* frameName) {
    engine::SpriteFrame* frame = Frame(frameName);
    return frame != nullptr && sprite->getSpriteFrame() == frame;
}

// True when some visible sprite of the scene shows `frameName`.
// Which of `frameNames` a visible sprite of the scene shows, in one walk of the scene (the bot
// looks for three pictures every frame; a walk is a tenth of a headless frame's time).
template <size_t N>
std::array<bool, N> OnScreen(engine::Node* scene, const std::array<const char*, N>& frameNames) {
    std::array<engine::SpriteFrame*, N> frames{};
    for (size_t i = 0; i < N; ++i)
        frames[i] = Frame(frameNames[i]);
    std::array<bool, N> seen{};
    ForEachVisible(scene, [&](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr) return;
        for (size_t i = 0; i < N; ++i)
            if (frames[i] != nullptr && sprite->getSpriteFrame() == frames[i]) seen[i] = true;
    });
    return seen;
}

// True when a white mask lies over `picture`: a sprite showing a mask frame beside it in its
// block (blinking, it is sometimes hidden; the block still blinks).
bool UnderMask(const engine::Sprite* picture) {
    const engine::Node* block = picture->getParent();
    if (block == nullptr) return false;
    for (const engine::Node* child : block->getChildren()) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        if (sprite == nullptr || sprite == picture) continue;
        for (const char* mask : kMaskPictures)
            if (Shows(sprite, mask)) return true;
    }
    return false;
}

// The seconds a bomb's count label shows: the number drawn beside its picture, or -1.
int FuseShown(const engine::Sprite* picture) {
    const engine::Node* block = picture->getParent();
    if (block == nullptr) return -1;
    for (const engine::Node* child : block->getChildren()) {
        auto* label = dynamic_cast<const engine::LabelBMFont*>(child);
        if (label == nullptr || !label->isVisible()) continue;
        const std::string& text = label->getString();
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
            return std::atoi(text.c_str());
    }
    return -1;
}

// Every block picture the bot knows, with what it shows.
struct KnownPicture {
    engine::SpriteFrame* frame;
    Autoplay::SeenBlock seen;  // kind, picture, colour, level
};

std::vector<KnownPicture> KnownPictures() {
    std::vector<KnownPicture> known;
    auto add = [&](const char* name, Autoplay::Kind kind, int color, int level) {
        Autoplay::SeenBlock seen;
        seen.kind = kind;
        seen.picture = name;
        seen.color = color;
        seen.level = level;
        if (engine::SpriteFrame* frame = Frame(name)) known.push_back({frame, seen});
    };
    for (int c = 0; c < kBlockColorCount; ++c)
        add(ColorBlock::FrameName(static_cast<BlockColor>(c)), Autoplay::Kind::Colour, c, 0);
    for (int level = kUpgradeLevelBronze; level <= kUpgradeLevelDiamond; ++level)
        add(UpgradeBlock::FrameName(level), Autoplay::Kind::Upgrade, -1, level);
    for (int code : {kItemCodeCoin, kItemCodePhase, kItemCodeTime})
        add(ItemBlock::FrameName(code), Autoplay::Kind::Item, -1, 0);
    for (int code :
         {kObstructionCodePlain, kObstructionCodeSecondStage, kObstructionCodeFirstStage})
        add(ObstructionBlock::FrameName(code), Autoplay::Kind::Obstruction, -1, 0);
    add(kBombPicture, Autoplay::Kind::Bomb, -1, 0);
    return known;
}

bool Eaten(const Autoplay::SeenBlock& block, const Autoplay::SeenAnimal& animal) {
    return block.kind == Autoplay::Kind::Upgrade ||
           (block.kind == Autoplay::Kind::Colour && block.color == animal.kind);
}

// Whether taking `taken` out of `tower` (from the bottom up) brings three blocks alike together:
// three colour blocks of one colour, or three upgraded blocks of one level below diamond, with
// nothing between them but items, obstructions and bombs (which join a run) or, for colours,
// upgraded blocks (which a colour run passes). Blocks about to merge already do not count.
bool MakesRun(const std::vector<Autoplay::SeenBlock>& tower, size_t taken) {
    using Kind = Autoplay::Kind;
    std::vector<const Autoplay::SeenBlock*> rest;
    size_t gap = 0;  // where the taken block stood in `rest`
    for (size_t i = 0; i < tower.size(); ++i) {
        if (i == taken) gap = rest.size();
        if (i != taken && !tower[i].blinking) rest.push_back(&tower[i]);
    }
    for (bool colours : {true, false}) {
        int value = -1, count = 0;
        size_t first = 0;
        for (size_t i = 0; i <= rest.size(); ++i) {
            const Autoplay::SeenBlock* b = i < rest.size() ? rest[i] : nullptr;
            bool joker = b != nullptr && (b->kind == Kind::Item || b->kind == Kind::Obstruction ||
                                          b->kind == Kind::Bomb);
            if (joker || (colours && b != nullptr && b->kind == Kind::Upgrade)) continue;
            int v = -1;
            if (b != nullptr && colours && b->kind == Kind::Colour) v = b->color;
            if (b != nullptr && !colours && b->kind == Kind::Upgrade &&
                b->level < kUpgradeLevelDiamond)
                v = b->level;
            if (v >= 0 && v == value) {
                ++count;
                continue;
            }
            // The run so far ends here: it counts when it spans the gap.
            if (count >= 3 && first < gap && gap < i) return true;
            value = v;
            count = v >= 0 ? 1 : 0;
            first = i;
        }
    }
    return false;
}

std::string Percent(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%d (%.1f %%)", part, whole > 0 ? 100.0 * part / whole : 0);
    return text;
}

// A whole number with thousands separators, as the score label writes it ("1,234").
std::string WithCommas(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

Autoplay::Autoplay(std::function<void(const std::string&)> say, int games)
    : say_(std::move(say)), games_(games < 1 ? 1 : games), menus_(say_) {}

std::vector<Autoplay::SeenBlock> Autoplay::seeBlocks(engine::Node* scene) {
    std::vector<KnownPicture> known = KnownPictures();
    std::vector<SeenBlock> blocks;
    ForEachVisible(scene, [&](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr || sprite->getSpriteFrame() == nullptr) return;
        for (const KnownPicture& picture : known) {
            if (sprite->getSpriteFrame() != picture.frame) continue;
            if (sprite->getDisplayedOpacity() == 0) return;  // faded away (an exploded bomb)
            SeenBlock seen = picture.seen;
            if (seen.kind == Kind::Bomb) seen.fuse = FuseShown(sprite);
            seen.centre = WorldCentre(sprite);
            seen.rotation = WorldRotation(sprite);
            seen.blinking = UnderMask(sprite);
            seen.id = sprite;
            blocks.push_back(seen);
            return;
        }
    });
    return blocks;
}

std::vector<Autoplay::SeenAnimal> Autoplay::seeAnimals(engine::Node* scene) {
    // An animal is drawn from its own sheet: the sheet's texture tells the kind. Its satiety
    // gauge is a bar over the gauge picture of its colour.
    const engine::Texture2D* sheets[kEnemyKindCount];
    engine::SpriteFrame* gauges[kEnemyKindCount];
    for (int k = 0; k < kEnemyKindCount; ++k) {
        engine::SpriteFrame* first = Frame(kEnemyKinds[k].firstFrame);
        sheets[k] = first ? first->getTexture() : nullptr;
        gauges[k] = Frame(kEnemyKinds[k].gaugeFrontFrame);
    }
    std::vector<SeenAnimal> animals;
    std::vector<std::pair<int, const engine::ProgressTimer*>> bars;
    ForEachVisible(scene, [&](engine::Node* node) {
        if (auto* bar = dynamic_cast<engine::ProgressTimer*>(node)) {
            for (int k = 0; k < kEnemyKindCount; ++k)
                if (bar->getSprite() != nullptr && gauges[k] != nullptr &&
                    bar->getSprite()->getSpriteFrame() == gauges[k])
                    bars.emplace_back(k, bar);
            return;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr || sprite->getTexture() == nullptr) return;
        for (int k = 0; k < kEnemyKindCount; ++k)
            if (sheets[k] != nullptr && sprite->getTexture() == sheets[k])
                animals.push_back(SeenAnimal{k, WorldCentre(sprite), -1});
    });
    for (SeenAnimal& animal : animals)
        for (const auto& [kind, bar] : bars)
            if (kind == animal.kind) animal.satiety = bar->getPercentage();
    return animals;
}

void Autoplay::beforeFrame() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr || finished_) return;
    if (menus_.beforeFrame()) {  // the menus are on screen: the pilot takes them
        nextGameButton_ = kMainMenuButton;
        return;
    }
    if (betweenGames_) {
        goToNextGame(scene);
        return;
    }
    watchTheEnd(scene);
    if (finished_ || betweenGames_) return;
    ++frame_;
    switch (phase_) {
        case Phase::Looking:
            look(scene);
            break;
        case Phase::Flicking:
            flick();
            break;
        case Phase::Nudging:
            nudge();
            break;
        case Phase::Settling:
            if (frame_ >= kSettleFrames) {
                phase_ = Phase::Looking;
                frame_ = 0;
            }
            break;
    }
}

bool Autoplay::answerQuestion(engine::Node* scene) {
    // A question on the screen (the gem offer) is answered no.
    auto* no = dynamic_cast<engine::MenuItem*>(scene->findNodeByName("noButton"));
    if (no == nullptr || !no->isVisible() || !no->isEnabled() || no->getParent() == nullptr ||
        !no->getParent()->isVisible())
        return false;
    engine::Vec2 p = WorldCentre(no);
    touch(kDown, p);
    touch(kUp, p);
    say_("autoplay: answered no to the question on screen");
    phase_ = Phase::Settling;
    frame_ = 0;
    return true;
}

bool Autoplay::watchMotion(const std::vector<SeenBlock>& blocks) {
    std::map<const engine::Node*, engine::Vec2> centres;
    bool still = true;
    for (const SeenBlock& block : blocks) {
        centres[block.id] = block.centre;
        auto last = lastCentres_.find(block.id);
        // A block that has just come into view has not been seen standing still yet.
        if (last == lastCentres_.end() || last->second.distance(block.centre) > kStillSpeed)
            still = false;
    }
    lastCentres_ = std::move(centres);
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    return stillFrames_ >= kStillFrames;
}

void Autoplay::watchAnimals(const std::vector<SeenAnimal>& animals) {
    float middle = engine::Director::getInstance()->getWinSize().width / 2;
    for (const SeenAnimal& animal : animals) {
        int side = animal.centre.x < middle ? 0 : 1;
        if (animalKind_[side] != animal.kind) waited_[side] = 0;  // a new animal
        animalKind_[side] = animal.kind;
    }
    ++waited_[0];
    ++waited_[1];
}

Autoplay::Choice Autoplay::choose(const std::vector<SeenBlock>& tower,
                                  const std::vector<SeenAnimal>& animals, const int waited[2]) {
    if (animals.size() != 2) return Choice();
    float middle = engine::Director::getInstance()->getWinSize().width / 2;
    const SeenAnimal* leftAnimal = animals[0].centre.x < middle ? &animals[0] : &animals[1];
    const SeenAnimal* rightAnimal = leftAnimal == &animals[0] ? &animals[1] : &animals[0];
    Choice best;
    auto better = [](const Choice& a, const Choice& b) {
        if (b.block == nullptr) return true;
        if (a.merges != b.merges) return a.merges;
        if (a.safe != b.safe) return a.safe;
        bool aUp = a.block->kind == Kind::Upgrade, bUp = b.block->kind == Kind::Upgrade;
        if (aUp != bUp) return aUp;
        // The angry animal first (one that has waited long for food is about to attack), unless
        // its food lies much deeper.
        bool aAngry = a.waited >= kAngryFrames, bAngry = b.waited >= kAngryFrames;
        if (aAngry != bAngry && std::abs(a.above - b.above) <= kAngryDeeper) return aAngry;
        if (a.above != b.above) return a.above < b.above;
        return a.waited > b.waited;
    };
    for (size_t i = 0; i < tower.size(); ++i) {
        const SeenBlock& block = tower[i];
        if (block.blinking) continue;  // about to merge: it cannot be picked
        Choice choice;
        choice.block = &block;
        choice.above = static_cast<int>(tower.size() - 1 - i);
        // The column above drops straight onto the block below (or the floor).
        float below = i > 0 ? tower[i - 1].centre.x : middle;
        choice.safe = true;
        if (i + 1 < tower.size())
            choice.safe = std::fabs(tower[i + 1].centre.x - below) <= kStraightOffset;
        for (size_t j = i + 1; j < tower.size(); ++j)
            if (std::fabs(tower[j].rotation) > kStraightTilt) choice.safe = false;
        choice.merges = MakesRun(tower, i);
        float offset = block.centre.x - middle;
        for (bool left : {true, false}) {
            const SeenAnimal* animal = left ? leftAnimal : rightAnimal;
            if (!Eaten(block, *animal)) continue;
            if (left ? offset > kAcrossOffset : offset < -kAcrossOffset) continue;
            Choice side = choice;
            side.left = left;
            side.waited = waited[left ? 0 : 1];
            if (better(side, best)) best = side;
        }
    }
    return best;
}

void Autoplay::look(engine::Node* scene) {
    if (answerQuestion(scene)) return;
    std::vector<SeenBlock> blocks = seeBlocks(scene);
    lastBlocks_ = blocks;
    float height = engine::Director::getInstance()->getWinSize().height;
    float floor = kFloorShare * height;
    // The blocks on screen, from the bottom up; those above the top edge are still falling in.
    std::vector<SeenBlock> tower;
    for (const SeenBlock& block : blocks)
        if (block.centre.y < height) tower.push_back(block);
    std::sort(tower.begin(), tower.end(),
              [](const SeenBlock& a, const SeenBlock& b) { return a.centre.y < b.centre.y; });
    bool still = watchMotion(tower);
    // The tower's bottom block: the block on the floor nearest the middle.
    float middle = engine::Director::getInstance()->getWinSize().width / 2;
    const SeenBlock* bottom = nullptr;
    for (const SeenBlock& block : tower)
        if (block.centre.y < floor + kOnFloorBand &&
            (bottom == nullptr ||
             std::fabs(block.centre.x - middle) < std::fabs(bottom->centre.x - middle)))
            bottom = &block;
    if (!sawEnd_) bottomBlock_ = bottom != nullptr ? bottom->id : nullptr;
    if (sawEnd_) return;

    std::vector<SeenAnimal> animals = seeAnimals(scene);
    if (animals.size() != 2) return;
    watchAnimals(animals);
    if (!still) return;
    // A bomb about to go off: the tower should stand still when it does.
    for (const SeenBlock& block : tower)
        if (block.fuse >= 0 && block.fuse <= kBombWaitSeconds) return;
    if (const SeenBlock* off = toNudge(tower)) {
        from_ = off->centre;
        to_ = engine::Vec2(middle, from_.y);
        touch(kDown, from_);
        phase_ = Phase::Nudging;
        frame_ = 0;
        return;
    }
    Choice choice = choose(tower, animals, waited_);
    if (choice.block == nullptr) return;

    from_ = choice.block->centre;
    to_ = from_ + engine::Vec2(choice.left ? -kFlickDistance : kFlickDistance, 0);
    waited_[choice.left ? 0 : 1] = 0;
    touch(kDown, from_);
    ++drags_;
    ++gameDrags_;
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: drag %d: the %s block at (%.0f, %.0f) to the %s",
                  drags_, choice.block->picture, from_.x, from_.y, choice.left ? "left" : "right");
    say_(line);
    phase_ = Phase::Flicking;
    frame_ = 0;
}

void Autoplay::flick() {
    if (frame_ <= kFlickFrames) {
        float t = static_cast<float>(frame_) / kFlickFrames;
        touch(kMove, from_ + (to_ - from_) * t);
        return;
    }
    touch(kUp, to_);
    phase_ = Phase::Settling;
    frame_ = 0;
    stillFrames_ = 0;
}

const Autoplay::SeenBlock* Autoplay::toNudge(const std::vector<SeenBlock>& tower) const {
    // The block furthest off the middle that can be picked (not an obstruction, a bomb or a
    // block about to merge); one that sticks out almost clear of the tower is left alone.
    float middle = engine::Director::getInstance()->getWinSize().width / 2;
    const SeenBlock* worst = nullptr;
    for (const SeenBlock& block : tower) {
        float off = std::fabs(block.centre.x - middle);
        if (off <= kNudgeOffset || off > kMaxNudge) continue;
        if (block.blinking || block.kind == Kind::Obstruction || block.kind == Kind::Bomb) continue;
        if (worst == nullptr || off > std::fabs(worst->centre.x - middle)) worst = &block;
    }
    return worst;
}

void Autoplay::nudge() {
    if (frame_ <= kNudgeFrames) {
        float t = static_cast<float>(frame_) / kNudgeFrames;
        touch(kMove, from_ + (to_ - from_) * t);
        return;
    }
    if (frame_ <= kNudgeFrames + kNudgeHoldFrames) return;
    touch(kUp, to_);
    phase_ = Phase::Settling;
    frame_ = kSettleFrames / 2;  // nothing new drops in
    stillFrames_ = 0;
}

void Autoplay::touch(int kind, engine::Vec2 designPoint) {
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 px = director->convertToUI(designPoint);
    switch (kind) {
        case kDown:
            director->queueTouchBegin(kTouchId, px.x, px.y);
            break;
        case kMove:
            director->queueTouchMove(kTouchId, px.x, px.y);
            break;
        default:
            director->queueTouchEnd(kTouchId, px.x, px.y);
            break;
    }
}

std::string Autoplay::fallenBlock() const {
    // The block lying on the floor that is not the tower's bottom block; of several, the one
    // furthest from the middle.
    engine::Director* director = engine::Director::getInstance();
    float floor = kFloorShare * director->getWinSize().height;
    float middle = director->getWinSize().width / 2;
    const SeenBlock* fallen = nullptr;
    for (const SeenBlock& block : lastBlocks_) {
        if (block.id == bottomBlock_ || block.centre.y >= floor + kOnFloorBand) continue;
        if (fallen == nullptr ||
            std::fabs(block.centre.x - middle) > std::fabs(fallen->centre.x - middle))
            fallen = &block;
    }
    return fallen != nullptr ? fallen->picture : "";
}

void Autoplay::watchTheEnd(engine::Node* scene) {
    auto* score = dynamic_cast<engine::LabelBMFont*>(scene->findNodeByName("scoreLabel"));
    if (score != nullptr) lastScore_ = score->getString();
    engine::Director* director = engine::Director::getInstance();
    double now = static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
    // The game's length counts from "go", or from the bot's first look at a game already on.
    const std::array<bool, 3> seen =
        OnScreen(scene, std::array<const char*, 3>{kGoPicture, kTimeOverPicture, kGameOverPicture});
    if (!sawEnd_ && (playStart_ < 0 || seen[0])) playStart_ = now;
    bool timeOver = seen[1];
    bool endShown = timeOver || seen[2];
    if (endShown && !sawEnd_) {
        sawEnd_ = true;
        if (phase_ == Phase::Flicking || phase_ == Phase::Nudging)
            touch(kUp, to_);  // the finger leaves the screen
        phase_ = Phase::Looking;
        fallen_.clear();
        if (timeOver) {
            endCause_ = "time over";
        } else {
            // The blocks as they lie now: the fallen one has reached the floor.
            lastBlocks_ = seeBlocks(scene);
            fallen_ = fallenBlock();
            endCause_ = fallen_.empty() ? "a block fell to the floor"
                                        : "a block fell to the floor: the " + fallen_ + " block";
        }
        GameRecord record;
        record.end = endCause_;
        record.fallen = fallen_;
        record.seconds = now - playStart_;
        record.score = lastScore_;
        for (char c : lastScore_)
            if (c >= '0' && c <= '9') record.points = record.points * 10 + (c - '0');
        record.drags = gameDrags_;
        records_.push_back(record);
        say_("autoplay: the game has ended (" + endCause_ + "; score " + lastScore_ + ")");
    }
    if (!sawEnd_) return;
    endGoneFrames_ = endShown ? 0 : endGoneFrames_ + 1;
    if (endGoneFrames_ < kEndGoneFrames) return;
    endGame();
}

void Autoplay::endGame() {
    ++gamesPlayed_;
    if (gamesPlayed_ >= games_) {
        finished_ = true;
        if (games_ > 1) say_("autoplay: game " + std::to_string(gamesPlayed_) + " is over");
        say_("autoplay: finished after " + std::to_string(drags_) + " drags, final score " +
             lastScore_);
        return;
    }
    say_("autoplay: game " + std::to_string(gamesPlayed_) + " is over; on to game " +
         std::to_string(gamesPlayed_ + 1));
    betweenGames_ = true;
    restartPressed_ = false;
    buttonSeen_.clear();
    buttonStillFrames_ = 0;
}

void Autoplay::goToNextGame(engine::Node* scene) {
    // The first of the buttons that is on screen and enabled (the lock of a pop-up over another
    // switches the one below off). Restart is pressed once; the pop-up then slides away.
    engine::MenuItem* button = nullptr;
    const char* name = nullptr;
    bool resultUp = false;
    for (const char* wanted : {kLevelUpButton, kNewRecordButton, nextGameButton_}) {
        ForEachVisible(scene, [&](engine::Node* node) {
            auto* item = dynamic_cast<engine::MenuItem*>(node);
            if (item == nullptr || item->getName() != wanted) return;
            if (wanted == nextGameButton_) resultUp = true;
            if (wanted == nextGameButton_ && restartPressed_) return;
            if (button == nullptr && item->isEnabled()) {
                button = item;
                name = wanted;
            }
        });
        if (button != nullptr) break;
    }
    if (button == nullptr) {
        if (!restartPressed_ || resultUp) return;  // the result pop-up is not up, or still up
        // The result pop-up has gone: the next game is on.
        betweenGames_ = false;
        restartPressed_ = false;
        sawEnd_ = false;
        endGoneFrames_ = 0;
        phase_ = Phase::Looking;
        frame_ = 0;
        gameDrags_ = 0;
        playStart_ = -1;
        stillFrames_ = 0;
        lastCentres_.clear();
        animalKind_[0] = animalKind_[1] = -1;
        return;
    }
    engine::Vec2 at = WorldCentre(button);
    if (name != buttonSeen_ || at.distance(buttonSeenAt_) > 0.5f) {
        buttonSeen_ = name;
        buttonSeenAt_ = at;
        buttonStillFrames_ = 0;
        return;
    }
    if (++buttonStillFrames_ < kButtonStillFrames) return;
    touch(kDown, at);
    touch(kUp, at);
    say_(std::string("autoplay: pressed ") + name);
    if (name == std::string(nextGameButton_)) restartPressed_ = true;
    buttonSeen_.clear();
    buttonStillFrames_ = 0;
}

std::string Autoplay::report() const {
    std::string out = "| game | end | length (s) | score | drags |\n|---:|---|---:|---:|---:|\n";
    char row[256];
    for (size_t i = 0; i < records_.size(); ++i) {
        const GameRecord& r = records_[i];
        std::snprintf(row, sizeof row, "| %zu | %s | %.1f | %s | %d |\n", i + 1, r.end.c_str(),
                      r.seconds, r.score.c_str(), r.drags);
        out += row;
    }
    int games = static_cast<int>(records_.size());
    if (games == 0) return out;
    // The ends by cause: time over first, then the fallen blocks by picture, most first.
    std::map<std::string, int> byCause;
    for (const GameRecord& r : records_)
        ++byCause[r.end];
    std::vector<std::pair<std::string, int>> causes(byCause.begin(), byCause.end());
    std::stable_sort(causes.begin(), causes.end(), [](const auto& a, const auto& b) {
        bool aTime = a.first == "time over", bTime = b.first == "time over";
        if (aTime != bTime) return aTime;
        return a.second > b.second;
    });
    out += "\n| end | games |\n|---|---:|\n";
    int fell = 0;
    for (const auto& [cause, n] : causes) {
        std::snprintf(row, sizeof row, "| %s | %s |\n", cause.c_str(), Percent(n, games).c_str());
        out += row;
        if (cause != "time over") fell += n;
    }
    std::snprintf(row, sizeof row, "| a block fell to the floor, all blocks | %s |\n",
                  Percent(fell, games).c_str());
    out += row;
    // Lengths and scores: least, median, mean, most.
    auto summary = [&](const char* what, std::vector<double> values,
                       const std::function<std::string(double)>& format) {
        std::sort(values.begin(), values.end());
        double sum = 0;
        for (double v : values)
            sum += v;
        size_t n = values.size();
        double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        out += std::string("| ") + what + " | " + format(values.front()) + " | " + format(median) +
               " | " + format(sum / static_cast<double>(n)) + " | " + format(values.back()) +
               " |\n";
    };
    std::vector<double> lengths, scores;
    for (const GameRecord& r : records_) {
        lengths.push_back(r.seconds);
        scores.push_back(static_cast<double>(r.points));
    }
    out += "\n| over " + std::to_string(games) + (games == 1 ? " game" : " games") +
           " | least | median | mean | most |\n|---|---:|---:|---:|---:|\n";
    summary("length (s)", lengths, [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", v);
        return std::string(text);
    });
    summary("score", scores, [](double v) { return WithCommas(std::llround(v)); });
    return out;
}

}  // namespace desktop
