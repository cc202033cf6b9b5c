#include "Scenes/Play/PlayEffects.h"

#include <cstdio>
#include <vector>

#include "Framework/AnimationHelper.h"
#include "Framework/GameManager.h"
#include "Framework/SoundManager.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/Animation.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

// The three sheets and the z-orders of their batch nodes in the layer.
constexpr const char* kCakeTexture = "Images/cake_cutin_new/cake_cutin_new.png";
constexpr const char* kCutinTexture = "Images/cutin_new/cutin_new.png";
constexpr const char* kEffectTexture = "Images/Effect/effects.png";
constexpr int kCakeBatchZ = 102;
constexpr int kCutinBatchZ = 23;
constexpr int kEffectBatchZ = 5;
constexpr int kComboLabelZ = 24;

// One cake picture: its frame, position (points; a negative x counts from the right edge,
// kHalf and kFull stand for half and all of the window's width or height), anchor and scale.
constexpr float kHalf = -1.0f;
constexpr float kFull = -2.0f;
struct CakePicture {
    const char* frame;
    float x, y;
    float anchorX, anchorY;
    float scaleX, scaleY;
};
const CakePicture kCakePictures[] = {
    {"cake_dim80.png", kHalf, kHalf, 0.5f, 0.5f, 77.0f, 120.0f},  // covers the screen
    {"cake_cutin_red.png", 0, kHalf, 0.0f, 0.5f, 1.8f, 1.8f},
    {"cake_cutin_blue.png", kFull, kHalf, 1.0f, 0.5f, 3.45f, 3.45f},
    {"cake_cutin_green.png", kHalf, 0, 0.5f, 0.0f, 3.45f, 3.45f},
    {"cake_cutin_yellow.png", kHalf, kFull, 0.5f, 1.0f, 3.5f, 3.5f},
    {"cake_light.png", kHalf, kHalf, 0.5f, 0.5f, 0.2f, 0.2f},
    {"cake_star_sprite.png", kHalf, kHalf, 0.5f, 0.5f, 1.0f, 1.0f},
    {"cake_star_sprite.png", kHalf, kHalf, 0.5f, 0.5f, 1.0f, 1.0f},
    {"cake.png", kHalf, kHalf, 0.5f, 0.5f, 0.2f, 0.2f},
    {"cake_wow.png", kHalf, -150, 0.5f, 0.5f, 3.6f, 3.6f},
    {"cake_cha_back.png", kHalf, -150, 0.5f, 0.5f, 3.6f, 3.6f},
    {"cake_cupcake_sprite.png", 0, 1560, 0.0f, 0.5f, 1.7f, 1.7f},
    {"cake_cupcake_sprite.png", 0, 530, 0.0f, 0.5f, 1.7f, 1.7f},
    {"cake_cupcake_sprite.png", 704, 1860, 1.0f, 0.5f, 1.7f, 1.7f},
    {"cake_cupcake_sprite.png", 704, 830, 1.0f, 0.5f, 1.7f, 1.7f},
};

// The cut-ins by colour index, and where they run (points): they hang from y = height - 45,
// the right one comes in from x 1210 to 610, the left one (mirrored) from -100 to 90.
const char* const kColorNames[4] = {"blue", "green", "red", "yellow"};
constexpr float kCutinScale = 1.5f;
constexpr float kCutinBelowTop = 45.0f;
constexpr float kCutinRightFrom = 1210.0f;
constexpr float kCutinRightTo = 610.0f;
constexpr float kCutinLeftFrom = -100.0f;
constexpr float kCutinLeftTo = 90.0f;
constexpr float kCutinMoveSeconds = 0.07f;
constexpr float kCutinHoldSeconds = 0.35f;
constexpr float kCutinFadeSeconds = 0.03f;

// The sparkles: name, start y (points) and scale; they rise to y 1056 in 0.6 s while their two
// frames (0.08 s each) play 4 times.
const char* const kSparkleNames[2] = {"add_effect", "buzz"};
constexpr float kSparkleStartY[2] = {-200.0f, -100.0f};
constexpr float kSparkleScale = 1.5f;
constexpr float kSparkleTopY = 1056.0f;
constexpr float kSparkleRiseSeconds = 0.6f;
constexpr int kSparkleFrames = 2;
constexpr float kSparkleFrameSeconds = 0.08f;
constexpr unsigned kSparkleRepeats = 4;

