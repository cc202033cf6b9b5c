// The play screen's section of the state dump ("play"), present while a play screen is live.
#include <json/value.h>

#include <box2d/box2d.h>

#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/StateDump.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

// Publishes a live snapshot of the play screen as one JSON object. RegisterDumpSection hands the
// state dump a callback that runs DumpSection, so the values are those of the moment the callback
// runs, not of registration. DumpSection copies plain fields first, then walks the tower, the
// animals, the queued work, the labels and the children of the layer. It is const and reads the
// same members the game logic changes, so it keeps no copy that could go stale.
constexpr const char* kSection = "play";

// The block's code: the colour or item or obstruction code, the level of an upgrade block, 0
// for a bomb.
int CodeOf(const Block* block) {
    // The casts are unchecked, so the type a block reports must match its real class. A new block
    // type that carries a code needs its own case here, or it shows up as 0.
    switch (block->GetBlockType()) {
        case BLOCK_COLOR:
            return static_cast<const ColorBlock*>(block)->GetBlockCode();
        case BLOCK_ITEM:
            return static_cast<const ItemBlock*>(block)->GetBlockCode();
        case BLOCK_OBSTRUCTION:
            return static_cast<const ObstructionBlock*>(block)->GetBlockCode();
        case BLOCK_UPGRADE:
            return block->GetUpgradeLevel();
        default:
            return 0;
    }
}

// Widens the float to the double that JSON stores and drops no digits: 0.1f comes out as about
// 0.100000001.
Json::Value Rounded(float value) {
    return Json::Value(static_cast<double>(value));
}

}  // namespace

void PlayLayer::RegisterDumpSection() {
    // The callback holds a bare `this`, so it must not run once the layer is destroyed.
    engine::StateDump::setSection(kSection, [this] { return DumpSection(); });
    dumpRegistered_ = true;
}

