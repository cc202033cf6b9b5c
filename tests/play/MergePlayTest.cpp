// Merges in a live game, on painted towers: which blocks leave, which blocks come in their place
// and where, the scores, coins and time they bring, the animals they feed, the combo they count,
// a merge giving way to the longer run about to form, and the blink drawn on the screen (a PNG
// when TOVARO_SCREENSHOT_DIR names a folder).
#include <algorithm>
#include <memory>
#include <string>

#include "Framework/Utility.h"
#include "engine/audio/SilentAudioBackend.h"
#include "play/MergeFixture.h"
#include "support/ScenePicture.h"

namespace play_test {
namespace {

bool Played(const std::vector<std::string>& effects, const std::string& name) {
    return std::any_of(effects.begin(), effects.end(),
                       [&](const std::string& e) { return e.find(name) != std::string::npos; });
}

int CodeOf(const Block* block) {
    switch (block->GetBlockType()) {
        case BLOCK_ITEM:
            return static_cast<const ItemBlock*>(block)->GetBlockCode();
        case BLOCK_OBSTRUCTION:
            return static_cast<const ObstructionBlock*>(block)->GetBlockCode();
        default:
            return block->GetUpgradeLevel();
    }
}

// One block a merge asks for: its type, its code (level) and its tower index.
struct Request {
    BlockType type;
    int code;
    int index;
};

struct MergeCase {
    const char* name;
    std::vector<Piece> tower;       // filled up to the tower's full size
    std::vector<int> destroyed;     // tower indices of the blocks that leave
    std::vector<Request> requests;  // in order
    int anchor;                     // the tower index whose centre the last request stands at
    long long points;               // the game score gained, the new blocks' included
    int coins;
    float seconds;  // game time gained
    bool doubleUp = false;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeResultTest : public MergeTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeResultTest, TheRunLeavesAndItsResultsComeInItsPlace) {
    const MergeCase& c = GetParam();
    StartPlaying();
    Flags().doubleUp = c.doubleUp;
    Paint(c.tower);
    const std::vector<Block*> before = Tower();
    const long long score = play_->GetGameScore();
    const long long coins = play_->GetCoin();
    const int time = Clock().GetTimeLimitMs();

    ASSERT_TRUE(RunUntilMerged());
    ASSERT_TRUE(Pending().merges.empty());
    std::vector<int> destroyed;
    for (const Block* block : Pending().destructions) {
        auto it = std::find(before.begin(), before.end(), block);
        ASSERT_NE(it, before.end());
        destroyed.push_back(static_cast<int>(it - before.begin()));
        EXPECT_TRUE(block->GetIsUpgrading());  // so that its removal feeds nobody
    }
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, c.destroyed);
    const std::vector<PlayLayer::AddUpgradeBlockInfo> requests = Pending().insertions;
    ASSERT_EQ(requests.size(), c.requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].type, c.requests[i].type);
        EXPECT_EQ(requests[i].code, c.requests[i].code);
        EXPECT_EQ(requests[i].towerIndex, c.requests[i].index);
    }
    // A block that comes back in place of one of the run stands where that block stood; the last
    // request stands at the anchor.
    for (size_t i = 0; i + 1 < requests.size(); ++i) {
        const Block* replaced = before[static_cast<size_t>(requests[i].towerIndex)];
        EXPECT_EQ(requests[i].position, Centre(replaced)) << i;
        EXPECT_EQ(requests[i].zOrder, replaced->getZOrder()) << i;
    }
    const Block* anchor = before[static_cast<size_t>(c.anchor)];
    EXPECT_EQ(requests.back().position, Centre(anchor));
    EXPECT_EQ(requests.back().zOrder, anchor->getZOrder());

    frames(1);  // the next play update destroys the run, then places the new blocks
    EXPECT_TRUE(Pending().destructions.empty());
    EXPECT_TRUE(Pending().insertions.empty());
    EXPECT_EQ(play_->GetGameScore() - score, c.points);
    EXPECT_EQ(play_->GetCoin() - coins, c.coins);
    EXPECT_EQ(Clock().GetTimeLimitMs() - time, static_cast<int>(c.seconds * 1000));
    // Every block that did not leave is still in the tower, and the new ones have joined it.
    for (size_t i = 0; i < before.size(); ++i) {
        if (std::find(c.destroyed.begin(), c.destroyed.end(), static_cast<int>(i)) ==
            c.destroyed.end()) {
            EXPECT_GE(play_->GetBlockTower()->IndexOf(before[i]), 0) << i;
        }
    }
    std::vector<Request> added;
    for (const Block* block : Tower())  // not the refill already dropping in from above
        if (std::find(before.begin(), before.end(), block) == before.end() &&
            Centre(block).y < kHeight)
            added.push_back({block->GetBlockType(), CodeOf(block), 0});
    ASSERT_EQ(added.size(), c.requests.size());
    for (const Request& want : c.requests)
        EXPECT_TRUE(std::any_of(added.begin(), added.end(), [&](const Request& got) {
            return got.type == want.type && got.code == want.code;
        }));
    EXPECT_EQ(Access::MergeCount(play_), 1);
}

