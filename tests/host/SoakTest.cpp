// The soak: the autoplay bot plays twenty games back to back on one play screen, headless,
// through the result pop-up and restart. After each game, once the next one has begun, nothing
// of the games before may be left: no block, no body, no pending record, no second pair of
// animals, no pop-up; the engine's live objects, the heap and the resident size stay flat.
// The figures after games 1 and 20 go to docs/performance.md.
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "Framework/GameStates.h"
#include "Scenes/Result/ResultLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "host/desktop/Autoplay.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

constexpr int kGames = 20;
// The longest a game may take, bot and pop-ups included (seconds of game time).
constexpr int kGameLimitSeconds = 200;
// Frames after a restart at which a game is measured: the result pop-up has slid away and the
// new game's first fill is falling.
constexpr int kSettleFrames = 30;
// How much the resident size may drift over the games (KiB): allocator noise.
constexpr long kResidentSlackKiB = 2048;
// How much more heap the second ten games may hold than the first ten (KiB): a game that left
// its blocks or a list entry behind would add more than this over ten games.
constexpr long kHeapSlackKiB = 32;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif
// Engine objects the caches may add over the games (pictures loaded on first use).
constexpr size_t kWarmUpObjects = 4;

// The heap in use (KiB): what the allocator has handed out and not had back; 0 where the C
// library cannot tell.
long HeapInUseKiB() {
#if defined(__GLIBC__)
    return static_cast<long>(mallinfo2().uordblks / 1024);
#else
    return 0;
#endif
}

// The process's resident size (KiB), from /proc; 0 where there is no /proc.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What is left on the play screen at the start of a game.
struct Sample {
    size_t liveObjects = 0;
    size_t cachedObjects = 0;  // the engine's textures, sprite frames and animations
    long residentKiB = 0;
    long heapKiB = 0;
    int screenChildren = 0;
    int tower = 0;
    int blockNodes = 0;
    int bodies = 0;
    int pending = 0;
    int popups = 0;
    int animalLayers = 0;
    int nodes = 0;    // in the running scene
    int actions = 0;  // running on those nodes
};

void CountTree(engine::Node* node, Sample* s) {
    ++s->nodes;
    s->actions += static_cast<int>(node->getNumberOfRunningActions());
    for (engine::Node* child : node->getChildren())
        CountTree(child, s);
}

class SoakTest : public PlayTest {
protected:
    Sample Take() {
        // The silent audio backend keeps a record of every call for tests (some hundred a game,
        // up to its cap): it is the test's, not the game's, so it is emptied before measuring.
        engine::AudioEngine::getInstance()->getSilentBackend()->clearCalls();
        drain();
        Sample s;
        s.liveObjects = engine::Ref::liveCount();
        s.cachedObjects = engine::TextureCache::getInstance()->count() +
                          engine::SpriteFrameCache::getInstance()->count() +
                          engine::AnimationCache::getInstance()->count();
        s.residentKiB = ResidentKiB();
        s.heapKiB = HeapInUseKiB();
        s.screenChildren = static_cast<int>(play_->getChildren().size());
        s.tower = static_cast<int>(Tower().size());
        s.blockNodes = Dump("play.blockNodes").asInt();
        s.bodies = Dump("play.bodies").asInt();
        for (const char* list : {"merges", "removals", "destructions", "insertions", "requests"})
            s.pending += Dump(std::string("play.pending.") + list).asInt();
        s.popups = Dump("play.popup.stack.length").asInt();
        for (engine::Node* child : play_->getChildren())
            if (dynamic_cast<EnemyAnimationCache*>(child) != nullptr) ++s.animalLayers;
        CountTree(Director()->getRunningScene(), &s);
        return s;
    }
};

