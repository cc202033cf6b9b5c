/*
 * Checks single blocks outside a game: what they show, what they store, how their white mask
 * blinks, and where they count as touching or thrown. A table with a factory function per block
 * kind drives the picture test and the leak test, while the other tests build the blocks they need
 * directly. The fixture loads the sprite sheets before a test body runs, and pictures are compared
 * by cached frame. Tests that depend on time put the block into a running scene and step frames.
 * Geometry tests attach a Box2D body and move it by hand, dividing design points by 32 to get
 * metres.
 */
#include <gtest/gtest.h>

#include "Scenes/Play/BombBlock.h"
#include "Scenes/Play/ColorBlock.h"
#include "Scenes/Play/ItemBlock.h"
#include "Scenes/Play/ObstructionBlock.h"
#include "Scenes/Play/UpgradeBlock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "play/BlockTestFixture.h"

namespace {

using play_test::BlockTest;
using play_test::Shows;

/// Every block kind with the picture, the type, the level and the mask it must get.
struct PictureCase {
    // Goes into the failure trace, so that a failed check inside the shared loop names the row it
    // came from.
    const char* label;
    // A function rather than a ready block: the table is built before the fixture has loaded the
    // sheets, so creation has to wait until a test calls this. The lambdas capture nothing, which
    // is what lets them convert to a plain function pointer.
    Block* (*make)();
    const char* picture;
    BlockType type;
    // 0 for the kinds without levels; the upgrade rows use the same number that they pass to
    // create().
    int level;
    // The mask follows the outline of the picture: upgrade levels 1 to 3 take the doughnut, level
    // 4 the diamond, and the other kinds the box.
    const char* mask;
};

// The first row must stay a colour block, because the leak test casts the first child it adds to
// ColorBlock without a check.
const PictureCase kPictureCases[] = {
    {"blue", []() -> Block* { return ColorBlock::create(COLOR_BLUE); }, "block_blue.png",
     BLOCK_COLOR, 0, "block_white_box.png"},
    {"green", []() -> Block* { return ColorBlock::create(COLOR_GREEN); }, "block_green.png",
     BLOCK_COLOR, 0, "block_white_box.png"},
    {"red", []() -> Block* { return ColorBlock::create(COLOR_RED); }, "block_red.png", BLOCK_COLOR,
     0, "block_white_box.png"},
    {"yellow", []() -> Block* { return ColorBlock::create(COLOR_YELLOW); }, "block_yellow.png",
     BLOCK_COLOR, 0, "block_white_box.png"},
    {"coin", []() -> Block* { return ItemBlock::create(kItemCodeCoin); }, "block_coin.png",
     BLOCK_ITEM, 0, "block_white_box.png"},
    {"phase", []() -> Block* { return ItemBlock::create(kItemCodePhase); }, "block_phase_1.png",
     BLOCK_ITEM, 0, "block_white_box.png"},
    {"time", []() -> Block* { return ItemBlock::create(kItemCodeTime); }, "block_time.png",
     BLOCK_ITEM, 0, "block_white_box.png"},
    {"stone", []() -> Block* { return ObstructionBlock::create(kObstructionCodePlain); },
     "block_anti01.png", BLOCK_OBSTRUCTION, 0, "block_white_box.png"},
    {"second stage",
     []() -> Block* { return ObstructionBlock::create(kObstructionCodeSecondStage); },
     "block_anti02_2.png", BLOCK_OBSTRUCTION, 0, "block_white_box.png"},
    {"first stage", []() -> Block* { return ObstructionBlock::create(kObstructionCodeFirstStage); },
     "block_anti02_1.png", BLOCK_OBSTRUCTION, 0, "block_white_box.png"},
    {"bomb", []() -> Block* { return BombBlock::create(); }, "block_bomb.png", BLOCK_BOMB, 0,
     "block_white_box.png"},
    {"bronze", []() -> Block* { return UpgradeBlock::create(1); }, "block_bronze.png",
     BLOCK_UPGRADE, 1, "block_white_doughnut.png"},
    {"silver", []() -> Block* { return UpgradeBlock::create(2); }, "block_silver.png",
     BLOCK_UPGRADE, 2, "block_white_doughnut.png"},
    {"gold", []() -> Block* { return UpgradeBlock::create(3); }, "block_gold.png", BLOCK_UPGRADE, 3,
     "block_white_doughnut.png"},
    {"diamond", []() -> Block* { return UpgradeBlock::create(4); }, "block_diamond.png",
     BLOCK_UPGRADE, 4, "block_white_diamond.png"},
};

/// The children of `block` that are masks (any white frame).
int MaskCount(const Block* block) {
    // Looks at direct children only. An overlay attached to the picture sprite is a grandchild of
    // the block and is not counted.
    int n = 0;
    for (engine::Node* child : block->getChildren())
        for (const char* mask :
             {"block_white_box.png", "block_white_doughnut.png", "block_white_diamond.png"})
            if (Shows(child, mask)) ++n;
    return n;
}

TEST_F(BlockTest, EveryKindShowsItsPictureTypeLevelAndMask) {
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.label);
        // Made inside the loop, after the trace is set, so a failure is reported with the row's
        // label. A null sprite in the next check ends the whole test, and the remaining rows are
        // not run.
        Block* block = c.make();
        ASSERT_NE(block->GetSprite(), nullptr);
        EXPECT_TRUE(Shows(block->GetSprite(), c.picture));
        EXPECT_EQ(block->GetSprite()->getParent(), block);
        // The picture sits on the block's own origin, so moving the node moves the picture with no
        // offset.
        EXPECT_EQ(block->GetSprite()->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(block->GetBlockType(), c.type);
        EXPECT_EQ(block->GetUpgradeLevel(), c.level);
        EXPECT_EQ(block->GetCurrentState(), BLOCK_STATE_NORMAL);
        engine::Size picture = block->GetSprite()->getContentSize();
        // The state size is the picture's size with 5 points taken off the height. The blue block
        // has a state size of 88 by 71, so its picture is 88 by 76.
        EXPECT_EQ(block->GetStateSizePoint(), engine::Vec2(picture.width, picture.height - 5));

        // At most one mask, over the picture.
        block->AddMaskSprite();
        // The repeated call is the point of the check: adding a mask to a block that already has
        // one must leave a single mask child, not stack a second.
        block->AddMaskSprite();
        EXPECT_EQ(MaskCount(block), 1);
        ASSERT_NE(block->GetMaskSprite(), nullptr);
        EXPECT_TRUE(Shows(block->GetMaskSprite(), c.mask));
        // Sprite and mask are siblings under the block, so their local z orders can be compared
        // directly.
        EXPECT_GT(block->GetMaskSprite()->getLocalZOrder(), block->GetSprite()->getLocalZOrder());
        block->RemoveMaskSprite();
        EXPECT_EQ(MaskCount(block), 0);
        // The getter must go back to null along with the child's removal, otherwise it would still
        // hand out a mask that is no longer on the block.
        EXPECT_EQ(block->GetMaskSprite(), nullptr);
    }
}

