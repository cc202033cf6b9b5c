// Why towers fall: the autoplay bot plays seeded games, and for every game that a block on the
// floor ends, this prints the block, where it was and how it moved over the last seconds, the
// tower's profile, and the pushes and drags just before. It is a measuring run, not a check, so it
// is disabled in the test run; docs/autoplay.md shows how to start it and what it found.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "host/desktop/Autoplay.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

// Frames of history kept per game (3 s at 60 frames a second).
constexpr size_t kHistoryFrames = 180;
// Frames between two printed samples of the fallen block's history.
constexpr size_t kSampleEvery = 15;
// The longest game (frames): 90 s of play and the fill, with room for time blocks.
constexpr int kGameFrames = 60 * 200;

const char* PictureOf(const Block* block) {
    switch (block->GetBlockType()) {
        case BLOCK_COLOR:
            return ColorBlock::FrameName(static_cast<const ColorBlock*>(block)->GetBlockColor());
        case BLOCK_ITEM:
            return ItemBlock::FrameName(static_cast<const ItemBlock*>(block)->GetBlockCode());
        case BLOCK_OBSTRUCTION:
            return ObstructionBlock::FrameName(
                static_cast<const ObstructionBlock*>(block)->GetBlockCode());
        case BLOCK_BOMB:
            return "block_bomb.png";
        case BLOCK_UPGRADE:
            return UpgradeBlock::FrameName(block->GetUpgradeLevel());
    }
    return "?";
}

// The sounds that mark what happens to the tower: a push, an angry animal (it pushes too), a bomb,
// a merge.
constexpr const char* kWatchedSounds[] = {"Play_pushed_box.mp3", "Play_animal_angry.mp3",
                                          "Play_Boom.mp3", "Play_lineup.mp3"};

struct BlockSample {
    const Block* block = nullptr;
    std::string picture;
    float x = 0, y = 0, angle = 0, vx = 0, vy = 0;
};
struct FrameSample {
    int frame = 0;
    unsigned mark = 0;  // play-time mark (ms)
    std::vector<BlockSample> tower;
};
struct Event {
    int frame = 0;
    std::string what;
};

class FallDiagnosticsTest : public PlayTest {
protected:
    void PlayOne(unsigned seed) {
        engine::Random::seed(seed);
        StartScreen();
        std::vector<std::string> said;
        desktop::Autoplay bot([&](const std::string& line) { said.push_back(line); });
        std::deque<FrameSample> history;
        std::deque<Event> events;
        size_t audioSeen = Silent()->calls().size() + Silent()->droppedCalls();
        size_t saidSeen = 0;
        float middle = kWidth / 2;
        for (int frame = 0; frame < kGameFrames; ++frame) {
            bot.beforeFrame();
            frames(1);
            // Pushes, by their sound; the bot's drags, by its lines.
            const auto& calls = Silent()->calls();
            size_t total = calls.size() + Silent()->droppedCalls();
            for (size_t i = audioSeen; i < total; ++i) {
                size_t at = i - Silent()->droppedCalls();
                if (at >= calls.size()) continue;
                const std::string& name = calls[at].name;
                for (const char* sound : kWatchedSounds)
                    if (name.size() >= std::strlen(sound) &&
                        name.compare(name.size() - std::strlen(sound), std::string::npos,
                                     sound) == 0)
                        events.push_back({frame, sound});
            }
            audioSeen = total;
            for (; saidSeen < said.size(); ++saidSeen) {
                events.push_back({frame, said[saidSeen]});
                // What the finger took: a block still moving (falling in, or shaken).
                const Block* held = play_->GetDraggedBlock();
                if (held != nullptr && held->GetBody() != nullptr) {
                    b2Vec2 v = held->GetBody()->GetLinearVelocity();
                    ++picks_;
                    if (v.Length() > 1.0f) {
                        ++movingPicks_;
                        events.push_back({frame, "  (the block was moving)"});
                    }
                }
            }
            while (!events.empty() && frame - events.front().frame > 300)
                events.pop_front();

            FrameSample sample;
            sample.frame = frame;
            sample.mark = play_->GetPlayTimeMark();
            for (Block* block : Tower()) {
                if (block->GetBody() == nullptr) continue;
                b2Body* body = block->GetBody();
                sample.tower.push_back(
                    {block, PictureOf(block), body->GetPosition().x * kPointsPerMetre - middle,
                     body->GetPosition().y * kPointsPerMetre,
                     body->GetAngle() * 57.29578f, body->GetLinearVelocity().x,
                     body->GetLinearVelocity().y});
            }
            history.push_back(sample);
            if (history.size() > kHistoryFrames) history.pop_front();

            const Block* fallen = FallenBlock();
            if (fallen != nullptr) {
                Report(seed, fallen, history, events);
                return;
            }
            if (play_->GetPlayState() >= PlayLayer::PLAY_STATE_ENDED) {
                std::printf("seed %u: %s at %.1f s, score %lld\n", seed,
                            play_->IsTimeOver() ? "time over" : "ended", sample.mark / 1000.0,
                            play_->GetGameScore());
                return;
            }
        }
        std::printf("seed %u: still playing after %d frames\n", seed, kGameFrames);
    }