TEST_F(SoakTest, TwentyGamesOnOnePlayScreenLeaveNothingBehind) {
    desktop::Autoplay bot([](const std::string&) {}, kGames);
    StartScreen();
    // The "-100" of a block fed to the other animal may first show many games in (its font and
    // page load on first use, some 130 KiB): loaded up front, so that the games compare alike.
    engine::BitmapFont::load("Fonts/point_num_m.fnt");
    std::vector<Sample> after;  // after[n]: measured once game n + 1 is over and the next began
    bool resultUp = false;
    int framesSinceRestart = -1;
    const long limit = static_cast<long>(kGames) * kGameLimitSeconds * 60;
    long frame = 0;
    for (; frame < limit && static_cast<int>(after.size()) < kGames; ++frame) {
        if (bot.isFinished() && play_->GetResultLayer() != nullptr &&
            play_->GetResultLayer()->IsMenuEnabled()) {
            // The twentieth game is over: one more restart, as the bot did after the others, so
            // that its teardown is measured too.
            play_->PopResult(RestartState::Instance(), false);
        }
        bot.beforeFrame();
        frames(1);
        if (play_->GetResultLayer() != nullptr) {
            resultUp = true;
        } else if (resultUp) {
            resultUp = false;
            framesSinceRestart = 0;
        }
        if (framesSinceRestart >= 0 && ++framesSinceRestart == kSettleFrames) {
            framesSinceRestart = -1;
            after.push_back(Take());
        }
    }
    ASSERT_EQ(static_cast<int>(after.size()), kGames) << "games over after " << frame << " frames";
    EXPECT_EQ(bot.gamesPlayed(), kGames);
    EXPECT_EQ(GameManager::Instance()->GetGameState(), PlayState::Instance());

    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE(game + 1);
        const Sample& s = after[game];
        EXPECT_EQ(s.blockNodes, s.tower);
        EXPECT_EQ(s.bodies, s.tower + 3);  // the floor, the two walls, one body per block
        EXPECT_EQ(s.pending, 0);
        EXPECT_EQ(s.popups, 0);
        EXPECT_EQ(s.animalLayers, 1);
        EXPECT_EQ(s.screenChildren, after[0].screenChildren);
        EXPECT_EQ(s.nodes, after[0].nodes);
        EXPECT_EQ(s.actions, after[0].actions);
        // Outside the caches (which keep a picture once a game has asked for it) the engine
        // holds exactly as many objects at the start of every game.
        EXPECT_EQ(s.liveObjects - s.cachedObjects, after[0].liveObjects - after[0].cachedObjects);
    }
    const Sample& first = after.front();
    const Sample& last = after.back();
    // All of them: the caches add a picture or two that a later game asks for first.
    EXPECT_LE(last.liveObjects, first.liveObjects + kWarmUpObjects);
    // The heap: the first games warm the caches up, then it stays put; a game that left its
    // blocks or a list entry behind would grow the second ten games beyond the first ten.
    long firstHeap = 0, secondHeap = 0;
    for (int game = 0; game < kGames; ++game) {
        long& heap = game < kGames / 2 ? firstHeap : secondHeap;
        heap = std::max(heap, after[game].heapKiB);
    }
    if (!kAddressSanitizer) {
        EXPECT_LE(secondHeap, firstHeap + kHeapSlackKiB);
    }
    // Allocator noise only: a game's leak would grow the heap by its blocks, bodies and nodes.
    // (AddressSanitizer keeps freed memory in quarantine, so there the size says nothing.)
    if (!kAddressSanitizer) {
        EXPECT_LT(last.residentKiB - first.residentKiB, kResidentSlackKiB);
    }
    std::printf(
        "soak: %d games; resident %ld KiB after game 1, %ld KiB after game %d; heap in "
        "use %ld KiB and %ld KiB; %zu engine objects alive after game 1, %zu after game "
        "%d\n",
        kGames, first.residentKiB, last.residentKiB, kGames, first.heapKiB, last.heapKiB,
        first.liveObjects, last.liveObjects, kGames);
    RecordProperty("residentKiBAfterGame1", static_cast<int>(first.residentKiB));
    RecordProperty("residentKiBAfterGame20", static_cast<int>(last.residentKiB));
    RecordProperty("heapKiBAfterGame1", static_cast<int>(first.heapKiB));
    RecordProperty("heapKiBAfterGame20", static_cast<int>(last.heapKiB));
    RecordProperty("liveObjectsAfterGame1", static_cast<int>(first.liveObjects));
    RecordProperty("liveObjectsAfterGame20", static_cast<int>(last.liveObjects));
}

}  // namespace
}  // namespace play_test
