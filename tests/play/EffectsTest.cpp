// The play screen's two effect layers on their own: where every picture waits, the item icons'
// pop and the double-up icon's minute, the combo counter, the cut-ins, the rising sparkles, the
// glows and the notices.
#include "Scenes/Play/PlayEffects.h"
#include "Scenes/Play/PlayEffectsBack.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "play/PlayLayerFixture.h"

namespace play_test {
namespace {

// Puts the front and the back effect layer into one running scene, so each frames() call advances
// both.
class EffectsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        effects_ = PlayEffects::create();
        back_ = PlayEffectsBack::create();
        engine::Scene* scene = RunScene(effects_);
        scene->addChild(back_);
        frames(1);
    }
    /// Runs the frames that cover `seconds` (60 frames a second).
    void Seconds(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    PlayEffects* effects_ = nullptr;
    PlayEffectsBack* back_ = nullptr;
};

// Checks the x scale only. A failed ASSERT in a helper leaves just the helper, so the calling test
// carries on after it.
void ExpectAt(const engine::Node* node, float x, float y, float scale) {
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getPositionX(), x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), y, 0.01f);
    EXPECT_NEAR(node->getScaleX(), scale, 0.001f);
}

TEST_F(EffectsTest, EveryPictureWaitsTransparentAtItsPlace) {
    struct Case {
        const char* frame;
        int index;
        float x, y, anchorX, anchorY, scaleX, scaleY;
    };
    // The index picks one of several sprites that share a frame name, such as the four cupcakes.
    // Pictures at a screen edge have their anchor on that edge: the red cut-in stands at x 0 with
    // anchor 0, the blue one at x 704 with anchor 1, so both reach inwards whatever their scale.
    const Case cake[] = {
        {"cake_dim80.png", 0, 352, 528, 0.5f, 0.5f, 77, 120},
        {"cake_cutin_red.png", 0, 0, 528, 0, 0.5f, 1.8f, 1.8f},
        {"cake_cutin_blue.png", 0, 704, 528, 1, 0.5f, 3.45f, 3.45f},
        {"cake_cutin_green.png", 0, 352, 0, 0.5f, 0, 3.45f, 3.45f},
        {"cake_cutin_yellow.png", 0, 352, 1056, 0.5f, 1, 3.5f, 3.5f},
        {"cake_light.png", 0, 352, 528, 0.5f, 0.5f, 0.2f, 0.2f},
        {"cake_star_sprite.png", 1, 352, 528, 0.5f, 0.5f, 1, 1},
        {"cake.png", 0, 352, 528, 0.5f, 0.5f, 0.2f, 0.2f},
        {"cake_wow.png", 0, 352, -150, 0.5f, 0.5f, 3.6f, 3.6f},
        {"cake_cha_back.png", 0, 352, -150, 0.5f, 0.5f, 3.6f, 3.6f},
        {"cake_cupcake_sprite.png", 0, 0, 1560, 0, 0.5f, 1.7f, 1.7f},
        {"cake_cupcake_sprite.png", 1, 0, 530, 0, 0.5f, 1.7f, 1.7f},
        {"cake_cupcake_sprite.png", 2, 704, 1860, 1, 0.5f, 1.7f, 1.7f},
        {"cake_cupcake_sprite.png", 3, 704, 830, 1, 0.5f, 1.7f, 1.7f},
    };
    // The table has 14 rows; the fifteenth sprite is star 0, whose place is not checked here.
    EXPECT_EQ(effects_->GetCakeSprites().size(), 15u);
    for (const Case& c : cake) {
        SCOPED_TRACE(c.frame);
        engine::Sprite* sprite = effects_->GetCakeSprite(c.frame, c.index);
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getSpriteFrame(), nullptr);  // the frame is in the pack
        EXPECT_NEAR(sprite->getPositionX(), c.x, 0.01f);
        EXPECT_NEAR(sprite->getPositionY(), c.y, 0.01f);
        EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, c.anchorX);
        EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, c.anchorY);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scaleY);
        // A waiting picture is both transparent and hidden, so an effect has to undo both before
        // anything can be seen.
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_FALSE(sprite->isVisible());
    }
    EXPECT_EQ(effects_->GetCakeSprite("cake_star_sprite.png", 2), nullptr);  // only two stars

    // The icons: type, kind, position and scale.
    const struct {
        int type, kind;
        float x, y, scale;
    } icons[] = {{2, 0, 70, 916, 0.5f},
                 {3, 0, 70, 916, 0.5f},
                 {4, 0, 70, 916, 0.5f},
                 {5, 1, 98.56f, 172.88f, 0.5f},
                 {5, 2, 612.48f, 172.88f, 0.5f},
                 {6, 0, 70, 916, 0.5f},
                 {7, 0, 70, 916, 1},
                 {8, 0, 150, 916, 1},
                 {9, 0, 70, 916, 0.5f}};
    // Only type 5 has two icons, told apart by kind 1 (left) and kind 2 (right); the others use
    // kind 0.
    for (const auto& icon : icons) {
        SCOPED_TRACE(icon.type);
        engine::Sprite* sprite = effects_->GetIconSprite(icon.type, icon.kind);
        ExpectAt(sprite, icon.x, icon.y, icon.scale);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_NE(sprite->getSpriteFrame(), nullptr);
    }
    // The icon types are 2 to 9. Types 0 and 1 are the sparkles and 10 is the combo counter, each
    // with its own getter.
    EXPECT_EQ(effects_->GetIconSprite(1), nullptr);
    EXPECT_EQ(effects_->GetIconSprite(10), nullptr);

    ExpectAt(effects_->GetSparkleSprite(0), 352, -200, 1.5f);
    ExpectAt(effects_->GetSparkleSprite(1), 352, -100, 1.5f);
    // Each of the four colours has a calm and an angry cut-in, eight pictures in all, anchored at
    // their top edge.
    for (int color = 0; color < 4; ++color)
        for (bool angry : {false, true}) {
            engine::Sprite* cutin = effects_->GetCutinSprite(color, angry);
            ExpectAt(cutin, 0, 0, 1.5f);
            EXPECT_FLOAT_EQ(cutin->getAnchorPoint().y, 1.0f);
            EXPECT_NE(cutin->getSpriteFrame(), nullptr);
        }
    EXPECT_EQ(effects_->GetCutinSprite(4, true), nullptr);

    engine::LabelBMFont* combo = effects_->GetComboLabel();
    ExpectAt(combo, 580, 840, 0.73f);
    // The text the label holds before the first runEffect(10) replaces it.
    EXPECT_EQ(combo->getString(), "99C");
    EXPECT_EQ(combo->getFntFile(), "Fonts/combo.fnt");
    EXPECT_FALSE(combo->isVisible());

    for (engine::Sprite* glow : {back_->GetCakeGlow(), back_->GetGameGlow()}) {
        ExpectAt(glow, 352, 0, 2);
        EXPECT_FLOAT_EQ(glow->getAnchorPoint().y, 0.0f);
        EXPECT_FALSE(glow->isVisible());
    }
    ExpectAt(back_->GetStandGlow(), 352, 0, 1.5f);
    ExpectAt(back_->GetRewardPicture(), 100, 150, 1);
    ExpectAt(back_->GetRewardLabel(), 100, 195, 1);
    ExpectAt(back_->GetQuestPicture(), 100, 150, 1);
    ExpectAt(back_->GetQuestLabel(), 110, 140, 1);
    EXPECT_FLOAT_EQ(back_->GetRewardLabel()->getFontSize(), 50);
    EXPECT_EQ(back_->GetRewardLabel()->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(back_->GetQuestLabel()->getFontSize(), 22);
    EXPECT_FLOAT_EQ(back_->GetQuestLabel()->getDimensions().width, 190);
    EXPECT_FLOAT_EQ(back_->GetQuestLabel()->getDimensions().height, 300);
    EXPECT_EQ(back_->GetRewardLabel()->getColor(), engine::Color3B(255, 0, 255));
    EXPECT_EQ(back_->GetQuestLabel()->getColor(), engine::Color3B(255, 255, 0));
}

