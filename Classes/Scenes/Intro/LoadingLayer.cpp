/*
 * Shows a caption and a hint, loads the shared assets after a short delay and moves on to the
 * intro state. The pictures are built in init; onEnter starts the music and queues the load as an
 * action, which ends in LoadAndGoOn.
 */
#include "Scenes/Intro/LoadingLayer.h"

#include "Scenes/Intro/ScreenState.h"

#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/SoundManager.h"
#include "Framework/Utility.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

bool LoadingLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // A missing caption picture is no failure: create gives null and the screen goes up with the
    // hint alone.
    if (engine::Sprite* caption = engine::Sprite::create(kCaptionFile)) {
        caption->setName("loadingCaption");
        caption->setPosition(
            engine::Vec2(window.width / 2, window.height / 2 - kCaptionBelowMiddle));
        addChild(caption);
    }
    engine::LabelTTF* hint = engine::LabelTTF::create(
        kHint, kHintFont, kHintFontSize, engine::Size(kHintWidth, kHintHeight),
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    hint->setName("loadingHint");
    hint->setColor(engine::Color3B(255, 255, 255));
    hint->setPosition(engine::Vec2(window.width / 2, kHintY));
    addChild(hint);
    return true;
}

void LoadingLayer::onEnter() {
    GameLayer::onEnter();
    // Entering again must not restart the music or queue a second load.
    if (started_) return;
    started_ = true;
    SoundManager* sound = SoundManager::Instance();
    if (sound->GetMusicEnabled()) {
        sound->StopBackgroundMusic();
        GameManager::Instance()->SetCurrentBGM(kMusic);
        sound->PlayBackgroundMusic(kMusic, true);
    }
    Utility::ShowProgress(true);
    // The delay gives the screen frames in which to appear before loading begins; a load called
    // straight from onEnter would come ahead of them.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLoadDelay),
                                       engine::CallFunc::create([this] { LoadAndGoOn(); })));
}

void LoadingLayer::LoadAndGoOn() {
    GameManager* manager = GameManager::Instance();
    manager->Load();
    // Set before the change of state, so HasLoaded already answers true when the intro state takes
    // over.
    loaded_ = true;
    manager->ChangeState(IntroState::Instance());
}

void LoadingLayer::onExit() {
    ReleaseScreenState<LoadingState>();
    GameLayer::onExit();
}
