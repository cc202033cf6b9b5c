#include "host/desktop/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/EnemyTypes.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace desktop {

namespace {

// The pictures that end a game.
constexpr const char* kEndPictures[] = {"time_over.png", "game_over.png"};
// Frames without the end picture after it was seen before the bot calls the game finished.
constexpr int kEndGoneFrames = 30;
// A block this far (points) further out of the column than another is taken first.
constexpr float kStickingOut = 20.0f;
// The touch events the bot queues.
enum TouchKind { kDown, kMove, kUp };
// The white masks laid over a block while it blinks before a merge.
constexpr const char* kMaskPictures[] = {"block_white_box.png", "block_white_doughnut.png",
                                         "block_white_diamond.png"};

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

engine::SpriteFrame* Frame(const char* name) {
    return name ? engine::SpriteFrameCache::getInstance()->spriteFrameByName(name) : nullptr;
}

bool Shows(const engine::Sprite* sprite, const char* frameName) {
    engine::SpriteFrame* frame = Frame(frameName);
    return frame != nullptr && sprite->getSpriteFrame() == frame;
}

// A block that sticks out of the column (an animal pushed it) goes first, before it falls;
// otherwise the higher one, whose removal shakes the tower least.
bool Preferred(const Autoplay::SeenBlock& a, const Autoplay::SeenBlock& b, float middle) {
    float da = std::fabs(a.centre.x - middle), db = std::fabs(b.centre.x - middle);
    if (std::fabs(da - db) > kStickingOut) return da > db;
    return a.centre.y > b.centre.y;
}

}  // namespace

Autoplay::Autoplay(std::function<void(const std::string&)> say, int games)
    : say_(std::move(say)), games_(games < 1 ? 1 : games) {}

namespace {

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

}  // namespace

std::vector<Autoplay::SeenBlock> Autoplay::seeBlocks(engine::Node* scene) {
    engine::SpriteFrame* colours[kBlockColorCount];
    for (int c = 0; c < kBlockColorCount; ++c)
        colours[c] = Frame(ColorBlock::FrameName(static_cast<BlockColor>(c)));
    engine::SpriteFrame* levels[kUpgradeLevelDiamond + 1] = {};
    for (int level = kUpgradeLevelBronze; level <= kUpgradeLevelDiamond; ++level)
        levels[level] = Frame(UpgradeBlock::FrameName(level));
    std::vector<SeenBlock> blocks;
    ForEachVisible(scene, [&](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr || sprite->getSpriteFrame() == nullptr) return;
        SeenBlock seen;
        for (int c = 0; c < kBlockColorCount; ++c)
            if (sprite->getSpriteFrame() == colours[c]) seen.color = c;
        for (int level = kUpgradeLevelBronze; level <= kUpgradeLevelDiamond; ++level)
            if (sprite->getSpriteFrame() == levels[level]) seen.level = level;
        if (seen.color < 0 && seen.level == 0) return;
        seen.centre = WorldCentre(sprite);
        seen.blinking = UnderMask(sprite);
        blocks.push_back(seen);
    });
    return blocks;
}

std::vector<Autoplay::SeenAnimal> Autoplay::seeAnimals(engine::Node* scene) {
    // An animal is drawn from its own sheet: the sheet's texture tells the kind.
    const engine::Texture2D* sheets[kEnemyKindCount];
    for (int k = 0; k < kEnemyKindCount; ++k) {
        engine::SpriteFrame* first = Frame(kEnemyKinds[k].firstFrame);
        sheets[k] = first ? first->getTexture() : nullptr;
    }
    std::vector<SeenAnimal> animals;
    ForEachVisible(scene, [&](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr || sprite->getTexture() == nullptr) return;
        for (int k = 0; k < kEnemyKindCount; ++k)
            if (sheets[k] != nullptr && sprite->getTexture() == sheets[k])
                animals.push_back(SeenAnimal{k, WorldCentre(sprite)});
    });
    return animals;
}

void Autoplay::beforeFrame() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (scene == nullptr || finished_) return;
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
        case Phase::Dragging:
            drag();
            break;
        case Phase::Settling:
            if (frame_ >= kSettleFrames) {
                phase_ = Phase::Looking;
                frame_ = 0;
            }
            break;
    }
}