// Fillers (green, yellow, ...) stand above each tower; the anchor of a colour merge is the run's
// second block, and the new block goes in at the first block's index unless the block below the
// anchor is not a colour block.
INSTANTIATE_TEST_SUITE_P(
    Merges, MergeResultTest,
    ::testing::Values(
        MergeCase{"ThreeBlueMakeBronze", {B, B, B}, {0, 1, 2}, {{BLOCK_UPGRADE, 1, 0}}, 1, 0, 0, 0},
        MergeCase{"ACoinBlockMakesARunOfFour",
                  {B, Coin, B, B},
                  {0, 1, 2, 3},
                  {{BLOCK_UPGRADE, 1, 0}},
                  1,
                  200,  // (50 x 4 - 150) for each of the four blocks
                  0,
                  0},
        MergeCase{"TheBronzeBlockInBetweenStays",
                  {B, B, Bronze, B},
                  {0, 1, 3},
                  {{BLOCK_UPGRADE, 1, 0}},
                  1,
                  0,
                  0,
                  0},
        MergeCase{"BronzeBelowTheAnchor",
                  {B, Bronze, B, B},
                  {0, 2, 3},
                  {{BLOCK_UPGRADE, 1, 1}},
                  2,
                  0,
                  0,
                  0},
        MergeCase{
            "FiveBlue", {B, B, B, B, B}, {0, 1, 2, 3, 4}, {{BLOCK_UPGRADE, 1, 0}}, 1, 500, 0, 0},
        // The 8th colour block pays 25 coins; a run of 6 to 8 leaves two blocks, at its second
        // and third blocks' places.
        MergeCase{"EightBlueMakeTwoBronzeAndTwentyFiveCoins",
                  {B, B, B, B, B, B, B, B},
                  {0, 1, 2, 3, 4, 5, 6, 7},
                  {{BLOCK_UPGRADE, 1, 1}, {BLOCK_UPGRADE, 1, 2}},
                  2,
                  2000,  // (50 x 8 - 150) for each of the eight blocks
                  25,
                  0},
        MergeCase{"ThreeBronzeMakeSilver",
                  {Bronze, Bronze, Bronze},
                  {0, 1, 2},
                  {{BLOCK_UPGRADE, 2, 0}},
                  1,
                  200,
                  0,
                  0},
        MergeCase{"ThreeGoldMakeADiamondAndThirtyCoins",
                  {Gold, Gold, Gold},
                  {0, 1, 2},
                  {{BLOCK_UPGRADE, 4, 0}},
                  1,
                  1600,
                  30,
                  0},
        MergeCase{"SixBronzeMakeTwoSilverInPlaceOfTheSecondAndThird",
                  {Bronze, Bronze, Bronze, Bronze, Bronze, Bronze},
                  {0, 1, 2, 3, 4, 5},
                  {{BLOCK_UPGRADE, 2, 1}, {BLOCK_UPGRADE, 2, 2}},
                  2,
                  400,
                  0,
                  0},
        // Above gold it is always one diamond.
        MergeCase{"SixGoldMakeOneDiamond",
                  {Gold, Gold, Gold, Gold, Gold, Gold},
                  {0, 1, 2, 3, 4, 5},
                  {{BLOCK_UPGRADE, 4, 0}},
                  1,
                  1600,
                  30,
                  0},
        MergeCase{"BronzeWithACoinBlockIsAColourMerge",
                  {Bronze, Coin, Bronze, Bronze},
                  {0, 1, 2, 3},
                  {{BLOCK_UPGRADE, 2, 0}},
                  1,
                  400,  // the run of four, and the silver block
                  0,
                  0},
        MergeCase{"ADamagedBlockSwallowsBelowAndAbove",
                  {Y, Bd, B, B, R},
                  {0, 1, 2, 3, 4},
                  {{BLOCK_UPGRADE, 1, 1}},
                  2,
                  500,
                  0,
                  0},
        MergeCase{"ASwallowedGoldMakesADiamond",
                  {Gold, Bd, B, B, R},
                  {0, 1, 2, 3, 4},
                  {{BLOCK_UPGRADE, 4, 1}},
                  2,
                  2100,  // the run of five, and the diamond
                  30,
                  0},
        MergeCase{"APhaseBlockMakesSilver",
                  {B, Phase, B, B},
                  {0, 1, 2, 3},
                  {{BLOCK_UPGRADE, 2, 0}},
                  1,
                  400,
                  0,
                  0},
        MergeCase{"AFirstStageObstructionComesBackAsSecondStage",
                  {B, Obstruction(2), B, B},
                  {0, 1, 2, 3},
                  {{BLOCK_OBSTRUCTION, 1, 1}, {BLOCK_UPGRADE, 1, 1}},
                  2,
                  0,  // three blocks merge
                  0,
                  0},
        MergeCase{"APlainObstructionLeavesWithTheRun",
                  {B, Obstruction(0), B, B},
                  {0, 1, 2, 3},
                  {{BLOCK_UPGRADE, 1, 0}},
                  1,
                  200,
                  0,
                  0},
        MergeCase{"ASecondStageObstructionLeavesWithTheRun",
                  {B, Obstruction(1), B, B},
                  {0, 1, 2, 3},
                  {{BLOCK_UPGRADE, 1, 0}},
                  1,
                  200,
                  0,
                  0},
        MergeCase{"ATimeBlockAddsSixSeconds",
                  {B, Time, B, B},
                  {0, 1, 2, 3},
                  {{BLOCK_UPGRADE, 1, 0}},
                  1,
                  200,
                  0,
                  6},
        MergeCase{"DoubleUpMakesTwoOfThree",
                  {B, B, B},
                  {0, 1, 2},
                  {{BLOCK_UPGRADE, 1, 1}, {BLOCK_UPGRADE, 1, 2}},
                  2,
                  0,
                  0,
                  0,
                  true},
        MergeCase{"DoubleUpAboveGoldStillMakesOneDiamond",
                  {Gold, Gold, Gold},
                  {0, 1, 2},
                  {{BLOCK_UPGRADE, 4, 0}},
                  1,
                  1600,
                  30,
                  0,
                  true}));