TEST_F(BlockTest, CodesAreStoredWithTheirBlocks) {
    EXPECT_EQ(ItemBlock::create(kItemCodeTime)->GetBlockCode(), kItemCodeTime);
    EXPECT_EQ(ObstructionBlock::create(kObstructionCodeFirstStage)->GetBlockCode(),
              kObstructionCodeFirstStage);
    // A colour block is created from a colour, not from a code, so its code has to start at the
    // normal value by itself.
    ColorBlock* block = ColorBlock::create(COLOR_GREEN);
    EXPECT_EQ(block->GetBlockColor(), COLOR_GREEN);
    EXPECT_EQ(block->GetBlockCode(), kColorCodeNormal);
}

TEST_F(BlockTest, ADamagedBlockCarriesItsColoursOverlayOnThePicture) {
    ColorBlock* red = ColorBlock::create(COLOR_RED);
    red->SetBlockCode(kColorCodeDamaged);
    EXPECT_EQ(red->GetBlockCode(), kColorCodeDamaged);
    EXPECT_TRUE(Shows(red->GetSprite(), "block_red.png"));
    // The overlay hangs on the picture sprite, not on the block. This is an ASSERT because the
    // next line indexes the first child, which must exist.
    ASSERT_EQ(red->GetSprite()->getChildrenCount(), 1u);
    engine::Node* overlay = red->GetSprite()->getChildren()[0];
    EXPECT_TRUE(Shows(overlay, "block_damage_r.png"));
    EXPECT_EQ(overlay->getAnchorPoint(), engine::Vec2(0, 0));
    // With the anchor at (0, 0) this places the overlay's corner, not its centre: it starts 12
    // points left of the picture's origin and 10 below it.
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(-12, -10));

    // The remaining three colours; red was checked in detail above.
    const std::pair<BlockColor, const char*> others[] = {{COLOR_BLUE, "block_damage_b.png"},
                                                         {COLOR_GREEN, "block_damage_g.png"},
                                                         {COLOR_YELLOW, "block_damage_y.png"}};
    for (const auto& [color, frame] : others) {
        ColorBlock* block = ColorBlock::create(color);
        block->SetBlockCode(kColorCodeDamaged);
        ASSERT_EQ(block->GetSprite()->getChildrenCount(), 1u);
        EXPECT_TRUE(Shows(block->GetSprite()->getChildren()[0], frame)) << frame;
    }

    // Setting the normal code explicitly must not add an overlay, so the overlay depends on the
    // code's value and not on the setter being called.
    ColorBlock* plain = ColorBlock::create(COLOR_RED);
    plain->SetBlockCode(kColorCodeNormal);
    EXPECT_EQ(plain->GetSprite()->getChildrenCount(), 0u);
}