// The item icons, by effect type 2 to 9: frame, position (points; y counts down from the top
// when below 0) and scale.
struct IconPicture {
    const char* frame;
    float x, y;
    float scale;
};
constexpr float kIconTopOffset = -140.0f;  // y = height - 140
const IconPicture kIcons[8] = {
    {"item_eff_ashield.png", 70, kIconTopOffset, 0.5f},
    {"item_eff_doubleff.png", 70, kIconTopOffset, 0.5f},
    {"item_eff_phyfree.png", 70, kIconTopOffset, 0.5f},
    {"item_eff_happyboost.png", 98.56f, 172.88f, 0.5f},  // the left one
    {"item_eff_ecombo.png", 70, kIconTopOffset, 0.5f},
    {"item_eff_time30.png", 70, kIconTopOffset, 1.0f},
    {"item_eff_doublup.png", 150, kIconTopOffset, 1.0f},
    {"item_eff_arrplus.png", 70, kIconTopOffset, 0.5f},
};
constexpr float kHappyBoostRightX = 612.48f;

// The icon pop: scale 1.5 fading in (0.09 s), 1.6 (0.3 s), 1.4 fading out (0.21 s).
constexpr float kPopInSeconds = 0.09f;
constexpr float kPopHoldSeconds = 0.3f;
constexpr float kPopOutSeconds = 0.21f;
// The double-up icon's minute: it settles at scale 1 (0.18 s), waits 54.33 s, blinks 3 times
// 0.45 s apart and 6 times 0.2 s apart, then pulses 10 times (0.12 s each way, to opacity 100).
constexpr float kDoubleUpSettleSeconds = 0.18f;
constexpr float kDoubleUpWaitSeconds = 54.33f;
constexpr float kDoubleUpSlowBlink = 0.45f;
constexpr float kDoubleUpFastBlink = 0.2f;
constexpr float kDoubleUpPulseSeconds = 0.12f;
constexpr unsigned kDoubleUpPulses = 10;

// The combo counter: font, first text, position (points), scale, and its fades (seconds).
constexpr const char* kComboFont = "Fonts/combo.fnt";
constexpr float kComboX = 580.0f;
constexpr float kComboY = 840.0f;
constexpr float kComboScale = 0.73f;
constexpr float kComboStartScale = 0.1f;
constexpr float kComboFadeSeconds = 0.15f;

// The cake event's sounds.
constexpr const char* kCakeCutinSound = "Play_cakeevent_cutin.mp3";
constexpr const char* kCakeRisingSound = "Play_cakeevent_risingedcake.mp3";
constexpr const char* kCakeMusic = "bgm_play_cakeevent.mp3";

// Indices into kCakePictures.
enum CakeIndex {
    kDim = 0,
    kRed,
    kBlue,
    kGreen,
    kYellow,
    kLight,
    kStar1,
    kStar2,
    kCake,
    kWow,
    kChaBack,
    kCupcake1,
};
constexpr int kCupcakes = 4;