struct FeedCase {
    const char* name;
    std::vector<Piece> tower;
    int left;   // satiety gained by the left animal, which eats blue
    int right;  // by the right animal, which eats red
};

void PrintTo(const FeedCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeFeedTest : public MergeTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(MergeFeedTest, AMergeFeedsBothAnimalsByItsLastColour) {
    const FeedCase& c = GetParam();
    StartPlaying();
    Enemies()->SetEnemyColor(ENEMY_LEFT, COLOR_BLUE);
    Enemies()->SetEnemyColor(ENEMY_RIGHT, COLOR_RED);
    Paint(c.tower);
    const int left = Enemies()->GetHealthPoint(ENEMY_LEFT);
    const int right = Enemies()->GetHealthPoint(ENEMY_RIGHT);
    ASSERT_TRUE(RunUntilMerged());
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_LEFT) - left, c.left);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT) - right, c.right);
    frames(1);  // the merged blocks leave without feeding anybody
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_LEFT) - left, c.left);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT) - right, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Feeding, MergeFeedTest,
    ::testing::Values(FeedCase{"ThreeBlue", {B, B, B}, 100, 10},
                      FeedCase{"ThreeRed", {R, R, R}, 10, 100},
                      // The swallowed red block above the run is the last colour seen.
                      FeedCase{"TheLastColourSeenCounts", {Y, Bd, B, B, R}, 10, 100},
                      FeedCase{"ThreeGoldFeedNobody", {Gold, Gold, Gold}, 0, 0}));