// Types 2 to 9 but 8: scale 1.5 fading in (0.09 s), 1.6 (0.3 s), 1.4 fading out (0.21 s), hidden.
TEST_F(EffectsTest, AnIconPopsForSixTenthsOfASecond) {
    for (int type : {2, 3, 4, 6, 7, 9}) {
        SCOPED_TRACE(type);
        engine::Sprite* icon = effects_->GetIconSprite(type);
        effects_->runEffect(type);
        EXPECT_TRUE(icon->isVisible());
        // The three checks fall just after the end of each step. At 0.1 s the 0.09 s fade-in is
        // over and the scale has barely left 1.5; at 0.4 s the second step (ending at 0.39 s) is
        // over and the scale has barely left 1.6. The tolerance of 0.02 covers that drift. At
        // about 0.62 s the whole 0.6 s pop has ended.
        Seconds(0.1f);
        EXPECT_NEAR(icon->getScaleX(), 1.5f, 0.02f);
        EXPECT_EQ(icon->getOpacity(), 255);
        Seconds(0.3f);
        EXPECT_NEAR(icon->getScaleX(), 1.6f, 0.02f);
        EXPECT_TRUE(icon->isVisible());
        Seconds(0.22f);
        EXPECT_NEAR(icon->getScaleX(), 1.4f, 0.001f);
        EXPECT_EQ(icon->getOpacity(), 0);
        EXPECT_FALSE(icon->isVisible());
    }
    // The happy boost: kind 0 both sides, 1 the left one, 2 the right one.
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        effects_->runEffect(5, kind);
        EXPECT_EQ(effects_->GetIconSprite(5, 1)->isVisible(), kind != 2);
        EXPECT_EQ(effects_->GetIconSprite(5, 2)->isVisible(), kind != 1);
        // Outlasts the 0.6 s pop, so both sides are hidden again before the next kind starts. A
        // shorter wait would leave an icon of the previous kind showing and spoil the visibility
        // checks.
        Seconds(0.7f);
    }
    // Types outside 0 to 10 change nothing.
    effects_->runEffect(11);
    effects_->runEffect(-1);
    for (int type = 2; type <= 9; ++type)
        EXPECT_FALSE(effects_->GetIconSprite(type)->isVisible());
}