// The first phase's pops: the picture, its delay (seconds) and its scale steps (seconds, scale)
// after it has faded in. The bands come one after another, then the light and the cake, whose
// pop ends the phase.
struct PopStep {
    float seconds;
    float scale;
};
struct Pop {
    int picture;
    float delay;
    std::vector<PopStep> steps;
    bool fadesIn;  // else it only grows, still transparent: the light shows in the second phase
};
const Pop kPhase1Pops[] = {
    {kRed, 0.0f, {{0.12f, 1.2f}, {0.06f, 1.5f}}, true},
    {kBlue, 0.27f, {{0.12f, 1.2f}}, true},
    {kGreen, 0.63f, {{0.12f, 1.3f}, {0.06f, 1.55f}, {0.06f, 1.5f}}, true},
    {kYellow, 1.06f, {{0.12f, 1.5f}, {0.06f, 1.6f}, {0.06f, 1.5f}}, true},
    {kLight, 1.21f, {{0.12f, 1.3f}, {0.06f, 1.5f}}, false},
    {kCake, 1.21f, {{0.12f, 1.3f}, {0.06f, 1.5f}}, true},
};
// The first phase: a picture that shows fades in over this long as it pops (seconds).
constexpr float kPopFade = 0.03f;
// The second phase (seconds, scales, degrees, points): the bands fade out while the light fades
// in, grows and turns half a circle; the dim picture and the cake hold, then the cake fades and
// the third phase starts; the stars burst 0.45 s apart; "wow" and the backdrop rise to y 320 and
// 100; the cupcakes slide in along the side edges into the four corners and leave with the
// backdrop.
constexpr float kBandFadeSeconds = 2.8f;
constexpr float kLightGrowSeconds = 0.27f;
constexpr float kLightScale = 1.95f;
constexpr float kLightTurnSeconds = 2.6f;
constexpr float kLightTurnDegrees = -180.0f;
constexpr float kLastFadeSeconds = 0.04f;
constexpr float kDimHoldSeconds = 2.87f;
constexpr float kCakeHoldSeconds = 2.871f;
constexpr float kStarGapSeconds = 0.45f;
constexpr float kStarInSeconds = 0.1f;
constexpr float kStarGrowSeconds = 0.6f;
constexpr float kStarScale = 3.63f;
constexpr float kStarOutSeconds = 0.3f;
constexpr float kRiseSeconds = 0.45f;
constexpr float kRiseFadeSeconds = 0.1f;
constexpr float kRiseScale = 1.5f;
constexpr float kWowY = 320.0f;
constexpr float kChaBackY = 100.0f;
constexpr float kWowFadeSeconds = 0.7f;
constexpr float kChaBackHoldSeconds = 2.27f;
constexpr float kCupcakeSlideSeconds = 0.45f;
constexpr float kCupcakeEaseRate = 2.0f;
// The corner each cupcake comes to rest in: on each side the one that starts higher takes the
// top corner (the table's order: left high, left low, right high, right low).
constexpr bool kCupcakeTop[kCupcakes] = {true, false, true, false};

using engine::FiniteTimeAction;

engine::Vec2 CakePosition(const CakePicture& picture, engine::Size win) {
    auto place = [](float value, float extent) {
        if (value == kHalf) return extent / 2;
        if (value == kFull) return extent;
        return value;
    };
    return engine::Vec2(place(picture.x, win.width), place(picture.y, win.height));
}

FiniteTimeAction* PopSequence(const Pop& pop, float fade) {
    std::vector<FiniteTimeAction*> actions{
        engine::DelayTime::create(pop.delay),
        pop.fadesIn ? static_cast<FiniteTimeAction*>(engine::FadeIn::create(fade))
                    : engine::DelayTime::create(fade)};
    for (const PopStep& step : pop.steps)
        actions.push_back(engine::ScaleTo::create(step.seconds, step.scale));
    return engine::Sequence::create(actions);
}

}  // namespace

PlayEffects* PlayEffects::create() {
    auto* layer = new PlayEffects;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PlayEffects::init() {
    if (!engine::Layer::init()) return false;
    winSize_ = engine::Director::getInstance()->getWinSize();
    cakeBatch_ = engine::SpriteBatchNode::create(kCakeTexture);
    addChild(cakeBatch_, kCakeBatchZ);
    cutinBatch_ = engine::SpriteBatchNode::create(kCutinTexture);
    addChild(cutinBatch_, kCutinBatchZ);
    effectBatch_ = engine::SpriteBatchNode::create(kEffectTexture);
    addChild(effectBatch_, kEffectBatchZ);
    AddCakeSprites();
    AddCutinSprites();
    AddSmallEffects();
    return true;
}

void PlayEffects::onExit() {
    StopCakeSound();
    engine::Layer::onExit();
}

engine::Sprite* PlayEffects::AddSprite(engine::SpriteBatchNode* batch, const char* frame,
                                       engine::Vec2 position, engine::Vec2 anchor, float scale) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setName(frame);  // tests and screenshots find the pictures by frame
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    sprite->setScale(scale);
    sprite->setOpacity(0);
    sprite->setVisible(false);
    batch->addChild(sprite);
    return sprite;
}

