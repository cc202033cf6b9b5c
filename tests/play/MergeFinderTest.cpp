// The merge search on painted towers, before any frame runs: which blocks the run finder takes for
// a colour run and for an upgrade run, and what the planner makes of a run: the record, the
// damaged blocks' neighbours, the contact test, the wait for a pending merge it reaches over.
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "play/MergeFixture.h"

namespace play_test {
namespace {

struct FinderCase {
    const char* name;
    std::vector<Piece> tower;     // painted as it stands, nothing added
    std::vector<int> colorRun;    // tower indices, empty: no colour run
    std::vector<int> upgradeRun;  // tower indices, empty: no upgrade run
};

void PrintTo(const FinderCase& c, std::ostream* os) {
    *os << c.name;
}

class RunFinderTest : public MergeTest, public ::testing::WithParamInterface<FinderCase> {
protected:
    std::vector<int> Find(BlockType type) {
        auto blocks = std::make_shared<std::vector<Block*>>();
        bool found = play_->UpdateBlock(false, type, blocks);
        EXPECT_EQ(found, !blocks->empty() && blocks->size() >= 3u);
        return found ? Indices(*blocks) : std::vector<int>();
    }
};

TEST_P(RunFinderTest, FindsTheRunOfEachKind) {
    const FinderCase& c = GetParam();
    StartPlaying();
    Paint(c.tower, false);
    EXPECT_EQ(Find(BLOCK_COLOR), c.colorRun);
    EXPECT_EQ(Find(BLOCK_UPGRADE), c.upgradeRun);
}

INSTANTIATE_TEST_SUITE_P(
    Towers, RunFinderTest,
    ::testing::Values(
        FinderCase{"ThreeBlue", {B, B, B, G, Y}, {0, 1, 2}, {}},
        FinderCase{"ThreeBlueOnTop", {G, B, B, B}, {1, 2, 3}, {}},
        FinderCase{"ACoinBlockJoins", {B, Coin, B, B, G}, {0, 1, 2, 3}, {}},
        FinderCase{"RedBreaksBlue", {B, B, R, B, G, Y}, {}, {}},
        FinderCase{"BronzeIsSkipped", {B, B, Bronze, B, G}, {0, 1, 3}, {}},
        FinderCase{"AJokerBelowStartsTheRun", {R, Coin, B, B, B, G}, {1, 2, 3, 4}, {}},
        FinderCase{"TwoJokersBelowOnlyTheUpperJoins", {Coin, Time, B, B, B, G}, {1, 2, 3, 4}, {}},
        FinderCase{"AJokerWithNoColourAboveEndsIt", {B, B, B, Coin, Phase}, {0, 1, 2, 3}, {}},
        FinderCase{
            "ObstructionsAndBombsJoin", {B, Obstruction(2), B, Bomb(), B, G}, {0, 1, 2, 3, 4}, {}},
        FinderCase{"TwoBlueAreNoRun", {B, B, G, G, Y}, {}, {}},
        FinderCase{"ThreeBronze", {Bronze, Bronze, Bronze, G}, {}, {0, 1, 2}},
        FinderCase{"ThreeBronzeOnTop", {G, Bronze, Bronze, Bronze}, {}, {1, 2, 3}},
        FinderCase{"AColourBlockBreaksBronze", {Bronze, Bronze, B, Bronze, G}, {}, {}},
        FinderCase{"ACoinBlockJoinsBronze", {Bronze, Coin, Bronze, Bronze, G}, {}, {0, 1, 2, 3}},
        FinderCase{"TheLowerLevelEnds", {Silver, Silver, Bronze, Bronze, Bronze, G}, {}, {2, 3, 4}},
        FinderCase{"ADiamondEndsGold", {Gold, Gold, Gold, Diamond}, {}, {0, 1, 2}},
        FinderCase{"DiamondsNeverRun", {Diamond, Diamond, Diamond, G}, {}, {}},
        FinderCase{"BothKinds", {Silver, B, Silver, B, Silver, B, G}, {1, 3, 5}, {}},
        FinderCase{"ColoursBelowAndBronzeAbove",
                   {Y, Y, Y, Bronze, Bronze, Bronze, G},
                   {0, 1, 2},
                   {3, 4, 5}}));

TEST_F(MergeTest, BlocksOfAPendingMergeNeitherJoinNorBreakARun) {
    StartPlaying();
    Paint({B, B, R, B, G, Y}, false);
    Tower()[2]->SetIsUpgrading(true);
    auto blocks = std::make_shared<std::vector<Block*>>();
    ASSERT_TRUE(play_->UpdateBlock(false, BLOCK_COLOR, blocks));
    EXPECT_EQ(Indices(*blocks), (std::vector<int>{0, 1, 3}));
}

struct PlanCase {
    const char* name;
    std::vector<Piece> tower;  // filled up to the tower's full size
    std::vector<int> blocks;   // the record's blocks by tower index, in order
    int level;
    int color;
    bool damaged;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PlannerTest : public MergeTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlannerTest, PlansTheRunAndItsDamagedBlocksNeighbours) {
    const PlanCase& c = GetParam();
    StartPlaying();
    Paint(c.tower);
    play_->UpdateAI();

    const auto& merges = play_->GetPendingMerges();
    ASSERT_EQ(merges.size(), 1u);
    const PlayLayer::BlockUpgradeInfo& record = *merges.front();
    EXPECT_EQ(record.type, BLOCK_COLOR);
    EXPECT_EQ(record.level, c.level);
    EXPECT_EQ(record.color, c.color);
    EXPECT_EQ(record.damaged, c.damaged);
    EXPECT_EQ(record.obstructionCode, 3);
    EXPECT_FLOAT_EQ(record.blinkTime, 1.0f);
    EXPECT_EQ(Indices(*record.blocks), c.blocks);
    for (size_t i = 0; i < Tower().size(); ++i) {
        bool planned =
            std::find(c.blocks.begin(), c.blocks.end(), static_cast<int>(i)) != c.blocks.end();
        EXPECT_EQ(Tower()[i]->GetIsUpgrading(), planned) << i;
        EXPECT_EQ(Tower()[i]->GetMaskSprite() != nullptr, planned) << i;  // blinking
    }
    // The dump shows the pending merge.
    EXPECT_EQ(Dump("play.merges.length").asInt(), 1);
    EXPECT_EQ(Dump("play.merges.0.type").asInt(), BLOCK_COLOR);
    EXPECT_EQ(Dump("play.merges.0.level").asInt(), c.level);
    EXPECT_EQ(Dump("play.merges.0.color").asInt(), c.color);
    Json::Value indices = Dump("play.merges.0.blocks");
    ASSERT_EQ(indices.size(), c.blocks.size());
    for (Json::ArrayIndex i = 0; i < indices.size(); ++i)
        EXPECT_EQ(indices[i].asInt(), c.blocks[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlannerTest,
    ::testing::Values(
        PlanCase{"ThreeBlue", {R, B, B, B}, {1, 2, 3}, 0, COLOR_BLUE, false},
        PlanCase{"AJokerAtTheBottomJoins", {Coin, B, B, B}, {0, 1, 2, 3}, 0, COLOR_BLUE, false},
        // A damaged block swallows the block below and the block above the run, lower first.
        PlanCase{
            "DamagedSwallowsBelowAndAbove", {Y, Bd, B, B, R}, {1, 2, 3, 0, 4}, 0, COLOR_BLUE, true},
        // A swallowed upgrade block adds its level.
        PlanCase{
            "ASwallowedGoldAddsThree", {Gold, Bd, B, B, R}, {1, 2, 3, 0, 4}, 3, COLOR_BLUE, true},
        PlanCase{"LevelsAddUpToFourAtMost",
                 {Gold, Bd, B, B, Silver},
                 {1, 2, 3, 0, 4},
                 4,
                 COLOR_BLUE,
                 true},
        // A diamond is never swallowed; the bottom has nothing below it.
        PlanCase{
            "NoDiamondNoBelowTheBottom", {Bd, B, B, Diamond, R}, {0, 1, 2}, 0, COLOR_BLUE, true},
        // Two damaged blocks reach two blocks out on each side.
        PlanCase{"TwoDamagedReachTwoOut",
                 {R, Y, Bd, Bd, B, R, Y},
                 {2, 3, 4, 1, 5, 0, 6},
                 0,
                 COLOR_BLUE,
                 true}));

TEST_F(MergeTest, AMergeStopsTheFuseOfItsBombs) {
    StartPlaying();
    Paint({B, Bomb(), B, B});
    auto* bomb = static_cast<BombBlock*>(Tower()[1]);
    ASSERT_TRUE(bomb->IsFuseRunning());
    play_->UpdateAI();
    EXPECT_EQ(FirstMerge(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(bomb->IsFuseRunning());
}

TEST_F(MergeTest, ARunThatDoesNotRestOnItselfWaitsUntilItLands) {
    StartPlaying();
    // The third blue (and everything above it) hangs 40 points above the second.
    Paint({B, B, Above(B, 40), G, Y});
    play_->UpdateAI();
    EXPECT_TRUE(play_->GetPendingMerges().empty());
    EXPECT_FALSE(Tower()[0]->GetIsUpgrading());
    ASSERT_TRUE(RunUntil([&] { return !play_->GetPendingMerges().empty(); }, 60));
    EXPECT_EQ(FirstMerge(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(play_->GetBlockTower()->IsNextBlockContacted(Tower()[1]));
}

TEST_F(MergeTest, ARunOverThePendingMergesFirstBlockWaitsForIt) {
    StartPlaying();
    Paint({B, B, R, R, R, B});
    play_->UpdateAI();
    EXPECT_EQ(FirstMerge(), (std::vector<int>{2, 3, 4}));
    // The blue run 0, 1, 5 is found now that the reds are upgrading, but it reaches over the
    // first red: it waits.
    auto blocks = std::make_shared<std::vector<Block*>>();
    ASSERT_TRUE(play_->UpdateBlock(false, BLOCK_COLOR, blocks));
    EXPECT_EQ(Indices(*blocks), (std::vector<int>{0, 1, 5}));
    play_->UpdateAI();
    EXPECT_EQ(play_->GetPendingMerges().size(), 1u);
    EXPECT_FALSE(Tower()[0]->GetIsUpgrading());
}

TEST_F(MergeTest, ARunBesideThePendingMergeIsPlannedToo) {
    StartPlaying();
    Paint({B, B, B, G, R, R, R});
    play_->UpdateAI();
    play_->UpdateAI();
    ASSERT_EQ(play_->GetPendingMerges().size(), 2u);
    EXPECT_EQ(Indices(*play_->GetPendingMerges()[1]->blocks), (std::vector<int>{4, 5, 6}));
}

TEST_F(MergeTest, DamagedBlocksAreReportedAtTheirQuestLevel) {
    // Quest level 4 counts damaged blocks in merges in quest 46 (target 2): a run with two
    // damaged blocks meets it at once.
    QuestManager* quests = QuestManager::Instance();
    quests->SetCurLevel(4);
    ASSERT_EQ(QuestInformation::Instance()->GetCompleteMaxCnt(46), std::vector<int>{2});
    StartPlaying();
    Paint({R, Bd, Bd, B, Y});
    play_->UpdateAI();
    ASSERT_FALSE(play_->GetPendingMerges().empty());
    EXPECT_EQ(quests->GetQuestCompleteCnt(46), std::vector<int>{2});
    EXPECT_TRUE(quests->IsSuccess(46));
}

}  // namespace
}  // namespace play_test