void Autoplay::look(engine::Node* scene) {
    // A question on the screen (the gem offer) is answered no.
    engine::Node* no = scene->findNodeByName("noButton");
    auto* noItem = dynamic_cast<engine::MenuItem*>(no);
    if (noItem != nullptr && noItem->isVisible() && noItem->isEnabled() &&
        noItem->getParent() != nullptr && noItem->getParent()->isVisible()) {
        engine::Vec2 p = WorldCentre(noItem);
        touch(kDown, p);
        touch(kUp, p);
        say_("autoplay: answered no to the question on screen");
        phase_ = Phase::Settling;
        frame_ = 0;
        return;
    }
    if (sawEnd_) return;

    std::vector<SeenAnimal> animals = seeAnimals(scene);
    if (animals.size() != 2) return;
    float middle = engine::Director::getInstance()->getWinSize().width / 2;
    float height = engine::Director::getInstance()->getWinSize().height;
    const SeenBlock* best = nullptr;
    const SeenAnimal* eater = nullptr;
    std::vector<SeenBlock> blocks = seeBlocks(scene);
    for (const SeenBlock& block : blocks) {
        if (block.centre.y >= height) continue;  // still falling in from above
        if (block.blinking) continue;            // about to merge: it cannot be picked
        if (block.level > 0) {
            // Both animals eat an upgraded block: it goes to the side it already leans to.
            if (best != nullptr && best->level > 0 && !Preferred(block, *best, middle)) continue;
            best = &block;
            bool leftSide = block.centre.x < middle;
            eater = (animals[0].centre.x < middle) == leftSide ? &animals[0] : &animals[1];
            continue;
        }
        if (best != nullptr && best->level > 0) continue;  // upgraded blocks go first
        for (const SeenAnimal& animal : animals) {
            if (animal.kind != block.color) continue;
            if (best == nullptr || Preferred(block, *best, middle)) {
                best = &block;
                eater = &animal;
            }
        }
    }
    if (best == nullptr) return;
    bool left = eater->centre.x < middle;
    from_ = best->centre;
    to_ = from_ + engine::Vec2(left ? -kDragDistance : kDragDistance, 0);
    touch(kDown, from_);
    ++drags_;
    char line[160];
    const char* picture = best->level > 0
                              ? UpgradeBlock::FrameName(best->level)
                              : ColorBlock::FrameName(static_cast<BlockColor>(best->color));
    std::snprintf(line, sizeof line, "autoplay: drag %d: the %s block at (%.0f, %.0f) to the %s",
                  drags_, picture, from_.x, from_.y, left ? "left" : "right");
    say_(line);
    phase_ = Phase::Dragging;
    frame_ = 0;
}

void Autoplay::drag() {
    float t = static_cast<float>(frame_) / kDragFrames;
    if (t > 1) t = 1;
    engine::Vec2 p = from_ + (to_ - from_) * t;
    if (frame_ < kDragFrames) {
        touch(kMove, p);
        return;
    }
    touch(kUp, to_);
    phase_ = Phase::Settling;
    frame_ = 0;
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

void Autoplay::watchTheEnd(engine::Node* scene) {
    auto* score = dynamic_cast<engine::LabelBMFont*>(scene->findNodeByName("scoreLabel"));
    if (score != nullptr) lastScore_ = score->getString();
    bool endShown = false;
    ForEachVisible(scene, [&](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite == nullptr) return;
        for (const char* name : kEndPictures)
            if (Shows(sprite, name)) endShown = true;
    });
    if (endShown && !sawEnd_) {
        sawEnd_ = true;
        if (phase_ == Phase::Dragging) touch(kUp, to_);  // the finger leaves the screen
        phase_ = Phase::Looking;
        say_("autoplay: the game has ended (score " + lastScore_ + ")");
    }
    if (!sawEnd_) return;
    endGoneFrames_ = endShown ? 0 : endGoneFrames_ + 1;
    if (endGoneFrames_ < kEndGoneFrames) return;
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
    for (const char* wanted : {kLevelUpButton, kNewRecordButton, kRestartButton}) {
        ForEachVisible(scene, [&](engine::Node* node) {
            auto* item = dynamic_cast<engine::MenuItem*>(node);
            if (item == nullptr || item->getName() != wanted) return;
            if (wanted == kRestartButton) resultUp = true;
            if (wanted == kRestartButton && restartPressed_) return;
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
    if (name == std::string(kRestartButton)) restartPressed_ = true;
    buttonSeen_.clear();
    buttonStillFrames_ = 0;
}

}  // namespace desktop