void PlayEffects::AddCakeSprites() {
    for (const CakePicture& picture : kCakePictures) {
        engine::Sprite* sprite =
            AddSprite(cakeBatch_, picture.frame, CakePosition(picture, winSize_),
                      engine::Vec2(picture.anchorX, picture.anchorY), picture.scaleX);
        sprite->setScale(picture.scaleX, picture.scaleY);
        cakeSprites_.push_back(sprite);
        cakeSpriteFrames_.push_back(picture.frame);
    }
    // The characters' backdrop stands in front of the cupcakes that rest in the lower corners.
    cakeBatch_->reorderChild(cakeSprites_[kChaBack], 1);
}

void PlayEffects::AddCutinSprites() {
    for (int color = 0; color < 4; ++color) {
        for (int angry = 1; angry >= 0; --angry) {
            char frame[40];
            std::snprintf(frame, sizeof frame, "cutin_%s_%s.png", angry ? "angry" : "happy",
                          kColorNames[color]);
            cutins_[color][angry] = AddSprite(cutinBatch_, frame, engine::Vec2(0, 0),
                                              engine::Vec2(0.5f, 1.0f), kCutinScale);
        }
    }
}

void PlayEffects::AddSmallEffects() {
    for (int type = 0; type < 2; ++type) {
        char frame[32], format[32];
        std::snprintf(frame, sizeof frame, "%s%02d.png", kSparkleNames[type], 1);
        std::snprintf(format, sizeof format, "%s%%02d.png", kSparkleNames[type]);
        sparkles_[type] =
            AddSprite(effectBatch_, frame, engine::Vec2(winSize_.width / 2, kSparkleStartY[type]),
                      engine::Vec2(0.5f, 0.5f), kSparkleScale);
        sparkleAnimations_[type] =
            AnimationHelper::AnimationWithFrame(format, kSparkleFrames, kSparkleFrameSeconds);
    }
    for (int i = 0; i < 8; ++i) {
        const IconPicture& icon = kIcons[i];
        float y = icon.y < 0 ? winSize_.height + icon.y : icon.y;
        icons_[i] = AddSprite(effectBatch_, icon.frame, engine::Vec2(icon.x, y),
                              engine::Vec2(0.5f, 0.5f), icon.scale);
    }
    const IconPicture& left = kIcons[EFFECT_ICON_HAPPYBOOST - 2];
    happyBoostRight_ = AddSprite(effectBatch_, left.frame, engine::Vec2(kHappyBoostRightX, left.y),
                                 engine::Vec2(0.5f, 0.5f), left.scale);

    comboLabel_ = engine::LabelBMFont::create("99C", kComboFont);
    if (comboLabel_ == nullptr) comboLabel_ = engine::LabelBMFont::create();  // logged
    comboLabel_->setName("comboLabel");
    comboLabel_->setPosition(kComboX, kComboY);
    comboLabel_->setScale(kComboScale);
    comboLabel_->setVisible(false);
    addChild(comboLabel_, kComboLabelZ);
}

// ---- effects by type --------------------------------------------------------------------------

void PlayEffects::runEffect(int type, int kind, std::string text) {
    switch (type) {
        case EFFECT_ADD:
        case EFFECT_BUZZ:
            RunSparkle(type);
            break;
        case EFFECT_ICON_HAPPYBOOST:
            if (kind == 0 || kind == 1) RunIconPop(icons_[type - 2]);
            if (kind == 0 || kind == 2) RunIconPop(happyBoostRight_);
            break;
        case EFFECT_ICON_DOUBLEUP:
            RunDoubleUpIcon();
            break;
        case EFFECT_ICON_ASHIELD:
        case EFFECT_ICON_DOUBLEFF:
        case EFFECT_ICON_PHYFREE:
        case EFFECT_ICON_ECOMBO:
        case EFFECT_ICON_TIME30:
        case EFFECT_ICON_ARRPLUS:
            RunIconPop(icons_[type - 2]);
            break;
        case EFFECT_COMBO:
            RunComboCounter(text);
            break;
        default:
            break;
    }
}

