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

#include "Scenes/Play/BlockContactListener.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/base/Clock.h"
#include "host/desktop/Autoplay.h"
#include "play/MergeFixture.h"

namespace play_test {
namespace {

// Frames of history kept per game (3 s at 60 frames a second).
constexpr size_t kHistoryFrames = 180;
// Frames between two printed samples of the fallen block's history.
constexpr size_t kSampleEvery = 15;
// The longest game (frames): 90 s of play and the fill, with room for time blocks.
constexpr int kGameFrames = 60 * 200;

// Takes the picture name from the block's type, which also picks the class to cast to, so the type
// must match the class of the object. The switch has no default: a type without a case falls
// through to "?".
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

// One block in one frame, in the units the report prints: x is points off the middle (negative to
// the left), y is points, angle is degrees, and the speeds stay in the physics world's metres a
// second. The pointer only serves to find the same block again by comparing addresses. The picture
// is a copy, so old samples can be printed after the block is gone.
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
// A throw waiting to be measured: the frame of the pick, its side, how many blocks lay above, and
// where each of those stood then. PlayOne compares these positions with the current ones 40 frames
// later.
struct Shear {
    int frame = 0;
    bool left = false;
    int above = 0;
    std::vector<std::pair<const Block*, float>> blocks;
};
// What happened in a frame, as text: the name of a watched sound, a line the bot said, or the
// indented note that the picked block was moving. Causes tells them apart by this exact text, so a
// change of wording here or in the bot's lines must be made there too.
struct Event {
    int frame = 0;
    std::string what;
};

// PlayOne plays one seed and watches it frame by frame; Report and Causes explain a fall from the
// history it kept. The counters live in the fixture, so they add up over all the seeds of a run
// until PrintSummary prints them.
class FallDiagnosticsTest : public PlayTest {
protected:
    // The seed is set before the screen starts, so the random choices made at the start of a game
    // come from it too. Each pass lets the bot act, runs one frame, then collects events, throws
    // and a sample from the state after that frame. It returns at the first fall or at the end of
    // the game.
    void PlayOne(unsigned seed) {
        engine::Random::seed(seed);
        StartScreen();
        std::vector<std::string> said;
        desktop::Autoplay bot([&](const std::string& line) { said.push_back(line); });
        std::deque<FrameSample> history;
        std::deque<Event> events;
        // Calls are numbered from the first one ever made, kept or dropped, because the log loses
        // its oldest entries. Starting at the current total leaves out the sounds made before the
        // loop.
        size_t audioSeen = Silent()->calls().size() + Silent()->droppedCalls();
        size_t saidSeen = 0;
        float middle = kWidth / 2;
        std::string leans;
        size_t mergesBefore = Merges();
        std::vector<Shear> shears;
        int traced = -1;
        for (int frame = 0; frame < kGameFrames; ++frame) {
            bot.beforeFrame();
            frames(1);
            // Pushes, by their sound; the bot's drags, by its lines.
            const auto& calls = Silent()->calls();
            size_t total = calls.size() + Silent()->droppedCalls();
            for (size_t i = audioSeen; i < total; ++i) {
                // Turns the running number into a place in the log: with 20 calls dropped, number
                // 25 is at 5. A call dropped before it was read gives a wrapped, huge value (10 -
                // 12 in size_t), which the next check skips.
                size_t at = i - Silent()->droppedCalls();
                if (at >= calls.size()) continue;
                const std::string& name = calls[at].name;
                // Only the end of the name is compared, so a folder in front of the file name does
                // not matter.
                for (const char* sound : kWatchedSounds)
                    if (name.size() >= std::strlen(sound) &&
                        name.compare(name.size() - std::strlen(sound), std::string::npos, sound) ==
                            0)
                        events.push_back({frame, sound});
            }
            audioSeen = total;
            for (; saidSeen < said.size(); ++saidSeen) {
                events.push_back({frame, said[saidSeen]});
                // What the finger took: a block still moving (falling in, or shaken).
                const Block* held = play_->GetDraggedBlock();
                // A pick is counted for a new line that comes while a block is held, so lines said
                // with nothing in hand only become events. The speed limit below is 1 metre a
                // second.
                if (held != nullptr && held->GetBody() != nullptr) {
                    b2Vec2 v = held->GetBody()->GetLinearVelocity();
                    ++picks_;
                    if (v.Length() > 1.0f) {
                        ++movingPicks_;
                        events.push_back({frame, "  (the block was moving)"});
                    }
                    // The blocks above it, to see how far the throw shifts them.
                    Shear shear;
                    shear.frame = frame;
                    shear.left = said[saidSeen].find("to the left") != std::string::npos;
                    int index = play_->GetBlockTower()->IndexOf(held);
                    // With 14 blocks, a pick at index 4 has 14 - 1 - 4 = 9 above it.
                    shear.above = static_cast<int>(Tower().size()) - 1 - index;
                    for (size_t i = static_cast<size_t>(index) + 1; i < Tower().size(); ++i)
                        shear.blocks.push_back({Tower()[i], Centre(Tower()[i]).x});
                    shears.push_back(shear);
                }
            }
            // Each throw is judged once, 40 frames after the pick, and then removed; erase returns
            // the next entry, so the loop must not step forward as well. A throw made less than 40
            // frames before the game ends is never counted, as the list ends with the game.
            for (auto it = shears.begin(); it != shears.end();) {
                if (frame - it->frame < 40) {
                    ++it;
                    continue;
                }
                // The mean shift of the blocks above that are still in the tower, towards the
                // side of the throw.
                float sum = 0;
                int n = 0;
                for (const auto& [block, x] : it->blocks) {
                    // The lookup must come before Centre: a block that has left the tower is
                    // skipped without being read.
                    if (play_->GetBlockTower()->IndexOf(block) < 0) continue;
                    sum += (Centre(block).x - x) * (it->left ? -1 : 1);
                    ++n;
                }
                if (n > 0) {
                    // Bands of four by the number of blocks above: 0 to 3 give band 0, 9 gives
                    // band 2, and everything from 12 up goes into band 3. Each throw adds its mean
                    // shift once, however many blocks it was taken over.
                    int band = std::min(it->above / 4, 3);
                    shearSum_[band] += sum / n;
                    shearCount_[band] += 1;
                    if (sum / n > 3) ++shearBig_[band];
                }
                it = shears.erase(it);
            }
            // Events are kept for 300 frames, longer than the history, because Causes looks up to
            // 60 frames before the oldest sample: 179 + 60 = 239 frames back. A longer history
            // needs this limit raised with it.
            while (!events.empty() && frame - events.front().frame > 300)
                events.pop_front();

            FrameSample sample;
            sample.frame = frame;
            sample.mark = Clock().GetPlayTimeMark();
            for (Block* block : Tower()) {
                // Blocks without a body are left out, so a place in the sample can be lower than
                // the block's index in the tower.
                if (block->GetBody() == nullptr) continue;
                b2Body* body = block->GetBody();
                sample.tower.push_back(
                    {block, PictureOf(block), body->GetPosition().x * kPointsPerMetre - middle,
                     body->GetPosition().y * kPointsPerMetre, body->GetAngle() * 57.29578f,
                     body->GetLinearVelocity().x, body->GetLinearVelocity().y});
            }
            history.push_back(sample);
            // Setting the variable to anything, even to nothing, turns the trace on. Every quarter
            // of a second it prints each block's first letter after "block_", its offset and its
            // tilt, then the events since the last print. The start value of -1 lets events of
            // frame 0 through.
            if (std::getenv("TOVARO_FALL_TRACE") != nullptr && frame % 15 == 0) {
                std::printf("  %5.2f s:", frame / 60.0);
                for (const BlockSample& b : sample.tower)
                    std::printf(" %c%.0f/%.0f", b.picture[6], b.x, b.angle);
                std::printf("\n");
                for (const Event& e : events)
                    if (e.frame > traced) std::printf("      %s\n", e.what.c_str());
                traced = frame;
            }
            // Notes the offset of the block furthest from the middle at this one frame, without
            // its side; what the tower did between two notes does not show.
            if (frame % 300 == 0) {
                float lean = 0;
                for (const BlockSample& b : sample.tower)
                    lean = std::max(lean, std::fabs(b.x));
                char text[32];
                std::snprintf(text, sizeof text, " %.0f", lean);
                leans += text;
            }
            if (history.size() > kHistoryFrames) history.pop_front();

            // The floor is checked before the play state, so a game that ends in the same frame as
            // a fall is reported as a fall. The sample of this frame is already in the history, so
            // Report sees the moment of contact as its last entry.
            const Block* fallen = FallenBlock();
            if (fallen != nullptr || play_->GetPlayState() >= PlayLayer::PLAY_STATE_ENDED)
                std::printf("seed %u: the tower's lean every 5 s:%s; merges %zu\n", seed,
                            leans.c_str(), Merges() - mergesBefore);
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

    // The merges so far, by their sound (the silent backend keeps its latest calls only, enough
    // for one game).
    size_t Merges() {
        size_t n = 0;
        for (const auto& call : Silent()->calls())
            if (call.name.find("Play_lineup.mp3") != std::string::npos) ++n;
        return n;
    }

    // The tower block that touches the floor and is not the bottom block, or null.
    const Block* FallenBlock() {
        // The ground is known by the address of its name constant, not by the text, so the body
        // must carry that very pointer.
        b2Body* ground = nullptr;
        for (b2Body* body = play_->GetWorld()->GetBodyList(); body != nullptr;
             body = body->GetNext())
            if (body->GetUserData().pointer ==
                reinterpret_cast<uintptr_t>(BlockContactListener::kGroundBodyName))
                ground = body;
        if (ground == nullptr) return nullptr;
        const std::vector<Block*>& tower = Tower();
        // The physics engine lists a contact as soon as the bounding boxes overlap, so being in
        // the list is not enough: IsTouching tells whether the shapes really meet.
        for (b2ContactEdge* edge = ground->GetContactList(); edge != nullptr; edge = edge->next) {
            if (!edge->contact->IsTouching()) continue;
            auto* block = reinterpret_cast<const Block*>(edge->other->GetUserData().pointer);
            if (block == nullptr || tower.empty() || block == tower.front()) continue;
            return block;
        }
        return nullptr;
    }

    // The history must hold at least one sample, since its first and last are read without a
    // check; PlayOne adds one before it calls this.
    void Report(unsigned seed, const Block* fallen, const std::deque<FrameSample>& history,
                const std::deque<Event>& events) {
        const FrameSample& last = history.back();
        // Counts places in the last sample, and stays -1 when the fallen block is not in it.
        int index = -1;
        for (size_t i = 0; i < last.tower.size(); ++i)
            if (last.tower[i].block == fallen) index = static_cast<int>(i);
        std::printf("seed %u: FALL at %.1f s (frame %d): the %s block, tower index %d of %zu\n",
                    seed, last.mark / 1000.0, last.frame, PictureOf(fallen), index,
                    last.tower.size());
        std::printf("  its last 3 s (dx from the middle, y, angle, vx, vy):\n");
        // Steps from the oldest sample. A full history of 180 frames gives twelve lines, from 179
        // / 60 = 2.98 s before the end to 14 / 60 = 0.23 s; the last frame itself appears under
        // "tower now". Samples taken before the block joined the tower print nothing.
        for (size_t i = 0; i < history.size(); i += kSampleEvery) {
            for (const BlockSample& s : history[i].tower)
                if (s.block == fallen)
                    std::printf("    -%4.2f s: dx %6.1f y %6.1f a %6.1f v (%5.2f, %5.2f)\n",
                                (last.frame - history[i].frame) / 60.0, s.x, s.y, s.angle, s.vx,
                                s.vy);
        }
        std::printf("  tower 3 s before (bottom first: picture dx angle):\n   ");
        // The 6 skips "block_", so "block_bomb.png" prints as "bomb.png".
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
        // The whole text is the key, and causes stand in the order of their events, so "drag,
        // push" and "push, drag" are counted apart.
        ++causeCount_[causes];
        ++pictureCount_[PictureOf(fallen)];
    }

    // When the fallen block left its rest (the frame after it last stood still), and what came
    // in the second before: a bomb, a drag (through the tower when the finger crossed the
    // middle), a merge, a push, or its own landing from the drop.
    std::string Causes(const Block* fallen, const std::deque<FrameSample>& history,
                       const std::deque<Event>& events) {
        // Each still sample moves the onset on, so the last one decides: still at frame 1000 gives
        // 1001. A block that never stood still keeps the oldest frame of the history. Still means
        // slow both ways and tilted by less than 3 degrees, so a block resting askew counts as
        // already leaving.
        int onset = history.front().frame;
        bool inFlight = false;
        for (const FrameSample& f : history)
            for (const BlockSample& s : f.tower) {
                if (s.block != fallen) continue;
                if (std::fabs(s.vx) < 0.3f && std::fabs(s.vy) < 0.5f && std::fabs(s.angle) < 3)
                    onset = f.frame + 1;
            }
        // The landing counts when the block came down faster than 3 metres a second within the 60
        // frames before the onset, that is, it dropped, stood still for a moment and then went.
        for (const FrameSample& f : history)
            for (const BlockSample& s : f.tower)
                if (s.block == fallen && f.frame < onset && f.frame >= onset - 60 && s.vy < -3)
                    inFlight = true;
        std::string causes;
        // Adds each cause once, by searching the text so far. "drag" is also found inside "drag
        // through the tower", so a plain drag after one through the tower adds nothing, while the
        // other order lists both.
        auto add = [&](const char* what) {
            if (causes.find(what) != std::string::npos) return;
            causes += causes.empty() ? std::string(what) : std::string(", ") + what;
        };
        for (const Event& e : events) {
            // For an onset at frame 1001 this keeps events from frame 941 to 1007.
            if (e.frame < onset - 60 || e.frame > onset + 6) continue;
            if (e.what == "Play_Boom.mp3") add("bomb");
            if (e.what == "Play_lineup.mp3") add("merge");
            if (e.what == "Play_pushed_box.mp3" || e.what == "Play_animal_angry.mp3") add("push");
            if (e.what == "  (the block was moving)") add("a moving block picked");
            float x = 0, y = 0;
            // Reads the position out of the bot's line; events without " at (x, y)" give no drag.
            // A block 20 points right of the middle and thrown left went across the tower, while
            // one 10 points right is a plain drag, as the first 15 points do not count.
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
        // Bands without a throw are skipped, which also keeps the average from dividing by zero.
        for (int band = 0; band < 4; ++band)
            if (shearCount_[band] > 0)
                std::printf(
                    "throws with %d to %d blocks above: %d, the blocks above moved %.2f pt "
                    "towards the throw on average, over 3 pt in %d\n",
                    band * 4, band * 4 + 3, shearCount_[band], shearSum_[band] / shearCount_[band],
                    shearBig_[band]);
        std::printf("falls by block:\n");
        for (const auto& [what, n] : pictureCount_)
            std::printf("  %3d  %s\n", n, what.c_str());
    }

    int picks_ = 0, movingPicks_ = 0;
    // Per band: the sum of the mean shifts in points, the number of throws behind it, and how many
    // of them shifted the blocks by more than 3 points.
    float shearSum_[4] = {};
    int shearCount_[4] = {}, shearBig_[4] = {};
    std::map<std::string, int> causeCount_;
    std::map<std::string, int> pictureCount_;
};

TEST_F(FallDiagnosticsTest, DISABLED_WhyTowersFall) {
    // TOVARO_FALL_SEEDS="first count" picks the games (default: 1 to 20).
    unsigned first = 1, count = 20;
    // A single number sets only the first seed: "5" plays 5 to 24, "5 3" plays 5, 6 and 7.
    if (const char* seeds = std::getenv("TOVARO_FALL_SEEDS"))
        std::sscanf(seeds, "%u %u", &first, &count);
    for (unsigned seed = first; seed < first + count; ++seed) {
        PlayOne(seed);
        // The old layer leaves the scene and its pointer is cleared before the next seed starts a
        // new game; the two frames run in between with no game on screen.
        play_->removeFromParentAndCleanup(true);
        play_ = nullptr;
        frames(2);
    }
    PrintSummary();
}

// The tower's answer to each thing that happens to it, one at a time, on a straight tower of 14
// after 21 s of play (rotation free, pushes on, the alignment at 0.6): a push, a throw from each
// height, a bomb at each height, a leaning tower's throw. The animals are shielded so that only
// the event under test moves blocks.
class PhysicsPrimitivesTest : public MergeTest {
protected:
    // The lean grows with the height: at 2 points a block the bottom one stays and the top one,
    // index 13, starts 26 points to the right. The second of frames at the end lets the tower
    // settle, so the event meets it as it stands then, not at the exact lean given. The label of
    // the push case counts on blue being colour 0, which puts it at 0, 4, 8 and 12.
    void Straight(float leanPerBlock = 0) {
        // Four colours in turn: no run of three, so no merge moves anything.
        std::vector<Piece> pieces;
        for (int i = 0; i < PlayLayer::kTowerSize; ++i)
            pieces.push_back(Colour(static_cast<BlockColor>(i % 4)));
        Paint(pieces, false);
        if (leanPerBlock != 0)
            for (size_t i = 0; i < Tower().size(); ++i) {
                b2Body* body = Tower()[i]->GetBody();
                body->SetTransform(
                    body->GetPosition() +
                        b2Vec2(leanPerBlock * static_cast<float>(i) / kPointsPerMetre, 0),
                    0);
            }
        frames(60);
    }
    void Ready() {
        // The shield goes up before the time is skipped, so the animals cannot disturb the tower
        // in the frames that follow.
        StartPlaying();
        Flags().attackShield = true;
        SkipPlayTime(22000);
        frames(70);  // the second mark follows
    }
    // Runs `n` frames and prints the largest offset from the middle and tilt of the tower's
    // blocks, and whether the game ended.
    void Watch(const char* what, int n = 180) {
        // The largest values cover the whole watch, the end value only its last frame. The tower
        // is read anew each frame, so a thrown block counts until it leaves the tower, and a new
        // one from the moment it joins.
        float dx = 0, angle = 0;
        for (int i = 0; i < n; ++i) {
            frames(1);
            for (Block* block : Tower()) {
                if (block->GetBody() == nullptr) continue;
                dx = std::max(dx, std::fabs(Centre(block).x - kWidth / 2));
                angle = std::max(angle, std::fabs(block->GetBody()->GetAngle() * 57.29578f));
            }
        }
        float endDx = 0;
        for (Block* block : Tower())
            if (block->GetBody() != nullptr)
                endDx = std::max(endDx, std::fabs(Centre(block).x - kWidth / 2));
        std::printf(
            "%-44s largest offset %6.1f pt (%5.1f at the end), tilt %5.1f deg, %s\n", what, dx,
            endDx, angle,
            play_->GetPlayState() >= PlayLayer::PLAY_STATE_ENDED ? "GAME OVER" : "standing");
    }
    // Every block off the middle by more than 3 points is dragged back to the middle, from the
    // top down, held there a quarter of a second and let go.
    void NudgeAll() {
        // The index is unsigned, so it is tested before it is lowered; a test for i >= 0 would
        // never end.
        for (size_t i = Tower().size(); i-- > 0;) {
            engine::Vec2 from = Centre(Tower()[i]);
            if (std::fabs(from.x - kWidth / 2) <= 3) continue;
            engine::Director* d = Director();
            engine::Vec2 px = d->convertToUI(from);
            d->queueTouchBegin(1, px.x, px.y);
            frames(1);
            // The block travels for six frames and stays at the middle for the other nine: one
            // that starts 12 points off has moved 6 at k = 3 and all 12 from k = 6 on.
            for (int k = 1; k <= 15; ++k) {
                engine::Vec2 p = d->convertToUI(
                    from + engine::Vec2((kWidth / 2 - from.x) * std::min(1.0f, k / 6.0f), 0));
                d->queueTouchMove(1, p.x, p.y);
                frames(1);
            }
            d->queueTouchEnd(1, px.x, px.y);
            frames(1);
        }
    }
    // Throws to the right. Fewer steps over the same distance make a faster throw: 260 points in
    // 14 steps is about 19 a step, in 2 steps 130.
    void ThrowAt(size_t index, int steps = 14, float distance = 260) {
        engine::Vec2 from = Centre(Tower()[index]);
        Drag(from, from + engine::Vec2(distance, 0), steps);
    }
};

TEST_F(PhysicsPrimitivesTest, DISABLED_OneEventAtATime) {
    struct Case {
        std::string what;
        std::function<void()> run;
        float lean;
    };
    auto text = [](const char* format, auto... values) {
        char line[96];
        std::snprintf(line, sizeof line, format, values...);
        return std::string(line);
    };
    // The cases are only collected here and run in the loop at the end, so their lambdas must copy
    // the loop values; a reference would outlive its variable.
    std::vector<Case> cases;
    for (float force : {0.4f, 0.9f}) {
        std::string what = text("push of the blues (0, 4, 8, 12) at %.1f m/s", force);
        cases.push_back(
            {what, [this, force]() { this->play_->ApplyForceToColorBlocks(COLOR_BLUE, force); },
             0});
    }
    for (size_t index : {0u, 3u, 6u, 9u, 12u, 13u}) {
        std::string what = text("throw of block %zu", index);
        cases.push_back({what, [this, index]() { this->ThrowAt(index); }, 0});
    }
    for (size_t index : {0u, 6u, 12u}) {
        for (float lean : {1.0f, 2.0f, 4.0f}) {
            std::string what = text("throw of block %zu, leaning %.0f pt a block", index, lean);
            cases.push_back({what, [this, index]() { this->ThrowAt(index); }, lean});
        }
    }
    for (int hold : {0, 6, 20}) {
        std::string what = text("block 6 moved 30 left, held %d", hold);
        cases.push_back(
            {what,
             [this, hold]() {
                 // The blocks are held by pointer, so the shifts printed at the end belong to the
                 // same three even if their indexes change.
                 Block* moved = this->Tower()[6];
                 Block* above = this->Tower()[7];
                 Block* top = this->Tower()[13];
                 float x7 = Centre(above).x, x13 = Centre(top).x;
                 engine::Vec2 from = Centre(moved);
                 engine::Director* d = this->Director();
                 engine::Vec2 px = d->convertToUI(from);
                 d->queueTouchBegin(1, px.x, px.y);
                 this->frames(1);
                 // Three frames of travel, 10 points each, then the hold: 0 lets go on arrival, 20
                 // keeps the block there for a third of a second.
                 for (int k = 1; k <= 3 + hold; ++k) {
                     engine::Vec2 p =
                         d->convertToUI(from + engine::Vec2(-30 * std::min(1.0f, k / 3.0f), 0));
                     d->queueTouchMove(1, p.x, p.y);
                     this->frames(1);
                 }
                 d->queueTouchEnd(1, px.x, px.y);
                 this->frames(60);
                 std::printf("  moved %.1f, the one above %.1f, the top %.1f\n",
                             Centre(moved).x - from.x, Centre(above).x - x7, Centre(top).x - x13);
             },
             0});
    }
    for (float lean : {1.0f, 2.0f, 4.0f}) {
        // The tower left alone is the measure for the nudges: both start from the same lean.
        std::string what = text("nothing, leaning %.0f pt a block", lean);
        cases.push_back({what, []() {}, lean});
        what = text("nudges back, leaning %.0f pt a block", lean);
        cases.push_back({what, [this]() { this->NudgeAll(); }, lean});
    }
    for (size_t index : {0u, 6u}) {
        for (int steps : {2, 4, 8, 28}) {
            for (float lean : {0.0f, 2.0f}) {
                std::string what =
                    text("throw of %zu in %d frames, leaning %.0f", index, steps, lean);
                cases.push_back(
                    {what, [this, index, steps]() { this->ThrowAt(index, steps); }, lean});
            }
        }
    }
    for (size_t index : {0u, 4u, 8u, 12u, 13u}) {
        std::string what = text("bomb at %zu explodes", index);
        cases.push_back({what,
                         [this, index]() {
                             // The place is read before the block is destroyed, as the old block
                             // must not be touched afterwards. No frame runs until the bomb has
                             // taken the same index and position, so the blocks above have no time
                             // to drop into the gap.
                             Block* old = this->Tower()[index];
                             engine::Vec2 place = Centre(old);
                             this->play_->DestroyBlock(old, true);
                             BombBlock* bomb = BombBlock::create();
                             PlayLayer::BlockPlaceInfo placement;
                             placement.block = bomb;
                             placement.towerIndex = static_cast<int>(index);
                             placement.position = place;
                             this->play_->AddNewBlockAtPosition(nullptr, placement, true);
                             this->frames(30);
                             // The clock is moved on before UpdateTime, so the bomb meets the
                             // later time in that call instead of waiting for it frame by frame.
                             engine::Clock::advance(10);
                             bomb->UpdateTime(0);
                         },
                         0});
    }
    // Every case gets a game of its own, so nothing carries over. Ready must come before Straight,
    // which paints the tower of the game just started, and Watch follows the event for 180 more
    // frames, or 3 seconds.
    for (const Case& c : cases) {
        Ready();
        Straight(c.lean);
        c.run();
        Watch(c.what.c_str());
        play_->removeFromParentAndCleanup(true);
        play_ = nullptr;
        frames(2);
    }
}

}  // namespace
}  // namespace play_test