// A missing object mostly shows as null or an empty array under its usual key, so a reader can
// tell "none" from a key that was never written.
Json::Value PlayLayer::DumpSection() const {
    Json::Value out(Json::objectValue);
    out["state"] = playState_;
    out["gameScore"] = Json::Int64(gameScore_);
    out["totalScore"] = Json::Int64(totalScore_);
    // Dividing by 1000.0 keeps the fraction: 61500 ms gives 61.5.
    out["gameTime"] = clock_.GetTimeLimitMs() / 1000.0;  // seconds
    out["timeLeft"] = Rounded(GameClock::ToHundredths(clock_.GetMsLeft()));
    out["multiplier"] = scoreMultiplier_;
    out["combo"] = comboCount_;
    out["coins"] = coinCount_;
    out["playTimeMark"] = clock_.GetPlayTimeMark();
    out["timeOver"] = isTimeOver_;
    out["gemOfferUsed"] = gemOfferUsed_;
    out["generating"] = isGenerating_;
    out["changeCount"] = changeCount_;
    out["fullFeedCount"] = fullFeedCount_;
    out["bestScore"] = isBestScore_;

    Json::Value tower(Json::arrayValue);
    // -1 means that no tower block matches the dragged one; it turns into null below, as 0 is a
    // valid index.
    int dragged = -1;
    if (blockTower_) {
        const std::vector<Block*>& blocks = blockTower_->GetTower();
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block* block = blocks[i];
            Json::Value entry(Json::objectValue);
            entry["type"] = static_cast<int>(block->GetBlockType());
            entry["code"] = CodeOf(block);
            // Only a colour block has a colour to cast for; the others get null.
            entry["color"] = block->GetBlockType() == BLOCK_COLOR
                                 ? Json::Value(static_cast<int>(
                                       static_cast<const ColorBlock*>(block)->GetBlockColor()))
                                 : Json::Value();
            entry["level"] = block->GetUpgradeLevel();
            entry["x"] = Rounded(block->getPositionX());
            entry["y"] = Rounded(block->getPositionY());
            entry["upgrading"] = block->GetIsUpgrading();
            tower.append(entry);
            if (block == draggedBlock_) dragged = static_cast<int>(i);
        }
    }
    out["tower"] = tower;
    out["dragged"] = dragged >= 0 ? Json::Value(dragged) : Json::Value();
    // Taken from the joint and not from the index above, so the two can be compared.
    out["dragging"] = mouseJoint_ != nullptr;

    Json::Value enemies(Json::arrayValue);
    if (enemyCache_ != nullptr) {
        // Counts through the enum values, so left must stay directly before right.
        for (int side = ENEMY_LEFT; side <= ENEMY_RIGHT; ++side) {
            auto s = static_cast<enemyDirection>(side);
            Json::Value entry(Json::objectValue);
            entry["side"] = side == ENEMY_LEFT ? "left" : "right";
            entry["kind"] = static_cast<int>(enemyCache_->GetEnemyColor(s));
            entry["satiety"] = enemyCache_->GetHealthPoint(s);
            enemies.append(entry);
        }
    }
    out["enemies"] = enemies;

    Json::Value pending(Json::objectValue);
    // Only the lengths of the queues are given, enough to see whether work is still waiting.
    pending["merges"] = static_cast<int>(pending_.merges.size());
    pending["removals"] = static_cast<int>(pending_.removals.size());
    pending["destructions"] = static_cast<int>(pending_.destructions.size());
    pending["insertions"] = static_cast<int>(pending_.insertions.size());
    pending["requests"] = static_cast<int>(pending_.requests.size());
    out["pending"] = pending;

    Json::Value labels(Json::objectValue);
    // Null means there is no label, while an empty string is a label without text.
    labels["time"] = timeLabel_ ? Json::Value(timeLabel_->getString()) : Json::Value();
    labels["score"] = scoreLabel_ ? Json::Value(scoreLabel_->getString()) : Json::Value();
    labels["highScore"] =
        highScoreLabel_ ? Json::Value(highScoreLabel_->getString()) : Json::Value();
    out["labels"] = labels;

    // The sign on screen: "game_ready.png", "game_go.png", "time_over.png", "game_over.png".
    const engine::Sprite* sign =
        endPicture_ != nullptr ? endPicture_ : (goPicture_ != nullptr ? goPicture_ : readyPicture_);
    // The end picture hides the go picture, and that one the ready picture, when several exist at
    // once.
    out["sign"] = sign != nullptr ? Json::Value(sign->getName()) : Json::Value();

    Json::Value countDown(Json::objectValue);
    // A hidden number counts as not shown, as during the cake event, which hides it without
    // removing it.
    bool shown = countNumber_ != nullptr && countNumber_->isVisible();
    countDown["shown"] = shown;
    countDown["number"] = shown ? Json::Value(countNumber_->getName()) : Json::Value();
    // The colour and opacity keys exist only while the number is visible.
    if (shown) {
        const engine::Color3B& c = countBackground_->getColor();
        Json::Value color(Json::arrayValue);
        color.append(c.r);
        color.append(c.g);
        color.append(c.b);
        countDown["color"] = color;
        countDown["opacity"] = countBackground_->getOpacity();
    }
    out["countDown"] = countDown;

    // What a game leaves behind is visible here: the world's bodies (the floor, the two walls and
    // one per block) and the block nodes on the screen, against the tower's length.
    out["bodies"] = world_ ? world_->GetBodyCount() : 0;
    int blockNodes = 0;
    // The cast gives null for children that aren't blocks, which skips labels, gauges and effects.
    // With five settled blocks, expect 5 nodes and 8 bodies; a higher count points to leftovers.
    for (const engine::Node* child : getChildren())
        if (dynamic_cast<const Block*>(child) != nullptr) ++blockNodes;
    out["blockNodes"] = blockNodes;
    out["popup"] = DumpPopups();
    // These two add their keys straight to `out`, so their key names must not clash with those set
    // above.
    DumpItems(out);
    DumpMerges(out);
    return out;
}
