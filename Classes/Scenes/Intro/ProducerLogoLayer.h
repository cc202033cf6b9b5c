#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutAnimationDelegate.h"

class AnimationObject;
class LayoutAnimationObject;

/// The first screen of the game: the maker's card ("ccb/Scenes/Logo.ccbi", an animation object
/// at the window centre, which plays its timeline at once), then, on white, the maker's letters
/// dropping in (9 frames of "logo%04d.png" over 1 s) with the jingle, half a second of stillness,
/// and the loading screen (`LoadingState`). It owns the logo's sprite sheet for that time: it
/// loads it when it enters the stage and removes the sheet, its texture and the jingle when it
/// is done, so nothing of it stays behind. The back key does nothing here.
class ProducerLogoLayer : public GameLayer,
                          public LayoutScreen<ProducerLogoLayer>,
                          public engine::LayoutAnimationDelegate {
public:
    static constexpr const char* kClassName = "ProducerLogoLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Logo.ccbi";
    /// The logo's sheet (loaded by `AssetManager::LoadLogoAssets`) and its texture.
    static constexpr const char* kLogoSheet = "Animations/ProducerLogo/producerlogo.plist";
    static constexpr const char* kLogoTexture = "Animations/ProducerLogo/producerlogo.png";
    /// The letters' frames: prefix, number format, count and seconds per frame.
    static constexpr const char* kFramePrefix = "logo";
    static constexpr const char* kFrameNumberFormat = "%04d";
    static constexpr int kFrameCount = 9;
    static constexpr float kFrameDelay = 0.11111111f;
    /// Seconds the last frame stays before the loading screen.
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr const char* kJingle = "ProducerLogo_jingle.mp3";

    using LayoutScreen<ProducerLogoLayer>::create;
    using LayoutScreen<ProducerLogoLayer>::scene;
    ~ProducerLogoLayer() override;

    /// Sets `ProducerLogoState` (without its Init), loads the logo's sheet and puts up the card.
    void onEnter() override;
    void onExit() override;
    /// Ignored: there is nothing to leave yet.
    void keyBackClicked() override {}
    /// The card's timeline is over: the letters and the jingle (once).
    void completedAnimationSequenceNamed(const char* name) override;

    /// The card, or null before the screen entered the stage (or when its layout is missing).
    LayoutAnimationObject* GetLogoObject() const { return logo_.get(); }
    /// The letters, or null before the card's timeline completed.
    AnimationObject* GetLetters() const { return letters_.get(); }
    /// True once the logo has handed over to the loading screen.
    bool IsFinished() const { return finished_; }

private:
    friend class LayoutScreen<ProducerLogoLayer>;
    ProducerLogoLayer();

    void ShowLetters();
    void Finish();
    // Drops the logo's sheet and its texture from the caches (once): at the hand-over, or when
    // the screen leaves before it (a host that jumps to another state).
    void ReleaseLogoSheet();

    engine::RefPtr<LayoutAnimationObject> logo_;
    engine::RefPtr<AnimationObject> letters_;
    bool lettersShown_ = false;
    bool finished_ = false;
    bool sheetReleased_ = false;
};