void PlayEffects::runEffect(int type, int kind) {
    runEffect(type, kind, std::string());
}

void PlayEffects::runEffect(int type) {
    runEffect(type, 0, std::string());
}

void PlayEffects::closeEffect(int type) {
    if (type == EFFECT_ICON_DOUBLEUP) {
        engine::Sprite* icon = icons_[EFFECT_ICON_DOUBLEUP - 2];
        icon->stopAllActions();
        icon->setVisible(false);
    } else if (type == EFFECT_COMBO) {
        comboLabel_->stopAllActions();
        comboLabel_->runAction(engine::Sequence::create(engine::FadeOut::create(kComboFadeSeconds),
                                                        engine::Hide::create()));
    }
}

void PlayEffects::RunSparkle(int type) {
    engine::Sprite* sparkle = sparkles_[type];
    sparkle->stopAllActions();
    sparkle->setPosition(winSize_.width / 2, kSparkleStartY[type]);
    sparkle->setOpacity(255);
    sparkle->setVisible(true);
    engine::Animate* animate = engine::Animate::create(sparkleAnimations_[type].get());
    sparkle->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::Repeat::create(animate, kSparkleRepeats),
            engine::MoveTo::create(kSparkleRiseSeconds,
                                   engine::Vec2(winSize_.width / 2, kSparkleTopY))),
        engine::Hide::create()));
}

void PlayEffects::RunIconPop(engine::Sprite* icon) {
    // A pop that comes while the last one runs starts again from the icon's resting scale.
    float rest = icon == happyBoostRight_ ? kIcons[EFFECT_ICON_HAPPYBOOST - 2].scale : 0;
    for (int i = 0; i < 8; ++i)
        if (icons_[i] == icon) rest = kIcons[i].scale;
    icon->stopAllActions();
    icon->setScale(rest);
    icon->setOpacity(0);
    icon->setVisible(true);
    icon->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kPopInSeconds, 1.5f),
                              engine::FadeIn::create(kPopInSeconds)),
        engine::ScaleTo::create(kPopHoldSeconds, 1.6f),
        engine::Spawn::create(engine::ScaleTo::create(kPopOutSeconds, 1.4f),
                              engine::FadeOut::create(kPopOutSeconds)),
        engine::Hide::create()));
}

void PlayEffects::RunDoubleUpIcon() {
    engine::Sprite* icon = icons_[EFFECT_ICON_DOUBLEUP - 2];
    icon->stopAllActions();
    icon->setScale(0.5f);
    icon->setOpacity(0);
    icon->setVisible(true);
    engine::FiniteTimeAction* pulse = engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kDoubleUpPulseSeconds, 1.1f),
                              engine::FadeTo::create(kDoubleUpPulseSeconds, 100)),
        engine::Spawn::create(engine::ScaleTo::create(kDoubleUpPulseSeconds, 1.0f),
                              engine::FadeIn::create(kDoubleUpPulseSeconds)));
    icon->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(kPopInSeconds, 1.5f),
                                                       engine::FadeIn::create(kPopInSeconds)),
                                 engine::ScaleTo::create(kPopHoldSeconds, 1.6f),
                                 engine::ScaleTo::create(kDoubleUpSettleSeconds, 1.0f),
                                 engine::DelayTime::create(kDoubleUpWaitSeconds),
                                 engine::Blink::create(3 * kDoubleUpSlowBlink, 3),
                                 engine::Blink::create(6 * kDoubleUpFastBlink, 6),
                                 engine::Repeat::create(pulse, kDoubleUpPulses)));
}

void PlayEffects::RunComboCounter(const std::string& text) {
    comboLabel_->stopAllActions();
    comboLabel_->setString(text);
    comboLabel_->setVisible(true);
    comboLabel_->setOpacity(0);
    comboLabel_->setScale(kComboStartScale);
    comboLabel_->runAction(
        engine::Spawn::create(engine::FadeIn::create(kComboFadeSeconds),
                              engine::ScaleTo::create(kComboFadeSeconds, kComboScale)));
}

