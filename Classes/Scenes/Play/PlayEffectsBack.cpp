/*
 * Draws the effects behind the tower from a fixed set of sprites and labels that `init()` creates
 * hidden. `runEffect()` maps an effect type to one of two routines: `RunGlow()` plays a four-frame
 * animation on a glow, and `RunNotice()` pops up a picture together with its label. Both routines
 * first stop what the node was doing, so an effect can be started again while it is still running.
 * The cake and game glows repeat until `closeEffect()` stops them, while the stand glow and the
 * notices end with a Hide action of their own.
 */
#include "Scenes/Play/PlayEffectsBack.h"

#include <cstdio>

#include "Framework/AnimationHelper.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

// The sheets of the glows and of the notices.
constexpr const char* kBuffTexture = "Images/Effect/block_buff.png";
constexpr const char* kStandTexture = "Images/Effect/blockstand.png";
constexpr const char* kNoticeTexture = "Images/game_notice/game_notice.png";
// Each glow plays its frames "<name>01.png" to "<name>04.png", 0.08 s each; the buff glows
// stand on the bottom edge at scale 2, the stand glow under the tower at scale 1.5.
constexpr int kGlowFrames = 4;
// One pass takes 4 x 0.08 = 0.32 s, which is how long the stand glow stays visible.
constexpr float kGlowFrameSeconds = 0.08f;
constexpr float kBuffGlowScale = 2.0f;
constexpr float kStandGlowScale = 1.5f;
// The notices: picture and label positions (points), the label's font, size (points), box
// (points) and colour.
constexpr float kNoticeX = 100.0f;
constexpr float kNoticeY = 150.0f;
constexpr const char* kNoticeFont = "Helvetica";
constexpr float kRewardLabelY = 195.0f;
constexpr float kRewardFontSize = 50.0f;
constexpr float kQuestLabelX = 110.0f;
constexpr float kQuestLabelY = 140.0f;
constexpr float kQuestFontSize = 22.0f;
constexpr float kQuestBoxWidth = 190.0f;
constexpr float kQuestBoxHeight = 300.0f;
// A notice pops in (0.15 s from half size), stays, then fades out over its last 0.5 s.
constexpr float kNoticePopSeconds = 0.15f;
constexpr float kNoticeFadeSeconds = 0.5f;

}  // namespace