TEST_F(MergeTest, FiveColourBlocksWantACoinBlockWhichDropsNext) {
    StartPlaying();
    Paint({B, B, B, B, B});
    ASSERT_TRUE(RunUntilMerged());
    EXPECT_TRUE(Pending().coinBlockWanted);
    const std::vector<Block*> before = Tower();
    // The five leave and a bronze comes; the first block to drop in is the coin block.
    Block* dropped = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Block* block : Tower())
                if (std::find(before.begin(), before.end(), block) == before.end() &&
                    block->GetBlockType() != BLOCK_UPGRADE)
                    dropped = block;
            return dropped != nullptr;
        },
        300));
    EXPECT_EQ(dropped->GetBlockType(), BLOCK_ITEM);
    EXPECT_EQ(CodeOf(dropped), kItemCodeCoin);
    EXPECT_FALSE(Pending().coinBlockWanted);
}

TEST_F(MergeTest, TheMergeEndsWithTheLineUpSoundAndTheStandGlowAndRefillsTheTower) {
    StartPlaying();
    Paint({B, B, B});
    Silent()->clearCalls();
    ASSERT_TRUE(RunUntilMerged());
    EXPECT_TRUE(Played(Calls("playEffect"), "Play_lineup.mp3"));
    EXPECT_FLOAT_EQ(Planner().GetBlinkDelay(), 0.5f);
    frames(1);
    EXPECT_TRUE(Played(Calls("playEffect"), "Play_upgrade_1.mp3"));
    ASSERT_TRUE(RunUntil([&] { return Tower().size() == 14u; }, 600));
}

// The combo: a merge within the combo window of the last one counts the next combo number and
// scores it x 300; every fourth combo wants a time block.
struct ComboCase {
    const char* name;
    int combo;         // the combo count before the merge
    int lastMergeAgo;  // ms since the last merge; 0: none this game
    int comboAfter;
    long long points;
    const char* sound;  // null: no combo sound
    bool timeBlock;
};

void PrintTo(const ComboCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeComboTest : public MergeTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(MergeComboTest, AMergeInTheComboWindowCountsTheNextCombo) {
    const ComboCase& c = GetParam();
    StartPlaying();
    Paint({B, B, B});
    Access::ComboCount(play_) = c.combo;
    if (c.lastMergeAgo == 0)
        Clock().CloseComboWindow();
    else
        Clock().OpenComboWindow(Utility::GetTickCount() - static_cast<unsigned>(c.lastMergeAgo));
    const long long score = play_->GetGameScore();
    const int total = Access::ComboTotal(play_);
    Silent()->clearCalls();
    ASSERT_TRUE(RunUntilMerged());
    EXPECT_EQ(play_->GetComboCount(), c.comboAfter);
    EXPECT_EQ(play_->GetGameScore() - score, c.points);
    EXPECT_EQ(Access::ComboTotal(play_) - total, c.sound != nullptr ? 1 : 0);
    EXPECT_EQ(Played(Calls("playEffect"), "Play_combo_"), c.sound != nullptr);
    if (c.sound != nullptr) {
        EXPECT_TRUE(Played(Calls("playEffect"), c.sound));
    }
    EXPECT_EQ(Pending().timeBlockWanted, c.timeBlock);
    EXPECT_EQ(Clock().GetComboTick(), Utility::GetTickCount());  // the window starts again
}

INSTANTIATE_TEST_SUITE_P(
    Combos, MergeComboTest,
    ::testing::Values(ComboCase{"TheFirstMergeIsNoCombo", 0, 0, 0, 0, nullptr, false},
                      ComboCase{"WithinFourSeconds", 0, 2500, 1, 300, "Play_combo_1.mp3", false},
                      ComboCase{"TheFourthWantsATimeBlock", 3, 2500, 4, 1200, "Play_combo_2.mp3",
                                true},
                      ComboCase{"TheTenth", 9, 2500, 10, 3000, "Play_combo_4.mp3", false},
                      // The window has closed before the merge: the timer ended the combo.
                      ComboCase{"AfterFourSeconds", 5, 3800, 0, 0, nullptr, false}));

TEST_F(MergeTest, TwoMergesInARowScoreComboOne) {
    StartPlaying();
    Paint({B, B, B, G, R, R, R});
    ASSERT_TRUE(RunUntil([&] { return Pending().merges.size() == 2u; }, 5));
    ASSERT_TRUE(RunUntilMerged());
    EXPECT_EQ(play_->GetComboCount(), 0);
    EXPECT_EQ(Pending().merges.size(), 1u);  // the reds wait for their own alignment
    EXPECT_TRUE(play_->IsAligning());
    frames(1);
    const long long score = play_->GetGameScore();
    ASSERT_TRUE(RunUntilMerged());
    EXPECT_EQ(play_->GetComboCount(), 1);
    EXPECT_EQ(Access::ComboTotal(play_), 1);
    EXPECT_EQ(play_->GetGameScore() - score, 300);
    EXPECT_EQ(Access::MergeCount(play_), 2);
}

TEST_F(MergeTest, AFourthBlueLandingOnThePlannedRunCancelsItAndTheFourMergeNext) {
    StartPlaying();
    Paint({G, B, B, B, R, B});
    ASSERT_TRUE(RunUntil([&] { return !Pending().merges.empty(); }, 5));
    ASSERT_EQ(FirstMerge(), (std::vector<int>{1, 2, 3}));
    // The red block above the run is thrown; the blue above it drops onto the run, with more
    // blocks above it, before the merge.
    Block* red = Tower()[4];
    Block* fourth = Tower()[5];
    play_->RemoveCurrentBlock(red);
    ASSERT_TRUE(RunUntil([&] { return Pending().merges.empty(); }, 120));
    EXPECT_TRUE(Pending().insertions.empty());  // nothing merged
    EXPECT_FLOAT_EQ(Planner().GetBlinkDelay(), 0.2f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(Tower()[static_cast<size_t>(i)]->GetIsUpgrading()) << i;
        EXPECT_EQ(Tower()[static_cast<size_t>(i)]->GetMaskSprite(), nullptr) << i;
    }
    EXPECT_EQ(play_->GetBlockTower()->IndexOf(fourth), 4);

    // The next search plans the four; they merge after the shorter wait.
    ASSERT_TRUE(RunUntil([&] { return !Pending().merges.empty(); }, 5));
    EXPECT_EQ(FirstMerge(), (std::vector<int>{1, 2, 3, 4}));
    const long long score = play_->GetGameScore();
    int waited = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            ++waited;
            return !Pending().insertions.empty();
        },
        120));
    EXPECT_LT(waited, 12 + 20 + 3);  // 0.2 s of blink delay (12 frames) and the alignment
    EXPECT_EQ(Pending().destructions.size(), 4u);
    EXPECT_EQ(play_->GetGameScore() - score, 200);
    EXPECT_FLOAT_EQ(Planner().GetBlinkDelay(), 0.5f);
}