// ---- the cut-in -------------------------------------------------------------------------------

void PlayEffects::runCutinEffect(int side, int color, bool angry) {
    if (color < 0 || color >= 4) {
        engine::log("PlayEffects::runCutinEffect: no cut-in for colour %d", color);
        return;
    }
    engine::Sprite* cutin = cutins_[color][angry ? 1 : 0];
    cutin->setVisible(true);
    cutin->setOpacity(255);
    cutin->stopAllActions();
    float y = winSize_.height - kCutinBelowTop;
    bool right = side == 1;
    cutin->setFlipX(!right);  // the pictures face left: the left animal's cut-in is mirrored
    cutin->setPosition(right ? kCutinRightFrom : kCutinLeftFrom, y);
    cutin->runAction(engine::Sequence::create(
        engine::MoveTo::create(kCutinMoveSeconds,
                               engine::Vec2(right ? kCutinRightTo : kCutinLeftTo, y)),
        engine::DelayTime::create(kCutinHoldSeconds), engine::FadeOut::create(kCutinFadeSeconds),
        engine::Hide::create()));
}

// ---- the cake event ---------------------------------------------------------------------------

void PlayEffects::ResetCakeSprite(size_t i) {
    const CakePicture& picture = kCakePictures[i];
    engine::Sprite* sprite = cakeSprites_[i];
    sprite->stopAllActions();
    sprite->setPosition(CakePosition(picture, winSize_));
    sprite->setScale(picture.scaleX, picture.scaleY);
    sprite->setRotation(0);
    sprite->setOpacity(0);
}

void PlayEffects::runCakeEffect() {
    cakePhase_ = 1;
    StopCakeSound();
    cakeSoundId_ = SoundManager::Instance()->PlayEffect(kCakeCutinSound, true);
    // Every picture starts from its place in the table: a second event in one game finds them
    // where the first one left them.
    for (size_t i = 0; i < cakeSprites_.size(); ++i) {
        ResetCakeSprite(i);
        cakeSprites_[i]->setVisible(true);
    }
    cakeSprites_[kDim]->setOpacity(255);

    for (const Pop& pop : kPhase1Pops) {
        FiniteTimeAction* action = PopSequence(pop, kPopFade);
        if (pop.picture == kCake)
            action = engine::Sequence::create(
                action, engine::CallFunc::create([this] { onCakeEvent(kCakeEvent1); }));
        cakeSprites_[pop.picture]->runAction(action);
    }
}

void PlayEffects::closeCakeEvent() {
    for (engine::Sprite* sprite : cakeSprites_) {
        sprite->stopAllActions();
        sprite->setOpacity(0);
        sprite->setVisible(false);
    }
    cakePhase_ = 0;
}

void PlayEffects::onCakeEvent(const std::string& name) {
    if (name == kCakeEvent1) {
        RunCakePhase2();
    } else if (name == kCakeEvent2) {
        RunCakePhase3();
    } else {
        engine::log("PlayEffects: no cake event \"%s\"", name.c_str());
    }
}