    // The tower block that touches the floor and is not the bottom block, or null.
    const Block* FallenBlock() {
        b2Body* ground = play_->GetGroundBody();
        const std::vector<Block*>& tower = Tower();
        for (b2ContactEdge* edge = ground->GetContactList(); edge != nullptr; edge = edge->next) {
            if (!edge->contact->IsTouching()) continue;
            auto* block = reinterpret_cast<const Block*>(edge->other->GetUserData().pointer);
            if (block == nullptr || tower.empty() || block == tower.front()) continue;
            return block;
        }
        return nullptr;
    }

    void Report(unsigned seed, const Block* fallen, const std::deque<FrameSample>& history,
                const std::deque<Event>& events) {
        const FrameSample& last = history.back();
        int index = -1;
        for (size_t i = 0; i < last.tower.size(); ++i)
            if (last.tower[i].block == fallen) index = static_cast<int>(i);
        std::printf("seed %u: FALL at %.1f s (frame %d): the %s block, tower index %d of %zu\n",
                    seed, last.mark / 1000.0, last.frame, PictureOf(fallen), index,
                    last.tower.size());
        std::printf("  its last 3 s (dx from the middle, y, angle, vx, vy):\n");
        for (size_t i = 0; i < history.size(); i += kSampleEvery) {
            for (const BlockSample& s : history[i].tower)
                if (s.block == fallen)
                    std::printf("    -%4.2f s: dx %6.1f y %6.1f a %6.1f v (%5.2f, %5.2f)\n",
                                (last.frame - history[i].frame) / 60.0, s.x, s.y, s.angle, s.vx,
                                s.vy);
        }
        std::printf("  tower 3 s before (bottom first: picture dx angle):\n   ");
        for (const BlockSample& s : history.front().tower)
            std::printf(" %s %.0f %.0f |", s.picture.c_str() + 6, s.x, s.angle);
        std::printf("\n  tower now:\n   ");
        for (const BlockSample& s : last.tower)
            std::printf(" %s %.0f,%.0f %.0f |", s.picture.c_str() + 6, s.x, s.y, s.angle);
        std::printf("\n  the last 5 s:\n");
        for (const Event& e : events)
            std::printf("    -%4.2f s: %s\n", (last.frame - e.frame) / 60.0, e.what.c_str());
        std::string causes = Causes(fallen, history, events);
        std::printf("  causes: %s\n", causes.c_str());
        ++causeCount_[causes];
        ++pictureCount_[PictureOf(fallen)];
    }

    // When the fallen block left its rest (the frame after it last stood still), and what came
    // in the second before: a bomb, a drag (through the tower when the finger crossed the
    // middle), a merge, a push, or its own landing from the drop.
    std::string Causes(const Block* fallen, const std::deque<FrameSample>& history,
                       const std::deque<Event>& events) {
        int onset = history.front().frame;
        bool inFlight = false;
        for (const FrameSample& f : history)
            for (const BlockSample& s : f.tower) {
                if (s.block != fallen) continue;
                if (std::fabs(s.vx) < 0.3f && std::fabs(s.vy) < 0.5f && std::fabs(s.angle) < 3)
                    onset = f.frame + 1;
            }
        for (const FrameSample& f : history)
            for (const BlockSample& s : f.tower)
                if (s.block == fallen && f.frame < onset && f.frame >= onset - 60 && s.vy < -3)
                    inFlight = true;
        std::string causes;
        auto add = [&](const char* what) {
            if (causes.find(what) != std::string::npos) return;
            causes += causes.empty() ? std::string(what) : std::string(", ") + what;
        };
        for (const Event& e : events) {
            if (e.frame < onset - 60 || e.frame > onset + 6) continue;
            if (e.what == "Play_Boom.mp3") add("bomb");
            if (e.what == "Play_lineup.mp3") add("merge");
            if (e.what == "Play_pushed_box.mp3" || e.what == "Play_animal_angry.mp3") add("push");
            if (e.what == "  (the block was moving)") add("a moving block picked");
            float x = 0, y = 0;
            const char* at = std::strstr(e.what.c_str(), " at (");
            if (at != nullptr && std::sscanf(at, " at (%f, %f)", &x, &y) == 2) {
                bool left = e.what.find("to the left") != std::string::npos;
                bool across = left ? x > kWidth / 2 + 15 : x < kWidth / 2 - 15;
                add(across ? "drag through the tower" : "drag");
            }
        }
        if (inFlight) add("its landing");
        if (causes.empty()) add("none seen");
        return causes;
    }

    void PrintSummary() {
        std::printf("\nfalls by cause:\n");
        for (const auto& [what, n] : causeCount_)
            std::printf("  %3d  %s\n", n, what.c_str());
        std::printf("picks %d, of blocks still moving %d\n", picks_, movingPicks_);
        std::printf("falls by block:\n");
        for (const auto& [what, n] : pictureCount_)
            std::printf("  %3d  %s\n", n, what.c_str());
    }

    int picks_ = 0, movingPicks_ = 0;
    std::map<std::string, int> causeCount_;
    std::map<std::string, int> pictureCount_;
};

TEST_F(FallDiagnosticsTest, DISABLED_WhyTowersFall) {
    // TOVARO_FALL_SEEDS="first count" picks the games (default: 1 to 20).
    unsigned first = 1, count = 20;
    if (const char* seeds = std::getenv("TOVARO_FALL_SEEDS"))
        std::sscanf(seeds, "%u %u", &first, &count);
    for (unsigned seed = first; seed < first + count; ++seed) {
        PlayOne(seed);
        play_->removeFromParentAndCleanup(true);
        play_ = nullptr;
        frames(2);
    }
    PrintSummary();
}

}  // namespace
}  // namespace play_test