// The check at the end of the alignment, on a planned run of three blues at 1 to 3: a matching
// block just below or just above, resting on the run, means a longer run is about to form.
struct GiveWayCase {
    const char* name;
    std::vector<Piece> tower;
    bool fill;
    int recolour;   // the tower index that turns blue once the run is planned; -1: none
    int upgrading;  // the tower index marked upgrading then; -1: none
    bool givesWay;
};

void PrintTo(const GiveWayCase& c, std::ostream* os) {
    *os << c.name;
}

class MergeGiveWayTest : public MergeTest, public ::testing::WithParamInterface<GiveWayCase> {};

TEST_P(MergeGiveWayTest, AMatchingBlockTouchingTheRunMakesItGiveWay) {
    const GiveWayCase& c = GetParam();
    StartPlaying();
    Paint(c.tower, c.fill);
    play_->UpdateAI();
    ASSERT_EQ(Pending().merges.size(), 1u);
    const std::vector<Block*> run = *Pending().merges.front()->blocks;
    if (c.recolour >= 0)
        static_cast<ColorBlock*>(Tower()[static_cast<size_t>(c.recolour)])
            ->SetBlockColor(COLOR_BLUE);
    if (c.upgrading >= 0) Tower()[static_cast<size_t>(c.upgrading)]->SetIsUpgrading(true);

    play_->UpgradeBlocks(play_, Pending().merges.front().get());
    EXPECT_TRUE(Pending().merges.empty());
    EXPECT_EQ(Pending().insertions.empty(), c.givesWay);
    EXPECT_FLOAT_EQ(Planner().GetBlinkDelay(), c.givesWay ? 0.2f : 0.5f);
    for (const Block* block : run) {
        EXPECT_EQ(block->GetIsUpgrading(), !c.givesWay);  // merged blocks wait for destruction
        if (c.givesWay) {
            EXPECT_EQ(block->GetMaskSprite(), nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Checks, MergeGiveWayTest,
    ::testing::Values(
        GiveWayCase{"NothingMatches", {G, B, B, B, R, Y}, true, -1, -1, false},
        GiveWayCase{"BlueAboveWithMoreAboveIt", {G, B, B, B, R, Y}, true, 4, -1, true},
        GiveWayCase{"BlueAboveWithNothingAboveIt", {G, B, B, B, R}, false, 4, -1, false},
        GiveWayCase{"BlueAboveButUpgrading", {G, B, B, B, R, Y}, true, 4, 4, false},
        GiveWayCase{"BlueBelow", {R, B, B, B, G, Y}, true, 0, -1, true},
        GiveWayCase{"BlueBelowAndOneAbove", {R, B, B, B, G}, false, 0, -1, true},
        // The run's top block has no block to rest on it.
        GiveWayCase{"BlueBelowAndNoneAbove", {R, B, B, B}, false, 0, -1, false},
        // A run with a damaged block always merges.
        GiveWayCase{"ADamagedRunNeverGivesWay", {G, Bd, B, B, R, Y}, true, 5, -1, false}));

TEST_F(MergeTest, AMergeThatGivesWayTakesTheAdjacentMergeBelowWithIt) {
    // Reds planned at 0 to 2, blues at 3 to 5; a blue lands on the blues. Both merges are given
    // up: the reds are next to the blues and share their level (0), and the next searches find
    // both runs again.
    StartPlaying();
    Paint({R, R, R, B, B, B, G, Y});
    play_->UpdateAI();
    play_->UpdateAI();
    ASSERT_EQ(Pending().merges.size(), 2u);
    static_cast<ColorBlock*>(Tower()[6])->SetBlockColor(COLOR_BLUE);
    play_->UpgradeBlocks(play_, Pending().merges[1].get());
    EXPECT_TRUE(Pending().merges.empty());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FALSE(Tower()[i]->GetIsUpgrading()) << i;
    play_->UpdateAI();
    EXPECT_EQ(FirstMerge(), (std::vector<int>{0, 1, 2}));
    play_->UpdateAI();
    ASSERT_EQ(Pending().merges.size(), 2u);
    EXPECT_EQ(Indices(*Pending().merges[1]->blocks), (std::vector<int>{3, 4, 5, 6}));
}

// Draws the tower while a planned merge blinks: the white masks show over the run's blocks. With
// TOVARO_SCREENSHOT_DIR set the picture is also written there.
class MergePictureTest : public MergeTest {
protected:
    void SetUp() override {
        MergeTest::SetUp();
        picture_ = std::make_unique<testing_support::ScenePicture>(static_cast<int>(kWidth),
                                                                   static_cast<int>(kHeight));
    }
    void TearDown() override {
        MergeTest::TearDown();
        picture_.reset();
    }
    void Draw(const char* name) { ASSERT_TRUE(picture_->draw(*view_, name)); }
    engine::Color4B At(engine::Vec2 p) const { return picture_->at(p); }
    static int Brightness(engine::Color4B c) { return c.r + c.g + c.b; }

    std::unique_ptr<testing_support::ScenePicture> picture_;
};

TEST_F(MergePictureTest, ABlinkingMergeShowsItsWhiteMasks) {
    StartPlaying();
    frames(45);  // the physics-free icon's sparkle at go has risen through the tower
    Paint({R, Y, B, B, B, R});
    Draw("merge_before");
    // A point of each block's own colour, beside the sign in its middle.
    auto probe = [&](int i) {
        return Centre(Tower()[static_cast<size_t>(i)]) + engine::Vec2(-28, -8);
    };
    std::vector<engine::Color4B> before;
    for (int i = 0; i < 6; ++i)
        before.push_back(At(probe(i)));

    ASSERT_TRUE(RunUntil(
        [&] {
            Block* block = Tower()[3];
            return block->GetMaskSprite() != nullptr && block->GetMaskSprite()->isVisible();
        },
        30));
    ASSERT_EQ(FirstMerge(), (std::vector<int>{2, 3, 4}));
    Draw("merge_blinking");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        engine::Color4B was = before[static_cast<size_t>(i)], now = At(probe(i));
        if (i >= 2 && i <= 4) {
            // Blue under translucent white: red and green rise a long way, blue stays high.
            EXPECT_LT(was.r, 120);
            EXPECT_GT(now.r, was.r + 100);
            EXPECT_GT(now.g, was.g + 60);
            EXPECT_GT(now.b, 200);
        } else {
            EXPECT_NEAR(Brightness(now), Brightness(was), 30);
        }
    }
}

}  // namespace
}  // namespace play_test