TEST_F(EffectsTest, TheDoubleUpIconStaysForTheItemsMinute) {
    engine::Sprite* icon = effects_->GetIconSprite(8);
    effects_->runEffect(8);
    EXPECT_TRUE(icon->isVisible());
    // The effect sets its own starting values: the icon waits at scale 1 but starts growing from
    // 0.5.
    EXPECT_FLOAT_EQ(icon->getScaleX(), 0.5f);
    EXPECT_EQ(icon->getOpacity(), 0);
    Seconds(0.6f);  // 0.09 + 0.3 + 0.18 s: settled at scale 1
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.0f);
    EXPECT_EQ(icon->getOpacity(), 255);
    Seconds(54.2f);  // 54.8 s in: still waiting
    EXPECT_TRUE(icon->isVisible());
    // It blinks from 54.9 s to 57.45 s (3 slow, 6 fast).
    int hiddenFrames = 0;
    // Runs 162 frames, from 54.8 s to 57.5 s, which takes in the whole blinking stretch with a
    // little room at both ends.
    for (int i = 0; i < static_cast<int>(2.7f * 60); ++i) {
        frames(1);
        hiddenFrames += icon->isVisible() ? 0 : 1;
    }
    // The blinks last 2.55 s, or 153 frames, and half of that is 76.5, so 71 to 82 hidden frames
    // pass.
    EXPECT_NEAR(hiddenFrames, 2.55f * 60 / 2, 6);  // hidden half of each blink
    EXPECT_TRUE(icon->isVisible());
    // Then it pulses ten times towards opacity 100 (2.4 s) and rests shown at scale 1.
    int lowest = 255;
    // These 150 frames reach 60 s, while the pulses end at about 59.85 s, so the icon is at rest
    // when the loop ends.
    for (int i = 0; i < static_cast<int>(2.5f * 60); ++i) {
        frames(1);
        lowest = std::min<int>(lowest, icon->getOpacity());
    }
    EXPECT_NEAR(lowest, 100, 3);
    // The effect runs out without hiding the icon. It stays on screen until closeEffect(8) is
    // called.
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_NEAR(icon->getScaleX(), 1.0f, 0.001f);

    effects_->closeEffect(8);
    EXPECT_FALSE(icon->isVisible());
    // Closing in the middle of the minute stops it for good.
    effects_->runEffect(8);
    Seconds(1);
    effects_->closeEffect(8);
    EXPECT_FALSE(icon->isVisible());
    // Hiding the icon would not be enough: the blinks still to come switch its visibility and
    // would bring it back, so the actions have to be stopped too.
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectsTest, TheComboCounterGrowsInAndFadesOut) {
    engine::LabelBMFont* combo = effects_->GetComboLabel();
    effects_->runEffect(10, 0, "3C");
    EXPECT_EQ(combo->getString(), "3C");
    EXPECT_TRUE(combo->isVisible());
    EXPECT_FLOAT_EQ(combo->getScaleX(), 0.1f);
    EXPECT_EQ(combo->getOpacity(), 0);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(combo->getScaleX(), 0.73f);
    EXPECT_EQ(combo->getOpacity(), 255);
    effects_->closeEffect(10);
    Seconds(0.1f);
    // Closing the counter is not immediate, unlike closing the double-up icon: it is still visible
    // after 0.1 s of fading and hidden by 0.2 s.
    EXPECT_TRUE(combo->isVisible());
    Seconds(0.1f);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(combo->getOpacity(), 0);
}

