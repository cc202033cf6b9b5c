// The merge search: which blocks the run finder takes for a colour run and for an upgrade run,
// and what the planner makes of a run (the record, the damaged blocks' neighbours), on plain
// towers without a play screen; then on painted towers of a live game, before any frame runs:
// the blink and the dump, the bombs' fuses, the contact test, the wait for a pending merge it
// reaches over, the quests.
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

class RunFinderTest : public PlainTowerTest, public ::testing::WithParamInterface<FinderCase> {
protected:
    std::vector<int> Find(BlockType type) {
        std::vector<Block*> blocks;
        bool found = MergePlanner::FindRun(type, tower_.GetTower(), blocks);
        EXPECT_EQ(found, !blocks.empty() && blocks.size() >= 3u);
        return found ? Indices(blocks) : std::vector<int>();
    }
};

TEST_P(RunFinderTest, FindsTheRunOfEachKind) {
    const FinderCase& c = GetParam();
    Stack(c.tower);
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

TEST_F(PlainTowerTest, BlocksOfAPendingMergeNeitherJoinNorBreakARun) {
    Stack({B, B, R, B, G, Y});
    At(2)->SetIsUpgrading(true);
    std::vector<Block*> blocks;
    ASSERT_TRUE(MergePlanner::FindRun(BLOCK_COLOR, tower_.GetTower(), blocks));
    EXPECT_EQ(Indices(blocks), (std::vector<int>{0, 1, 3}));
}

struct PlanCase {
    const char* name;
    std::vector<Piece> tower;  // as it stands
    std::vector<int> blocks;   // the record's blocks by tower index, in order
    int level;
    int color;
    int damaged;  // damaged blocks in the run
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PlannerTest : public PlainTowerTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlannerTest, PlansTheRunAndItsDamagedBlocksNeighbours) {
    const PlanCase& c = GetParam();
    Stack(c.tower);
    MergePlanner::Plan plan = planner_.PlanMerge(BLOCK_COLOR);

    ASSERT_EQ(pending_.merges.size(), 1u);
    const PlayLayer::BlockUpgradeInfo& record = *pending_.merges.front();
    EXPECT_EQ(plan.merge, &record);
    EXPECT_EQ(plan.damaged, c.damaged);
    EXPECT_EQ(record.type, BLOCK_COLOR);
    EXPECT_EQ(record.level, c.level);
    EXPECT_EQ(record.color, c.color);
    EXPECT_EQ(record.damaged, c.damaged > 0);
    EXPECT_EQ(record.obstructionCode, 3);
    EXPECT_FLOAT_EQ(record.blinkTime, 1.0f);
    EXPECT_EQ(Indices(*record.blocks), c.blocks);
    for (size_t i = 0; i < tower_.GetTower().size(); ++i) {
        bool planned =
            std::find(c.blocks.begin(), c.blocks.end(), static_cast<int>(i)) != c.blocks.end();
        EXPECT_EQ(At(i)->GetIsUpgrading(), planned) << i;
    }
    // The planned blocks are out of the search: nothing more is planned.
    EXPECT_EQ(planner_.PlanMerge(BLOCK_COLOR).merge, nullptr);
    EXPECT_EQ(pending_.merges.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PlannerTest,
    ::testing::Values(
        PlanCase{"ThreeBlue", {R, B, B, B}, {1, 2, 3}, 0, COLOR_BLUE, 0},
        PlanCase{"AJokerAtTheBottomJoins", {Coin, B, B, B}, {0, 1, 2, 3}, 0, COLOR_BLUE, 0},
        // A damaged block swallows the block below and the block above the run, lower first.
        PlanCase{
            "DamagedSwallowsBelowAndAbove", {Y, Bd, B, B, R}, {1, 2, 3, 0, 4}, 0, COLOR_BLUE, 1},
        // A swallowed upgrade block adds its level.
        PlanCase{"ASwallowedGoldAddsThree", {Gold, Bd, B, B, R}, {1, 2, 3, 0, 4}, 3, COLOR_BLUE, 1},
        PlanCase{
            "LevelsAddUpToFourAtMost", {Gold, Bd, B, B, Silver}, {1, 2, 3, 0, 4}, 4, COLOR_BLUE, 1},
        // A diamond is never swallowed; the bottom has nothing below it.
        PlanCase{"NoDiamondNoBelowTheBottom", {Bd, B, B, Diamond, R}, {0, 1, 2}, 0, COLOR_BLUE, 1},
        // Two damaged blocks reach two blocks out on each side.
        PlanCase{"TwoDamagedReachTwoOut",
                 {R, Y, Bd, Bd, B, R, Y},
                 {2, 3, 4, 1, 5, 0, 6},
                 0,
                 COLOR_BLUE,
                 2}));

// The pending lists forget a block that leaves play, queue the wanted extra blocks in their
// order, and end with the game.
TEST_F(PlainTowerTest, ThePendingListsForgetABlockAndEndWithTheGame) {
    Stack({B, B, B, R, R});
    ASSERT_NE(planner_.PlanMerge(BLOCK_COLOR).merge, nullptr);
    pending_.removals = {At(3), At(4)};
    pending_.destructions = {At(4), At(1)};
    pending_.Forget(At(4));
    pending_.Forget(At(1));
    EXPECT_EQ(pending_.removals, std::vector<Block*>{At(3)});
    EXPECT_TRUE(pending_.destructions.empty());
    EXPECT_EQ(Indices(*pending_.merges.front()->blocks), (std::vector<int>{0, 2}));
    EXPECT_TRUE(pending_.IsRemovalPending(At(3)));
    EXPECT_FALSE(pending_.IsDestructionPending(At(4)));

    pending_.phaseBlockWanted = pending_.coinBlockWanted = true;
    pending_.requests.push_back({BLOCK_OBSTRUCTION, 2});
    pending_.QueueWantedBlocks();
    ASSERT_EQ(pending_.requests.size(), 3u);
    EXPECT_EQ(pending_.requests[1].type, BLOCK_ITEM);
    EXPECT_EQ(pending_.requests[1].code, kItemCodeCoin);
    EXPECT_EQ(pending_.requests[2].code, kItemCodePhase);
    EXPECT_FALSE(pending_.coinBlockWanted || pending_.timeBlockWanted || pending_.phaseBlockWanted);

    pending_.timeBlockWanted = true;
    pending_.insertions.push_back({});
    pending_.Clear();
    EXPECT_TRUE(pending_.merges.empty() && pending_.removals.empty() &&
                pending_.insertions.empty() && pending_.requests.empty());
    EXPECT_FALSE(pending_.timeBlockWanted);
}

// On the play screen, a planned merge blinks (its blocks under the white mask) and shows in the
// state dump.
TEST_F(MergeTest, APlannedMergeBlinksAndShowsInTheDump) {
    StartPlaying();
    Paint({Y, Bd, B, B, R});
    play_->UpdateAI();
    ASSERT_EQ(FirstMerge(), (std::vector<int>{1, 2, 3, 0, 4}));
    for (size_t i = 0; i < Tower().size(); ++i)
        EXPECT_EQ(Tower()[i]->GetMaskSprite() != nullptr, i <= 4) << i;
    EXPECT_EQ(Dump("play.merges.length").asInt(), 1);
    EXPECT_EQ(Dump("play.merges.0.type").asInt(), BLOCK_COLOR);
    EXPECT_EQ(Dump("play.merges.0.level").asInt(), 0);
    EXPECT_EQ(Dump("play.merges.0.color").asInt(), COLOR_BLUE);
    Json::Value indices = Dump("play.merges.0.blocks");
    ASSERT_EQ(indices.size(), 5u);
    const int expected[] = {1, 2, 3, 0, 4};
    for (Json::ArrayIndex i = 0; i < indices.size(); ++i)
        EXPECT_EQ(indices[i].asInt(), expected[i]);
}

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
    EXPECT_TRUE(Pending().merges.empty());
    EXPECT_FALSE(Tower()[0]->GetIsUpgrading());
    ASSERT_TRUE(RunUntil([&] { return !Pending().merges.empty(); }, 60));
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
    EXPECT_EQ(Pending().merges.size(), 1u);
    EXPECT_FALSE(Tower()[0]->GetIsUpgrading());
}

TEST_F(MergeTest, ARunBesideThePendingMergeIsPlannedToo) {
    StartPlaying();
    Paint({B, B, B, G, R, R, R});
    play_->UpdateAI();
    play_->UpdateAI();
    ASSERT_EQ(Pending().merges.size(), 2u);
    EXPECT_EQ(Indices(*Pending().merges[1]->blocks), (std::vector<int>{4, 5, 6}));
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
    ASSERT_FALSE(Pending().merges.empty());
    EXPECT_EQ(quests->GetQuestCompleteCnt(46), std::vector<int>{2});
    EXPECT_TRUE(quests->IsSuccess(46));
}

}  // namespace
}  // namespace play_test