TEST_F(BlockTest, AColourOutsideTheFourHasNoPicture) {
    // Must exist before the block is created, since the message is logged during creation.
    engine::LogCapture log;
    ColorBlock* block = ColorBlock::create(COLOR_NONE);
    EXPECT_EQ(block->GetBlockColor(), COLOR_NONE);
    EXPECT_EQ(block->GetSprite(), nullptr);
    EXPECT_TRUE(log.contains("========= pSprite  null"));
    block->SetBlockCode(kColorCodeDamaged);  // nothing to crack, nothing breaks
    EXPECT_EQ(block->getChildrenCount(), 0u);
}

TEST_F(BlockTest, ABlinkOverThePickMaskLeavesOneMaskAndRemovesItAtTheEnd) {
    Block* block = ColorBlock::create(COLOR_BLUE);
    // The blink advances with the frames that are run, so the block needs a running scene.
    RunScene(block);
    block->AddMaskSprite();  // the player holds it
    block->RunBlinkAnimation(1.0f);
    EXPECT_EQ(MaskCount(block), 1);
    // 0.9 s is 54 frames of a 60-frame blink, so the mask must still be there. The 12 frames after
    // it bring the total to 66, safely past the end.
    Seconds(0.9);
    EXPECT_EQ(MaskCount(block), 1);
    Seconds(0.2);
    EXPECT_EQ(MaskCount(block), 0);
    EXPECT_EQ(block->GetMaskSprite(), nullptr);
}

TEST_F(BlockTest, ABlinkBlinksThreeTimes) {
    Block* block = UpgradeBlock::create(2);
    RunScene(block);
    block->RunBlinkAnimation(1.2f);
    // Kept to recognise this very mask later: a different pointer or null means that the blink's
    // mask is gone.
    engine::Sprite* mask = block->GetMaskSprite();
    ASSERT_NE(mask, nullptr);
    int hidden = 0;
    bool wasVisible = true;
    // The blink lasts 72 frames at 60 per second, so 70 steps cover nearly all of it. The loop
    // also stops early if the mask goes away.
    for (int i = 0; i < 70 && block->GetMaskSprite() == mask; ++i) {
        frames(1);
        // Checked again after the frame has run, because that frame may have removed the mask and
        // it must not be read afterwards.
        if (block->GetMaskSprite() != mask) break;
        // Counts changes from visible to hidden, not hidden frames, so a mask hidden for several
        // frames in a row adds one.
        if (wasVisible && !mask->isVisible()) ++hidden;
        wasVisible = mask->isVisible();
    }
    EXPECT_EQ(hidden, 3);
}

