// Throwing and feeding through touches: a block dragged out of the tower to an animal, the score
// and satiety it brings, and removals through the pending lists while a block is held.
#include "Framework/Utility.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

using Access = PlayLayerTestAccess;

constexpr int kThrownTag = 4242;

bool Played(const std::vector<std::string>& effects, const std::string& name) {
    for (const std::string& e : effects)
        if (e.find(name) != std::string::npos) return true;
    return false;
}

// The judgement labels on the screen ("+100", "-100").
std::vector<std::string> Judgments(engine::Node* screen) {
    std::vector<std::string> texts;
    for (engine::Node* child : screen->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child))
            if (label->getName() == "judgment") texts.push_back(label->getString());
    return texts;
}

struct FeedCase {
    const char* name;
    BlockColor animal;  // the right animal's colour
    bool happyBoost;
    long long score;  // after the throw, from 1000
    int satiety;      // the right animal's, from 40
    const char* label;
    const char* sound;
};

void PrintTo(const FeedCase& c, std::ostream* os) {
    *os << c.name;
}

class FeedingTest : public PlayTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(FeedingTest, ABlueBlockDraggedRightFeedsTheRightAnimal) {
    const FeedCase& c = GetParam();
    StartPlaying();
    frames(30);
    Enemies()->SetEnemyColor(ENEMY_LEFT, COLOR_YELLOW);
    Enemies()->SetEnemyColor(ENEMY_RIGHT, c.animal);
    Flags().happyBoost = c.happyBoost;
    Access::GameScore(play_) = 1000;
    auto* top = static_cast<ColorBlock*>(Tower().back());
    top->SetBlockColor(COLOR_BLUE);
    top->setTag(kThrownTag);  // a new block may take the freed block's address, never its tag
    Silent()->clearCalls();

    engine::Vec2 from = Centre(top);
    Drag(from, from + engine::Vec2(250, 0), 10);
    // Thrown as soon as it is clear of the block below: it leaves the tower, which refills.
    for (Block* block : Tower())
        ASSERT_NE(block->getTag(), kThrownTag) << "the block was not thrown";
    EXPECT_EQ(play_->GetGameScore(), c.score);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_RIGHT), c.satiety);
    EXPECT_EQ(Enemies()->GetHealthPoint(ENEMY_LEFT), 40);
    EXPECT_EQ(Judgments(play_), std::vector<std::string>{c.label});
    EXPECT_TRUE(Played(Calls("playEffect"), c.sound));
    EXPECT_TRUE(Dump("play.dragged").isNull());
    EXPECT_FALSE(Dump("play.dragging").asBool());
    EXPECT_EQ(Tower().size(), 14u);
    EXPECT_GT(Centre(Tower().back()).y, kHeight);  // the new block comes from above
}