void PlayEffects::RunCakePhase2() {
    cakePhase_ = 2;
    StopCakeSound();
    SoundManager::Instance()->PlayEffect(kCakeRisingSound);

    for (int band : {kRed, kBlue, kGreen, kYellow})
        cakeSprites_[band]->runAction(engine::FadeOut::create(kBandFadeSeconds));

    // The light fades in as it flares, and turns half a circle behind the rising cake.
    cakeSprites_[kLight]->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(kLightGrowSeconds),
                              engine::ScaleTo::create(kLightGrowSeconds, kLightScale),
                              engine::RotateBy::create(kLightTurnSeconds, kLightTurnDegrees)),
        engine::FadeOut::create(kLastFadeSeconds)));
    cakeSprites_[kDim]->runAction(engine::Sequence::create(
        engine::DelayTime::create(kDimHoldSeconds), engine::FadeOut::create(kLastFadeSeconds)));

    // The two stars burst in turn.
    for (int star : {kStar1, kStar2}) {
        float delay = star == kStar1 ? 0.0f : kStarGapSeconds;
        cakeSprites_[star]->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::FadeIn::create(kStarInSeconds),
                                  engine::ScaleTo::create(kStarGrowSeconds, kStarScale)),
            engine::FadeOut::create(kStarOutSeconds)));
    }

    // "Wow" and the characters' backdrop rise from below the screen.
    float half = winSize_.width / 2;
    cakeSprites_[kWow]->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(kRiseFadeSeconds),
                              engine::MoveTo::create(kRiseSeconds, engine::Vec2(half, kWowY)),
                              engine::ScaleTo::create(kRiseSeconds, kRiseScale)),
        engine::FadeOut::create(kWowFadeSeconds)));
    cakeSprites_[kChaBack]->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(kRiseFadeSeconds),
                              engine::MoveTo::create(kRiseSeconds, engine::Vec2(half, kChaBackY)),
                              engine::ScaleTo::create(kRiseSeconds, kRiseScale)),
        engine::DelayTime::create(kChaBackHoldSeconds), engine::FadeOut::create(kLastFadeSeconds)));

    // The cupcakes slide in along the side edges, fading in, and come to rest one in each corner
    // of the screen; they fade with the characters' backdrop, so that none stands over the game
    // while the cake buff runs.
    for (int i = 0; i < kCupcakes; ++i) {
        engine::Sprite* cupcake = cakeSprites_[kCupcake1 + i];
        const float halfHeight = cupcake->getContentSize().height * cupcake->getScaleY() / 2;
        const engine::Vec2 corner(cupcake->getPositionX(),
                                  kCupcakeTop[i] ? winSize_.height - halfHeight : halfHeight);
        cupcake->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::FadeIn::create(kRiseFadeSeconds),
                engine::EaseOut::create(engine::MoveTo::create(kCupcakeSlideSeconds, corner),
                                        kCupcakeEaseRate)),
            engine::DelayTime::create(kRiseSeconds + kChaBackHoldSeconds - kCupcakeSlideSeconds),
            engine::FadeOut::create(kLastFadeSeconds)));
    }

    cakeSprites_[kCake]->runAction(engine::Sequence::create(
        engine::DelayTime::create(kCakeHoldSeconds), engine::FadeOut::create(kLastFadeSeconds),
        engine::CallFunc::create([this] { onCakeEvent(kCakeEvent2); })));
}

void PlayEffects::RunCakePhase3() {
    cakePhase_ = 3;
    SoundManager* sound = SoundManager::Instance();
    sound->StopBackgroundMusic();
    StopCakeSound();
    GameManager::Instance()->SetCurrentBGM(kCakeMusic);
    sound->PlayBackgroundMusic(kCakeMusic, false);
    auto* play = dynamic_cast<PlayLayer*>(getParent());
    if (play == nullptr) {
        engine::log("PlayEffects: the cake event's third phase has no play screen to run on");
        return;
    }
    play->CakeBlockThrowEvent();
}

void PlayEffects::StopCakeSound() {
    if (cakeSoundId_ == 0) return;
    SoundManager::Instance()->StopEffect(cakeSoundId_);
    cakeSoundId_ = 0;
}

engine::Sprite* PlayEffects::GetIconSprite(int type, int kind) const {
    if (type == EFFECT_ICON_HAPPYBOOST && kind == 2) return happyBoostRight_;
    if (type < EFFECT_ICON_ASHIELD || type > EFFECT_ICON_ARRPLUS) return nullptr;
    return icons_[type - 2];
}

engine::Sprite* PlayEffects::GetCutinSprite(int color, bool angry) const {
    if (color < 0 || color >= 4) return nullptr;
    return cutins_[color][angry ? 1 : 0];
}

engine::Sprite* PlayEffects::GetCakeSprite(const std::string& frameName, int index) const {
    for (size_t i = 0; i < cakeSprites_.size(); ++i)
        if (cakeSpriteFrames_[i] == frameName && index-- == 0) return cakeSprites_[i];
    return nullptr;
}

engine::Sprite* PlayEffects::GetSparkleSprite(int type) const {
    return type == 0 || type == 1 ? sparkles_[type] : nullptr;
}