TEST_F(BlockTest, ARemovedMaskEndsItsBlinkWithoutTouchingTheNextMask) {
    Block* block = ColorBlock::create(COLOR_YELLOW);
    RunScene(block);
    block->RunBlinkAnimation(0.5f);
    block->AddMaskSprite();  // picked again: the blink's mask goes, the new one stays
    // Twice the blink's length, so that anything the old blink would do at its end has had time to
    // hit the new mask.
    Seconds(1.0);
    EXPECT_EQ(MaskCount(block), 1);
    EXPECT_TRUE(block->GetMaskSprite()->isVisible());
}

TEST_F(BlockTest, TheThrowDirectionComesFromTheDrag) {
    Block* block = ColorBlock::create(COLOR_BLUE);
    EXPECT_FALSE(block->IsLeftThrow());  // never dragged
    block->SetBeginPos(engine::Vec2(300, 500));
    // Only y changes here, which shows that the vertical part of a drag has no say in the
    // direction.
    block->SetEndPos(engine::Vec2(300, 520));
    EXPECT_FALSE(block->IsLeftThrow());  // equal x: thrown to the right
    block->SetEndPos(engine::Vec2(299, 500));
    EXPECT_TRUE(block->IsLeftThrow());
    block->SetEndPos(engine::Vec2(301, 500));
    EXPECT_FALSE(block->IsLeftThrow());
}

TEST_F(BlockTest, TheStateRectangleIsCentredOnTheBodyAndEdgesTouching) {
    Block* a = ColorBlock::create(COLOR_BLUE);
    Block* b = ColorBlock::create(COLOR_RED);
    const float w = a->GetStateSizePoint().x, h = a->GetStateSizePoint().y;
    // The offsets of 88 and 71 in the cases below rely on these sizes. If the picture changes, the
    // test stops here instead of failing row by row.
    ASSERT_EQ(w, 88);
    ASSERT_EQ(h, 71);
    AddBody(a, engine::Vec2(352, 160));
    a->setPosition(0, 0);  // the node's position does not count once there is a body
    engine::Rect rect = a->GetRectWithStateSizePoint();
    // The rectangle's origin is the body's centre minus half the size: 352 - 44 = 308 across and
    // 160 - 35.5 = 124.5 up.
    EXPECT_FLOAT_EQ(rect.origin.x, 352 - w / 2);
    EXPECT_FLOAT_EQ(rect.origin.y, 160 - h / 2);
    EXPECT_FLOAT_EQ(rect.size.width, w);
    EXPECT_FLOAT_EQ(rect.size.height, h);

    struct Case {
        engine::Vec2 other;  // design points; 32ths, so that the metres are exact
        bool intersects;
    };
    // The upper edge of the first rectangle is at 124.5 + 71 = 195.5. A block centred at 231 has
    // its lower edge at 195.5 too and counts as touching; at 231.5 the edge is at 196 and it does
    // not.
    const Case cases[] = {
        {{352, 160 + 71}, true},       // edge on edge, above
        {{352, 160 + 71.5f}, false},   // a half point apart
        {{352 + 88, 160}, true},       // side by side, touching
        {{352 + 88.5f, 160}, false},   //
        {{352 + 88, 160 - 71}, true},  // corner on corner
        {{352 + 40, 160 + 30}, true},  // overlapping
    };
    b2Body* body = AddBody(b, engine::Vec2());
    for (const Case& c : cases) {
        body->SetTransform(b2Vec2(c.other.x / 32, c.other.y / 32), 0);
        EXPECT_EQ(a->IsCollisionWithStateSizePoint(b), c.intersects)
            << c.other.x << "," << c.other.y;
        // The answer must be the same whichever block is asked.
        EXPECT_EQ(b->IsCollisionWithStateSizePoint(a), c.intersects);
    }
    EXPECT_FALSE(a->IsCollisionWithStateSizePoint(nullptr));
}

