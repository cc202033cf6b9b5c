#pragma once

#include "engine/core/Application.h"

/// The game's side of the engine's start-up and lifecycle. The host's renderer init creates it
/// once and runs it; it lives until the engine shuts down and releases the game manager when it
/// goes.
class AppDelegate : public engine::Application {
public:
    /// The design resolution every layout is authored for (points), stretched over the whole
    /// surface independently in x and y.
    static constexpr float kDesignWidth = 704;
    static constexpr float kDesignHeight = 1056;
    /// Seconds per frame.
    static constexpr double kFrameInterval = 1.0 / 60;

    /// Registers the screens with the framework (`ScreenTable`).
    AppDelegate();
    /// Releases the game manager (and with it every service, state and record) and the screens'
    /// registration.
    ~AppDelegate() override;

    /// Sets up the director (design resolution, frame interval, no statistics) and runs the
    /// first scene.
    bool applicationDidFinishLaunching() override;
    /// Pauses the director and the sound, notes the play timer's pause tick and saves the save
    /// file, the quests, the statistics and the lives.
    void applicationDidEnterBackground() override;
    /// Resumes the director and the sound unless a pop-up that pauses the game is open, and
    /// moves the play timer's start on by the time spent away.
    void applicationWillEnterForeground() override;
};
