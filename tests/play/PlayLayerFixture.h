#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/Utility.h"
#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockGenerator.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/EnemyAnimationCache.h"
#include "Scenes/Play/MergePlanner.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "framework/FrameworkFixture.h"

/// Reaches the play screen's private members for tests (the screen names it as its friend).
class PlayLayerTestAccess {
public:
    static long long& GameScore(PlayLayer* play) { return play->gameScore_; }
    static int& FirstFillMarker(PlayLayer* play) { return play->firstFillMarker_; }
    static int& ChangeCount(PlayLayer* play) { return play->changeCount_; }
    static void WorkPendingLists(PlayLayer* play) { play->WorkPendingLists(); }
    static void ThrowTest(PlayLayer* play) { play->ThrowTest(); }
    // Pause, result and restart.
    static int& ComboCount(PlayLayer* play) { return play->comboCount_; }
    static int& ComboTotal(PlayLayer* play) { return play->comboTotal_; }
    static int& FullFeedCount(PlayLayer* play) { return play->fullFeedCount_; }
    static int& CoinCount(PlayLayer* play) { return play->coinCount_; }
    static bool IsUpdatePlayScheduled(PlayLayer* play) { return play->isUpdatePlayScheduled_; }
    // Merges.
    static int MergeCount(PlayLayer* play) { return play->mergeCount_; }
};

namespace play_test {

/// A play screen on the running scene of a fresh game: the hub and its records in a fresh data
/// directory, the shared sprite sheets of the build's asset pack, silent audio, a fixed seed.
class PlayTest : public framework_test::FrameworkTest {
protected:
    /// The design window (points).
    static constexpr float kWidth = 704;
    static constexpr float kHeight = 1056;
    static constexpr float kPointsPerMetre = PlayLayer::kPointsPerMetre;

    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Random::seed(20260101);
        GameManager::Instance();
        AssetManager::Instance()->LoadImages();
    }

    void TearDown() override {
        play_ = nullptr;
        bomb_ = nullptr;
        FrameworkTest::TearDown();
    }

    /// A new play screen on stage; the first frame builds it and starts the game.
    PlayLayer* StartScreen() {
        play_ = PlayLayer::create();
        RunScene(play_);
        frames(1);
        return play_;
    }

    /// Runs frames until `done` or `limit` frames have run; true when `done` came.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    /// A game in the playing state (the tower full and "go" over).
    PlayLayer* StartPlaying() {
        StartScreen();
        EXPECT_TRUE(
            RunUntil([&] { return play_->GetPlayState() == PlayLayer::PLAY_STATE_PLAYING; }, 600));
        return play_;
    }

    std::vector<Block*>& Tower() { return play_->GetBlockTower()->GetTower(); }
    GameClock& Clock() { return play_->GetGameClock(); }
    PendingLists& Pending() { return play_->GetPendingLists(); }
    ItemFlags& Flags() { return play_->GetItemFlags(); }
    MergePlanner& Planner() { return *play_->GetMergePlanner(); }
    /// The game time elapsed now (ms).
    unsigned ElapsedNow() { return Clock().ElapsedAt(Utility::GetTickCount()); }
    /// Sets the time limit so that `ms` of game time are left now.
    void LeaveTimeMs(long long ms) {
        Clock().AddTimeLimitMs(static_cast<int>(ElapsedNow() + ms - Clock().GetTimeLimitMs()));
    }
    EnemyAnimationCache* Enemies() { return play_->GetEnemyAnimationCache(); }

    /// The value at a dotted path of the state dump.
    Json::Value Dump(const std::string& path) {
        return engine::StateDump::lookup(engine::StateDump::collect(), path);
    }

    /// Plays as if `ms` of play had passed: the timer's start goes back and the play-time mark
    /// follows at the next second mark.
    void SkipPlayTime(unsigned ms) {
        Clock().SkipMs(ms);
        frames(1);
    }

    /// A finger at `from` dragged to `to` over `steps` frames and lifted (design points).
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        engine::Director* d = Director();
        engine::Vec2 px = d->convertToUI(from);
        d->queueTouchBegin(1, px.x, px.y);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine::Vec2 p = d->convertToUI(from + (to - from) * (static_cast<float>(i) / steps));
            d->queueTouchMove(1, p.x, p.y);
            frames(1);
        }
        px = d->convertToUI(to);
        d->queueTouchEnd(1, px.x, px.y);
        frames(1);
    }

    /// A new upgrade block of `level` thrown to the right animal as the play update throws one.
    void FeedUpgrade(int level) {
        Block* block = play_->GetBlockGenerator()->CreateUpgradeBlock(level);
        PlayLayer::BlockPlaceInfo placement;
        placement.block = block;
        placement.position = engine::Vec2(kWidth / 2, kHeight + 100);
        play_->AddNewBlockAtPosition(nullptr, placement, false);
        play_->SendBlockToEnemy(block);
        play_->RemoveCurrentBlock(block);
    }

    /// A bomb in place of the tower's block at `index`, at that block's place. The tower's colours
    /// alternate, so that no merge takes the bomb while the test watches it; the bomb outlives its
    /// removal from the screen until the test ends.
    BombBlock* BombAt(size_t index) {
        Block* old = Tower()[index];
        engine::Vec2 place = Centre(old);
        play_->DestroyBlock(old, true);
        bomb_ = BombBlock::create();
        PlayLayer::BlockPlaceInfo placement;
        placement.block = bomb_.get();
        placement.towerIndex = static_cast<int>(index);
        placement.position = place;
        play_->AddNewBlockAtPosition(nullptr, placement, true);
        for (size_t i = 0; i < Tower().size(); ++i)
            if (auto* block = dynamic_cast<ColorBlock*>(Tower()[i]))
                block->SetBlockColor(i % 2 == 0 ? COLOR_RED : COLOR_BLUE);
        return bomb_.get();
    }

    /// The screen position of a tower block (design points).
    static engine::Vec2 Centre(const Block* block) {
        b2Vec2 p = block->GetBody()->GetPosition();
        return engine::Vec2(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
    }

    PlayLayer* play_ = nullptr;
    engine::RefPtr<BombBlock> bomb_;  // the last bomb BombAt made
};

}  // namespace play_test