INSTANTIATE_TEST_SUITE_P(Throws, FeedingTest,
                         ::testing::Values(FeedCase{"BlueAnimal", COLOR_BLUE, false, 1100, 65,
                                                    "+100", "Play_animal_eat.mp3"},
                                           FeedCase{"RedAnimal", COLOR_RED, false, 900, 15, "-100",
                                                    "Play_animal_angry.mp3"},
                                           FeedCase{"BlueAnimalHappyBoost", COLOR_BLUE, true, 1100,
                                                    85, "+100", "Play_animal_eat.mp3"}),
                         [](const ::testing::TestParamInfo<FeedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayTest, ATouchOnEmptySpaceOrWhileHoldingPicksNothing) {
    StartPlaying();
    Drag(engine::Vec2(100, 700), engine::Vec2(300, 700), 5);
    EXPECT_TRUE(Dump("play.dragged").isNull());
    EXPECT_EQ(Tower().size(), 14u);
}

// The finger that picked a block drags it until it lifts; a second finger meanwhile steers
// nothing, and its release lets nothing go.
TEST_F(PlayTest, ASecondFingerDoesNotSteerTheHeldBlock) {
    StartPlaying();
    frames(30);
    Block* held = Tower()[6];
    const engine::Vec2 at = Centre(held);
    auto touch = [&](void (engine::Director::*event)(int, float, float), int id, engine::Vec2 p) {
        engine::Vec2 px = Director()->convertToUI(p);
        (Director()->*event)(id, px.x, px.y);
        frames(1);
    };
    touch(&engine::Director::queueTouchBegin, 1, at);
    ASSERT_EQ(play_->GetDraggedBlock(), held);
    const float targetX = play_->GetMouseJoint()->GetTarget().x;

    touch(&engine::Director::queueTouchBegin, 2, engine::Vec2(600, 300));
    touch(&engine::Director::queueTouchMove, 2, engine::Vec2(650, 300));
    EXPECT_FLOAT_EQ(play_->GetMouseJoint()->GetTarget().x, targetX);
    touch(&engine::Director::queueTouchEnd, 2, engine::Vec2(650, 300));
    ASSERT_NE(play_->GetMouseJoint(), nullptr);
    EXPECT_EQ(play_->GetDraggedBlock(), held);

    touch(&engine::Director::queueTouchMove, 1, at + engine::Vec2(20, 0));
    EXPECT_FLOAT_EQ(play_->GetMouseJoint()->GetTarget().x, (at.x + 20) / kPointsPerMetre);
    touch(&engine::Director::queueTouchEnd, 1, at + engine::Vec2(20, 0));
    EXPECT_EQ(play_->GetMouseJoint(), nullptr);
}

// The score pop-up of a block fed from the top of the tower stays clear of the best score.
TEST_F(PlayTest, TheScorePopUpStaysBelowTheBestScore) {
    StartPlaying();
    frames(30);
    auto* top = static_cast<ColorBlock*>(Tower().back());
    top->setPositionY(950);  // as high as a block is ever fed
    play_->UpdateEnemyHealthPointByThrow(top);
    engine::Node* label = nullptr;
    for (engine::Node* child : play_->getChildren())
        if (child->getName() == "judgment") label = child;
    ASSERT_NE(label, nullptr);
    engine::Node* best = play_->GetHighScoreLabel();
    ASSERT_NE(best, nullptr);
    EXPECT_LT(label->getBoundingBox().getMaxY(), best->getBoundingBox().getMinY());
}

// A block held by the finger that reaches a wall: the wall's removal, the throw and the finger's
// later moves and release must all find it gone, whichever comes first.
TEST_F(PlayTest, AHeldBlockRemovedAtTheWallLeavesNothingBehind) {
    StartPlaying();
    frames(30);
    Block* held = Tower()[10];
    engine::Vec2 at = Centre(held);
    engine::Vec2 px = Director()->convertToUI(at);
    Director()->queueTouchBegin(1, px.x, px.y);
    frames(1);
    ASSERT_EQ(play_->GetDraggedBlock(), held);
    ASSERT_NE(play_->GetMouseJoint(), nullptr);

    // The wall message arrives (it is sent inside the physics step and only queues the block),
    // and the queue is worked before the throw test sees the block.
    play_->OnMessage(PlayLayer::MSG_BLOCK_AT_WALL, held);
    play_->OnMessage(PlayLayer::MSG_BLOCK_AT_WALL, held);  // a second contact is not queued again
    EXPECT_EQ(Pending().removals.size(), 1u);
    Access::WorkPendingLists(play_);
    EXPECT_EQ(play_->GetDraggedBlock(), nullptr);
    EXPECT_EQ(play_->GetMouseJoint(), nullptr);
    EXPECT_EQ(Tower().size(), 13u);
    Access::ThrowTest(play_);

    engine::Vec2 moved = Director()->convertToUI(at + engine::Vec2(80, 0));
    Director()->queueTouchMove(1, moved.x, moved.y);
    frames(1);
    Director()->queueTouchEnd(1, moved.x, moved.y);
    frames(1);
    EXPECT_TRUE(Dump("play.dragged").isNull());
    ASSERT_TRUE(RunUntil([&] { return Tower().size() == 14u; }, 10));
}

TEST_F(PlayTest, AHeldBlockPushedIntoTheWallIsThrownOnce) {
    StartPlaying();
    frames(30);
    Block* held = Tower()[12];
    engine::Vec2 px = Director()->convertToUI(Centre(held));
    Director()->queueTouchBegin(1, px.x, px.y);
    frames(1);
    ASSERT_EQ(play_->GetDraggedBlock(), held);
    // Into the right wall, 180 points outside the window: the physics step reports the contact,
    // and the same update's throw test takes the block.
    held->GetBody()->SetTransform(b2Vec2((kWidth + 170) / kPointsPerMetre, 12), 0);
    Silent()->clearCalls();
    frames(1);
    EXPECT_EQ(Tower().size(), 13u);
    EXPECT_EQ(Dump("play.pending.removals").asInt(), 0);
    EXPECT_EQ(play_->GetMouseJoint(), nullptr);
    int reactions = 0;
    for (const std::string& e : Calls("playEffect"))
        if (e.find("Play_animal_") != std::string::npos) ++reactions;
    EXPECT_LE(reactions, 2);  // the animal reacted (once per message), nothing more
    Director()->queueTouchEnd(1, px.x, px.y);
    frames(2);
}

}  // namespace
}  // namespace play_test