TEST_F(EffectsTest, ACutInComesInFromItsSideForTheReplacementsDelay) {
    struct Case {
        int side, color;
        bool angry;
        float from, to;
        bool mirrored;
    };
    // Side 1 is the right: the picture slides from 1210 to 610 unmirrored. Side 0 is the left: it
    // slides from -100 to 90 and is mirrored.
    const Case cases[] = {{1, 0, true, 1210, 610, false},
                          {0, 2, false, -100, 90, true},
                          {0, 3, true, -100, 90, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        engine::Sprite* cutin = effects_->GetCutinSprite(c.color, c.angry);
        effects_->runCutinEffect(c.side, c.color, c.angry);
        // The two moods of a colour are separate sprites, and only the one asked for may show.
        EXPECT_FALSE(effects_->GetCutinSprite(c.color, !c.angry)->isVisible());
        EXPECT_TRUE(cutin->isVisible());
        EXPECT_EQ(cutin->getOpacity(), 255);
        EXPECT_EQ(cutin->isFlipX(), c.mirrored);
        EXPECT_FLOAT_EQ(cutin->getPositionX(), c.from);
        EXPECT_FLOAT_EQ(cutin->getPositionY(), 1056 - 45);
        Seconds(0.1f);
        EXPECT_FLOAT_EQ(cutin->getPositionX(), c.to);
        Seconds(0.3f);
        EXPECT_TRUE(cutin->isVisible());
        // Adds 4 frames to the 6 and 18 already run. That makes 28 frames, about 0.467 s, just
        // past the 0.45 s after which the cut-in hides.
        Seconds(0.07f);  // 0.45 s and a frame
        EXPECT_FALSE(cutin->isVisible());
    }
    effects_->runCutinEffect(1, 7, true);  // no such colour: logged, nothing shows
}

TEST_F(EffectsTest, TheSparklesRiseOverTheScreenAndVanish) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        engine::Sprite* sparkle = effects_->GetSparkleSprite(type);
        effects_->runEffect(type);
        EXPECT_TRUE(sparkle->isVisible());
        EXPECT_EQ(sparkle->getOpacity(), 255);
        Seconds(0.3f);
        // One wide window serves both sparkles, which start at -200 and -100. The middle of their
        // ways to 1056 is 428 and 478.
        EXPECT_GT(sparkle->getPositionY(), 200);
        EXPECT_LT(sparkle->getPositionY(), 700);
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(sparkle->getPositionY(), 1056);
        // Its two frames run four times (0.64 s), then it is gone.
        EXPECT_TRUE(sparkle->isVisible());
        // The 4 frames bring the total to about 0.667 s, past the 0.64 s of the animation. The
        // sparkle reaches the top first and hides only when its animation ends.
        Seconds(0.07f);
        EXPECT_FALSE(sparkle->isVisible());
    }
}

