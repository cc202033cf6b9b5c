/*
 * Plays the maker's card, then the letters on white with a jingle, and hands over to the loading
 * state. The end of the card's timeline calls ShowLetters, whose action sequence ends in Finish; a
 * part that cannot be shown is skipped, so the chain still reaches Finish. Three flags make
 * showing the letters, releasing the sheet and finishing happen once each, however often they are
 * asked for.
 */
#include "Scenes/Intro/ProducerLogoLayer.h"

#include "Framework/AnimationHelper.h"
#include "Framework/AnimationObject.h"
#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/LayoutAnimationObject.h"
#include "Framework/LayoutHelper.h"
#include "Framework/SoundManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

// The white behind the letters.
const engine::Color4B kWhite(255, 255, 255, 255);

engine::Vec2 WindowCentre() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(window.width / 2, window.height / 2);
}

}  // namespace

ProducerLogoLayer::ProducerLogoLayer() = default;

ProducerLogoLayer::~ProducerLogoLayer() {
    if (logo_ && logo_->GetAnimationManager()) logo_->GetAnimationManager()->setDelegate(nullptr);
}

void ProducerLogoLayer::onEnter() {
    GameLayer::onEnter();
    if (logo_) return;  // entered again: the card is up already
    GameManager::Instance()->SetState(ProducerLogoState::Instance());
    // The sheet has to be in before ShowLetters builds the letters from its frames, and the
    // fallback below may call that at once.
    AssetManager::Instance()->LoadLogoAssets();
    engine::log("---------------- void ProducerLogoLayer::pAnimation");
    logo_ = LayoutHelper::CreateLayoutAnimationObject(kLayoutFile, this, WindowCentre(), true,
                                                      LayoutHelper::kDefaultZOrder, "");
    if (logo_ && logo_->GetAnimationManager()) {
        logo_->GetAnimationManager()->setDelegate(this);
    } else {
        // Without the card the letters follow at once, so the game still starts.
        engine::log("ProducerLogoLayer: %s cannot be shown; the letters follow at once",
                    kLayoutFile);
        ShowLetters();
    }
}

// After a normal hand-over Finish has dropped the sheet already, and sheetReleased_ turns the
// second call into nothing.
void ProducerLogoLayer::onExit() {
    if (logo_ && logo_->GetAnimationManager()) logo_->GetAnimationManager()->setDelegate(nullptr);
    if (logo_) ReleaseLogoSheet();
    GameLayer::onExit();
}

void ProducerLogoLayer::completedAnimationSequenceNamed(const char* /*name*/) {
    ShowLetters();
}

void ProducerLogoLayer::ShowLetters() {
    if (lettersShown_) return;  // a timeline that completes again changes nothing
    lettersShown_ = true;
    // The white goes in before the letters, so at equal z-order they are drawn on top of it.
    addChild(engine::LayerColor::create(kWhite));
    letters_ = AnimationHelper::CreateAnimationObjectAnimationObject(
        kLogoTexture, kFramePrefix, kFrameNumberFormat, kFrameCount, kFrameDelay, WindowCentre(),
        false, false, AnimationHelper::kDefaultZOrder);
    // A sequence takes only actions that end, hence the cast; an action of another kind gives null
    // and leaves by the same way as missing letters.
    auto* animate =
        letters_ ? dynamic_cast<engine::FiniteTimeAction*>(letters_->GetAction()) : nullptr;
    engine::Sprite* sprite = letters_ ? letters_->GetSprite() : nullptr;
    if (animate == nullptr || sprite == nullptr) {
        engine::log("ProducerLogoLayer: the logo's letters cannot be shown; on to loading");
        Finish();
        return;
    }
    addChild(letters_.get());
    // The jingle starts with the first frame. The 9 frames of 0.11111111 s take about 1 s, and
    // with the hold of 0.5 s Finish comes about 1.5 s after the start.
    sprite->runAction(engine::Sequence::create(
        engine::CallFunc::create([] { SoundManager::Instance()->PlayEffect(kJingle); }), animate,
        engine::DelayTime::create(kHoldSeconds), engine::CallFunc::create([this] { Finish(); })));
}

void ProducerLogoLayer::ReleaseLogoSheet() {
    if (sheetReleased_) return;
    sheetReleased_ = true;
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kLogoSheet);
    // The sheet's own texture: the sprites still showing it keep it until the scene goes.
    engine::TextureCache::getInstance()->removeTextureForKey(kLogoTexture);
}

// The sheet and the jingle are dropped before ChangeState, because that call may take this screen
// off the stage.
void ProducerLogoLayer::Finish() {
    if (finished_) return;
    finished_ = true;
    ReleaseLogoSheet();
    SoundManager::Instance()->UnloadEffect(kJingle);
    GameManager::Instance()->ChangeState(LoadingState::Instance());
}