TEST_F(BlockTest, AThrownBlockMustClearTheOtherBlocksWidthOnItsSide) {
    Block* dragged = ColorBlock::create(COLOR_BLUE);
    Block* other = ColorBlock::create(COLOR_GREEN);  // 88 points wide
    AddBody(other, engine::Vec2(352, 200));
    b2Body* body = AddBody(dragged, engine::Vec2());
    struct Case {
        float beginX, endX, x;
        bool thrown;
    };
    // The other block is centred at 352 and is 88 wide, so a right throw must pass 440 and a left
    // throw must go below 264. Landing exactly on either limit is not enough.
    const Case cases[] = {
        {300, 400, 352 + 88, false},    // right, on the edge
        {300, 400, 352 + 88.5f, true},  // right, clear
        {300, 400, 352 - 200, false},   // right-dragged but far left: not its side
        {400, 300, 352 - 88, false},    // left, on the edge
        {400, 300, 352 - 88.5f, true},  // left, clear
        {300, 300, 352 + 88.5f, true},  // never dragged sideways counts as right
        {300, 300, 352 - 200, false},
    };
    for (const Case& c : cases) {
        dragged->SetBeginPos(engine::Vec2(c.beginX, 0));
        dragged->SetEndPos(engine::Vec2(c.endX, 0));
        // Both bodies stay at a height of 200, so only the horizontal distance decides.
        body->SetTransform(b2Vec2(c.x / 32, 200.0f / 32), 0);
        EXPECT_EQ(dragged->IsInThrowRegion(other), c.thrown)
            << c.beginX << "->" << c.endX << " at " << c.x;
    }
    EXPECT_FALSE(dragged->IsInThrowRegion(nullptr));
}

TEST_F(BlockTest, TheShowRegionFlagIsSetOnceTheCentreIsBelowTheWindowTop) {
    Block* block = ColorBlock::create(COLOR_BLUE);
    RunScene(block);
    // Starts 50 points above the window's top at 1056. The later x of 11 metres is the same 352
    // points.
    b2Body* body = AddBody(block, engine::Vec2(352, 1056 + 50));
    frames(2);
    EXPECT_FALSE(block->GetIsInShowRegion());
    body->SetTransform(b2Vec2(11, 1055.0f / 32), 0);
    frames(1);
    EXPECT_TRUE(block->GetIsInShowRegion());
    // Far above the top again, where a flag worked out afresh from the position would turn false.
    body->SetTransform(b2Vec2(11, 2000.0f / 32), 0);
    frames(1);
    EXPECT_TRUE(block->GetIsInShowRegion());  // never cleared
}

TEST_F(BlockTest, BlocksLeaveNothingBehind) {
    engine::Scene* scene = engine::Scene::create();
    Director()->runWithScene(scene);
    auto playAll = [&] {
        for (const PictureCase& c : kPictureCases) {
            Block* block = c.make();
            scene->addChild(block);
            block->RunBlinkAnimation(1.0f);
        }
        // The first child is the table's first row, the blue block. Damaging it brings the overlay
        // sprite into the leak count as well.
        static_cast<ColorBlock*>(scene->getChildren()[0])->SetBlockCode(kColorCodeDamaged);
        frames(3);
        // After 3 frames the one-second blinks are still under way, so the blocks are removed with
        // unfinished animations, which must be released too.
        scene->removeAllChildren();
        frames(2);
        drain();
    };
    playAll();  // the first round fills the font and texture caches
    // The scene is alive at both counts and cancels out, so a difference comes from what the
    // second round left behind.
    const size_t before = engine::Ref::liveCount();
    playAll();
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

}  // namespace