TEST_F(EffectsTest, GlowsRunUntilClosedAndTheStandGlowOnce) {
    engine::Sprite* cake = back_->GetCakeGlow();
    engine::Sprite* game = back_->GetGameGlow();
    engine::Sprite* stand = back_->GetStandGlow();
    back_->runEffect(0);
    back_->runEffect(1);
    back_->runEffect(2);
    for (engine::Sprite* glow : {cake, game, stand}) {
        EXPECT_TRUE(glow->isVisible());
        EXPECT_EQ(glow->getOpacity(), 255);
    }
    const engine::SpriteFrame* first = game->getSpriteFrame();
    // Longer than the 0.08 s of one picture, so the glow must have moved on to another frame.
    Seconds(0.1f);
    EXPECT_NE(game->getSpriteFrame(), first);  // it animates
    Seconds(0.3f);                             // four frames of 0.08 s: the stand glow is done
    EXPECT_FALSE(stand->isVisible());
    // Many times the length of one pass, which shows that these two glows repeat until they are
    // closed.
    Seconds(5);
    EXPECT_TRUE(cake->isVisible());
    EXPECT_TRUE(game->isVisible());
    // Closing one glow must leave the other running, so they are closed one at a time with a check
    // between.
    back_->closeEffect(1);
    EXPECT_FALSE(game->isVisible());
    EXPECT_EQ(game->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(cake->isVisible());
    back_->closeEffect(0);
    EXPECT_FALSE(cake->isVisible());
    EXPECT_EQ(cake->getNumberOfRunningActions(), 0u);
    back_->closeEffect(2);  // not closable: nothing
}

TEST_F(EffectsTest, NoticesShowTheirTextThenGo) {
    back_->runEffect(3, 0, "30");
    back_->runEffect(4, 0, "连击大师");
    EXPECT_EQ(back_->GetRewardLabel()->getString(), "30");
    EXPECT_EQ(back_->GetQuestLabel()->getString(), "连击大师");
    for (engine::Node* node : {static_cast<engine::Node*>(back_->GetRewardPicture()),
                               static_cast<engine::Node*>(back_->GetRewardLabel()),
                               static_cast<engine::Node*>(back_->GetQuestPicture()),
                               static_cast<engine::Node*>(back_->GetQuestLabel())})
        EXPECT_TRUE(node->isVisible());
    Seconds(1.2f);
    EXPECT_TRUE(back_->GetRewardPicture()->isVisible());
    EXPECT_FLOAT_EQ(back_->GetRewardPicture()->getScaleX(), 1.0f);
    EXPECT_EQ(back_->GetRewardLabel()->getOpacity(), 255);
    // Takes off the 1.2 s already run and goes 3 frames past the end, so the check follows
    // kNoticeSeconds if that changes.
    Seconds(PlayEffectsBack::kNoticeSeconds - 1.2f + 0.05f);
    EXPECT_FALSE(back_->GetRewardPicture()->isVisible());
    EXPECT_FALSE(back_->GetQuestLabel()->isVisible());
}

}  // namespace
}  // namespace play_test
