// The autoplay bot on painted towers: it waits for the tower to stand still, feeds an upgraded
// block before any colour block, leaves blocks that blink before a merge alone, puts a block
// that stands off the middle back, and says why a game ended; and its choice of the block to
// take, case by case.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/Autoplay.h"
#include "play/MergeFixture.h"

namespace play_test {
namespace {

class AutoplayTest : public MergeTest {
protected:
    void SetUp() override {
        MergeTest::SetUp();
        bot_ = std::make_unique<desktop::Autoplay>(
            [this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        bot_.reset();
        MergeTest::TearDown();
    }
    /// The bot looks and acts before each of `n` frames.
    void Play(int n) {
        for (int i = 0; i < n; ++i) {
            bot_->beforeFrame();
            frames(1);
        }
    }
    /// The bot plays until `done`, at most `limit` frames; true when `done` came.
    bool PlayUntil(const std::function<bool()>& done, int limit) {
        return RunUntil(
            [&] {
                bot_->beforeFrame();
                return done();
            },
            limit);
    }
    /// A tower of 14 in which taking any one block brings no three alike together: the four
    /// colours in turn, with `pieces` from the bottom up in place of the first ones.
    void PaintWithoutRuns(std::vector<Piece> pieces) {
        const Piece cycle[] = {G, Y, R, B};
        for (size_t i = pieces.size(); i < static_cast<size_t>(PlayLayer::kTowerSize); ++i)
            pieces.push_back(cycle[i % 4]);
        Paint(pieces, false);
    }
    /// The colours the animals on screen eat (left, right) and the two nobody eats; the bot sees
    /// the animals by their pictures, so the tests paint with whatever animals the game chose.
    void LearnColours() {
        left_ = Colour(Enemies()->GetEnemyColor(ENEMY_LEFT));
        right_ = Colour(Enemies()->GetEnemyColor(ENEMY_RIGHT));
        std::vector<Piece> others;
        for (int c = 0; c < kBlockColorCount; ++c)
            if (c != left_.value && c != right_.value)
                others.push_back(Colour(static_cast<BlockColor>(c)));
        other_ = others[0];
        another_ = others[1];
    }
    /// A full tower of `pieces` from the bottom up, then blocks nobody eats, never three alike.
    void PaintUneaten(std::vector<Piece> pieces) {
        for (size_t i = pieces.size(); i < static_cast<size_t>(PlayLayer::kTowerSize); ++i)
            pieces.push_back(i % 2 == 0 ? other_ : another_);
        Paint(pieces, false);
    }
    std::string LinesSaid() const {
        std::string all;
        for (const std::string& line : lines_)
            all += line + "\n";
        return all;
    }

    std::unique_ptr<desktop::Autoplay> bot_;
    std::vector<std::string> lines_;
    Piece left_, right_, other_, another_;
};

TEST_F(AutoplayTest, AnUpgradedBlockIsFedFirstAndStartsItsBuff) {
    StartPlaying();
    PaintWithoutRuns({G, Y, R, B, Bronze});  // blocks of both animals above it could be fed too
    Block* bronze = Tower()[4];
    std::vector<desktop::Autoplay::SeenBlock> seen =
        desktop::Autoplay::seeBlocks(Director()->getRunningScene());
    ASSERT_EQ(seen.size(), 14u);
    int upgraded = 0;
    for (const auto& block : seen)
        if (block.level == kUpgradeLevelBronze) ++upgraded;
    EXPECT_EQ(upgraded, 1);

    ASSERT_TRUE(PlayUntil([&] { return bot_->dragCount() > 0; }, 120));
    EXPECT_NE(lines_.back().find("block_bronze.png"), std::string::npos) << lines_.back();
    ASSERT_TRUE(PlayUntil([&] { return play_->GetBlockTower()->IndexOf(bronze) < 0; }, 60));
    EXPECT_EQ(play_->GetScoreMultiplier(), 4);  // the x4 buff runs
}

TEST_F(AutoplayTest, NothingIsTouchedWhileTheTowerMoves) {
    StartPlaying();
    PaintWithoutRuns({});  // all four colours: something is always eaten
    // The top block is still falling onto the tower: the bot waits until it has landed and
    // everything has stood still for a while.
    b2Body* top = Tower().back()->GetBody();
    top->SetTransform(top->GetPosition() + b2Vec2(0, 150 / kPointsPerMetre), 0);
    int frames = 0;
    ASSERT_TRUE(PlayUntil(
        [&] {
            ++frames;
            return bot_->dragCount() > 0;
        },
        240));
    EXPECT_LT(std::fabs(top->GetLinearVelocity().y), 0.1f);
    EXPECT_GT(frames, desktop::Autoplay::kStillFrames + 10);  // the fall, then the wait
}

TEST_F(AutoplayTest, BlinkingBlocksAreLeftAlone) {
    StartPlaying();
    LearnColours();
    // The only blocks the animals eat are about to merge.
    PaintUneaten({left_, left_, left_});
    play_->UpdateAI();
    ASSERT_EQ(FirstMerge(), (std::vector<int>{0, 1, 2}));
    int blinking = 0;
    for (const auto& block : desktop::Autoplay::seeBlocks(Director()->getRunningScene()))
        if (block.blinking) ++blinking;
    EXPECT_EQ(blinking, 3);
    Play(40);  // the merge is still to come, and the bot has looked long enough to act
    EXPECT_FALSE(play_->GetPendingLists().merges.empty());
    EXPECT_EQ(bot_->dragCount(), 0);
}

TEST_F(AutoplayTest, ABlockOffTheMiddleIsPutBack) {
    StartPlaying();
    LearnColours();
    // Nothing in the tower is eaten, so the bot only straightens it.
    PaintUneaten({});
    Block* shifted = Tower()[6];
    b2Body* body = shifted->GetBody();
    body->SetTransform(body->GetPosition() + b2Vec2(25 / kPointsPerMetre, 0), 0);
    ASSERT_TRUE(PlayUntil(
        [&] { return std::fabs(Centre(shifted).x - kWidth / 2) < 2 && !play_->GetMouseJoint(); },
        180));
    Play(60);
    EXPECT_LT(std::fabs(Centre(shifted).x - kWidth / 2), desktop::Autoplay::kNudgeOffset + 1);
    EXPECT_EQ(play_->GetBlockTower()->IndexOf(shifted), 6);  // put back, not thrown
    EXPECT_EQ(bot_->dragCount(), 0);
}

TEST_F(AutoplayTest, TheChoiceOfTheBlockToTake) {
    using Kind = desktop::Autoplay::Kind;
    // The left animal eats blue (b), the right one red (r); nobody eats green (g) or yellow (y).
    struct Seen {
        char what = 'g';        // b, r, g, y: a colour block; u: bronze
        float dx = 0;           // points off the middle
        bool blinking = false;  // about to merge
    };
    struct Case {
        const char* what;
        std::vector<Seen> tower;  // from the bottom up
        int waitedLeft, waitedRight;
        int expected;       // the tower index taken, -1 none
        bool expectedLeft;  // to the left animal
    };
    const Case cases[] = {
        {"the top block", {{'g'}, {'y'}, {'g'}, {'y'}, {'b'}}, 0, 0, 4, true},
        {"an upgraded block before colour blocks, to the animal that waited longer",
         {{'g'}, {'y'}, {'u'}, {'y'}, {'r'}},
         0,
         50,
         2,
         false},
        {"a block whose going makes a merge",
         {{'g'}, {'g'}, {'b'}, {'g'}, {'y'}, {'r'}},
         0,
         0,
         2,
         true},
        {"a column that drops straight", {{'y'}, {'b'}, {'g'}, {'r'}, {'y', 20}}, 0, 0, 1, true},
        {"the angry animal's food, a little deeper", {{'y'}, {'b'}, {'g'}, {'r'}}, 200, 0, 1, true},
        {"but not much deeper", {{'b'}, {'g'}, {'y'}, {'g'}, {'y'}, {'r'}}, 200, 0, 5, false},
        {"nothing dragged across the tower", {{'r'}, {'y'}, {'b', 30}, {'g'}}, 0, 0, 0, false},
        {"nothing about to merge", {{'r', 0, true}, {'g'}, {'y'}}, 0, 0, -1, false},
    };
    std::vector<desktop::Autoplay::SeenAnimal> animals = {{COLOR_BLUE, {0, 375}, 40},
                                                          {COLOR_RED, {kWidth, 375}, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<desktop::Autoplay::SeenBlock> tower;
        for (const Seen& seen : c.tower) {
            desktop::Autoplay::SeenBlock block;
            block.kind = seen.what == 'u' ? Kind::Upgrade : Kind::Colour;
            block.level = seen.what == 'u' ? kUpgradeLevelBronze : 0;
            block.color = seen.what == 'b'   ? COLOR_BLUE
                          : seen.what == 'r' ? COLOR_RED
                          : seen.what == 'g' ? COLOR_GREEN
                          : seen.what == 'y' ? COLOR_YELLOW
                                             : -1;
            block.centre = engine::Vec2(kWidth / 2 + seen.dx,
                                        kFloor + 30 + 61 * static_cast<float>(tower.size()));
            block.blinking = seen.blinking;
            tower.push_back(block);
        }
        const int waited[2] = {c.waitedLeft, c.waitedRight};
        desktop::Autoplay::Choice choice = desktop::Autoplay::choose(tower, animals, waited);
        int taken = choice.block ? static_cast<int>(choice.block - tower.data()) : -1;
        EXPECT_EQ(taken, c.expected);
        if (taken >= 0) {
            EXPECT_EQ(choice.left, c.expectedLeft);
        }
    }
}

TEST_F(AutoplayTest, TheEndSaysWhichBlockFell) {
    StartPlaying();
    LearnColours();
    PaintUneaten({});
    Play(20);
    // The top block lands on the floor beside the tower.
    b2Body* top = Tower().back()->GetBody();
    top->SetTransform(b2Vec2(150 / kPointsPerMetre, (kFloor + 40) / kPointsPerMetre), 0);
    const std::string picture = ColorBlock::FrameName(static_cast<BlockColor>(another_.value));
    ASSERT_TRUE(PlayUntil([&] { return !bot_->records().empty(); }, 120));
    const desktop::Autoplay::GameRecord& record = bot_->records().front();
    EXPECT_EQ(record.end, std::string("a block fell to the floor: the ") + picture + " block");
    EXPECT_EQ(record.fallen, picture);
    const std::string end = "a block fell to the floor: the " + picture + " block";
    EXPECT_NE(LinesSaid().find("the game has ended (" + end + "; score "), std::string::npos)
        << LinesSaid();
    std::string report = bot_->report();
    EXPECT_NE(report.find("| 1 | " + end + " |"), std::string::npos) << report;
    EXPECT_NE(report.find("| " + end + " | 1 (100.0 %) |"), std::string::npos) << report;
}

TEST_F(AutoplayTest, TheEndSaysTimeOver) {
    StartPlaying();
    LearnColours();
    PaintUneaten({});
    Play(20);
    LeaveTimeMs(1000);  // the clock runs out a second into the game
    ASSERT_TRUE(PlayUntil([&] { return !bot_->records().empty(); }, 300)) << LinesSaid();
    const desktop::Autoplay::GameRecord& record = bot_->records().front();
    EXPECT_EQ(record.end, "time over");
    EXPECT_EQ(record.fallen, "");
    EXPECT_GT(record.seconds, 0.9);
    EXPECT_LT(record.seconds, 3.0);
    std::string report = bot_->report();
    EXPECT_NE(report.find("| time over | 1 (100.0 %) |"), std::string::npos) << report;
    EXPECT_NE(report.find("| length (s) |"), std::string::npos) << report;
}

}  // namespace
}  // namespace play_test