PlayEffectsBack* PlayEffectsBack::create() {
    auto* layer = new PlayEffectsBack;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PlayEffectsBack::init() {
    if (!engine::Layer::init()) return false;
    // A batch node draws children from a single texture, so each sheet gets its own batch. The
    // batches have equal z-order and draw in the order added: buff glows lowest, then the stand
    // glow, then the notice pictures.
    engine::SpriteBatchNode* buffBatch = engine::SpriteBatchNode::create(kBuffTexture);
    addChild(buffBatch);
    engine::SpriteBatchNode* standBatch = engine::SpriteBatchNode::create(kStandTexture);
    addChild(standBatch);
    engine::SpriteBatchNode* noticeBatch = engine::SpriteBatchNode::create(kNoticeTexture);
    addChild(noticeBatch);

    cakeGlow_ = AddGlow(buffBatch, "cake_buff", kBuffGlowScale);
    gameGlow_ = AddGlow(buffBatch, "game_buff", kBuffGlowScale);
    standGlow_ = AddGlow(standBatch, "blockstand", kStandGlowScale);

    rewardPicture_ = engine::Sprite::createWithSpriteFrameName("game_reward.png");
    rewardPicture_->setName("game_reward.png");
    rewardPicture_->setPosition(kNoticeX, kNoticeY);
    rewardPicture_->setVisible(false);
    noticeBatch->addChild(rewardPicture_);
    // The label is a child of the layer, not of the notice batch, because its text does not come
    // from that sheet. It is added after the batch and so draws over the picture. `RunNotice()`
    // fills in the text.
    rewardLabel_ = engine::LabelTTF::create("", kNoticeFont, kRewardFontSize);
    rewardLabel_->setName("rewardLabel");
    rewardLabel_->setColor(engine::Color3B(255, 0, 255));
    rewardLabel_->setPosition(kNoticeX, kRewardLabelY);
    rewardLabel_->setVisible(false);
    addChild(rewardLabel_);

    questPicture_ = engine::Sprite::createWithSpriteFrameName("game_quest.png");
    questPicture_->setName("game_quest.png");
    questPicture_->setPosition(kNoticeX, kNoticeY);
    questPicture_->setVisible(false);
    noticeBatch->addChild(questPicture_);
    // The fixed 190 x 300 box makes a long quest title wrap, and the centring keeps a short one in
    // the middle of the picture.
    questLabel_ = engine::LabelTTF::create(
        "", kNoticeFont, kQuestFontSize, engine::Size(kQuestBoxWidth, kQuestBoxHeight),
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    questLabel_->setName("questLabel");
    questLabel_->setColor(engine::Color3B(255, 255, 0));
    questLabel_->setPosition(kQuestLabelX, kQuestLabelY);
    questLabel_->setVisible(false);
    addChild(questLabel_);
    return true;
}

// Makes a hidden glow showing its first frame: "cake_buff" gives "cake_buff01.png". The sprite is
// named without the number, since the animation changes the frame later.
engine::Sprite* PlayEffectsBack::AddGlow(engine::SpriteBatchNode* batch, const char* name,
                                         float scale) {
    char frame[40];
    std::snprintf(frame, sizeof frame, "%s%02d.png", name, 1);
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(frame);
    glow->setName(name);
    // With the anchor at the bottom centre, the scale enlarges the glow upwards and sideways while
    // its foot stays on the bottom edge.
    glow->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    glow->setPosition(engine::Director::getInstance()->getWinSize().width / 2, 0);
    glow->setScale(scale);
    glow->setVisible(false);
    batch->addChild(glow);
    return glow;
}

void PlayEffectsBack::runEffect(int type, int /*kind*/, std::string text) {
    switch (type) {
        case EFFECT_CAKE_GLOW:
            RunGlow(cakeGlow_, "cake_buff", true);
            break;
        case EFFECT_GAME_GLOW:
            RunGlow(gameGlow_, "game_buff", true);
            break;
        case EFFECT_STAND_GLOW:
            RunGlow(standGlow_, "blockstand", false);
            break;
        case EFFECT_REWARD:
            RunNotice(rewardPicture_, rewardLabel_, text);
            break;
        case EFFECT_QUEST:
            RunNotice(questPicture_, questLabel_, text);
            break;
        default:
            break;
    }
}

void PlayEffectsBack::runEffect(int type, int kind) {
    runEffect(type, kind, std::string());
}

void PlayEffectsBack::runEffect(int type) {
    runEffect(type, 0, std::string());
}

// Handles just the two endless glows. The other effects hide themselves when their sequence ends.
void PlayEffectsBack::closeEffect(int type) {
    if (type == EFFECT_CAKE_GLOW) CloseGlow(cakeGlow_);
    if (type == EFFECT_GAME_GLOW) CloseGlow(gameGlow_);
}

// Restarts a glow from full opacity. `forever` decides whether it loops until `CloseGlow()` or
// plays once and hides itself.
void PlayEffectsBack::RunGlow(engine::Sprite* glow, const char* name, bool forever) {
    char format[40];
    // The doubled percent sign survives as a single one, so "cake_buff" becomes the pattern
    // "cake_buff%02d.png", into which the frame number can be put.
    std::snprintf(format, sizeof format, "%s%%02d.png", name);
    // Without this a second start would leave two animations on the sprite, and the earlier run's
    // Hide could blank the new one.
    glow->stopAllActions();
    glow->setOpacity(255);
    glow->setVisible(true);
    engine::Animate* animate =
        AnimationHelper::AnimateWithFrame(format, kGlowFrames, kGlowFrameSeconds);
    // An endless action never finishes, so nothing could follow it in a sequence. That is why the
    // Hide is added to the single pass alone.
    if (forever)
        glow->runAction(engine::RepeatForever::create(animate));
    else
        glow->runAction(engine::Sequence::create(animate, engine::Hide::create()));
}

void PlayEffectsBack::CloseGlow(engine::Sprite* glow) {
    glow->stopAllActions();
    glow->setVisible(false);
}

// Shows a notice for `kNoticeSeconds` in total. Picture and label have different parents, so
// neither follows the other's scale or opacity, and both get the same actions.
void PlayEffectsBack::RunNotice(engine::Sprite* picture, engine::LabelTTF* label,
                                const std::string& text) {
    label->setString(text);
    // What is left for standing still: 2.0 - 0.15 - 0.5 = 1.35 s. A shorter `kNoticeSeconds` must
    // still exceed the 0.65 s of pop and fade.
    float hold = kNoticeSeconds - kNoticePopSeconds - kNoticeFadeSeconds;
    for (engine::Node* node :
         {static_cast<engine::Node*>(picture), static_cast<engine::Node*>(label)}) {
        // A notice that arrives while the last one is still fading starts over: the old sequence
        // is dropped, and opacity and scale are set back by hand.
        node->stopAllActions();
        node->setVisible(true);
        node->setOpacity(255);
        node->setScale(0.5f);
        // The back-out easing overshoots full size slightly before settling at 1.0, which gives
        // the pop.
        node->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(kNoticePopSeconds, 1.0f)),
            engine::DelayTime::create(hold), engine::FadeOut::create(kNoticeFadeSeconds),
            engine::Hide::create()));
    }
}
