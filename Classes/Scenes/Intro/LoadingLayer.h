#pragma once

#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"

/// The loading screen between the logo and the intro: a caption and a hint while every shared
/// sprite sheet and preloaded sound loads (`GameManager::Load`), with the host's busy indicator
/// shown and the main menu's music started. 0.7 s after it enters the stage it loads, then goes
/// on to the intro (`IntroState`). It has no layout; it is a game layer only so that the state
/// dump lists it among the screens, and the back key does nothing here.
class LoadingLayer : public GameLayer, public LayoutScreen<LoadingLayer> {
public:
    static constexpr const char* kClassName = "LoadingLayer";
    /// The caption picture, centred this far below the middle of the window (points).
    static constexpr const char* kCaptionFile = "Images/loading/loading_text.png";
    static constexpr float kCaptionBelowMiddle = 100;
    /// The hint, its font, size (points), box (points) and height of its centre (points).
    static constexpr const char* kHint = "运行前清理一下手机内存,能获得更流畅的游戏体验哦!";
    static constexpr const char* kHintFont = "Helvetica";
    static constexpr float kHintFontSize = 20;
    static constexpr float kHintWidth = 330;
    static constexpr float kHintHeight = 150;
    static constexpr float kHintY = 403;
    /// Seconds between entering the stage and loading.
    static constexpr float kLoadDelay = 0.7f;
    static constexpr const char* kMusic = "bgm_mainmenu.mp3";

    using LayoutScreen<LoadingLayer>::create;
    using LayoutScreen<LoadingLayer>::scene;

    /// The caption and the hint.
    bool init() override;
    /// The music (when music is on), the busy indicator, and the load 0.7 s later.
    void onEnter() override;
    /// Releases the loading state's singleton, which lives only as long as this screen.
    void onExit() override;
    /// Ignored: the game is not ready to leave yet.
    void keyBackClicked() override {}

    /// True once the shared assets were loaded.
    bool HasLoaded() const { return loaded_; }

private:
    friend class LayoutScreen<LoadingLayer>;
    LoadingLayer() = default;

    void LoadAndGoOn();

    bool started_ = false;
    bool loaded_ = false;
};
