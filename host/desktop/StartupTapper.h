#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace desktop {

/// The autoplay bot's way through the start-up screens (`--autoplay`), as a player goes: it
/// watches the logo and the loading screen, lets the intro play a while and then taps it away
/// (its screen-wide button "introSkip"), looks at the title for a moment and presses its start
/// button ("menuItemStart"), which leads to the main menu. Like the rest of the bot it acts only
/// through the director's touch queue, with its own finger, on buttons the screen shows; each
/// press once per screen visit. Engine thread only.
class StartupTapper {
public:
    /// Frames the intro plays before the bot taps it away, and frames the title shows before it
    /// presses start (the title's opening takes 1.4 s).
    static constexpr int kIntroWatchFrames = 240;
    static constexpr int kTitleWatchFrames = 180;
    /// The bot's finger (the play screen's bot uses the same one).
    static constexpr int kTouchId = 7;
    static constexpr const char* kIntroSkipButton = "introSkip";
    static constexpr const char* kStartButton = "menuItemStart";

    /// `say` receives one line per press.
    explicit StartupTapper(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

    /// Looks at the current state and the screen, and queues the next touch, if any. Call before
    /// each frame. True while a start-up screen (logo, loading, intro, title) is the current
    /// state's, or a touch of the tapper's is still down: the frame is the tapper's.
    bool beforeFrame();

    /// Presses made so far.
    int presses() const { return presses_; }

private:
    // Counts the frames of one screen visit and presses `button` once it has been shown for
    // `watchFrames`.
    void watch(const char* state, const char* button, int watchFrames, const char* what);

    std::function<void(const std::string&)> say_;
    std::string visit_;     // the state whose screen is watched
    int shownFrames_ = 0;   // frames of that visit
    bool pressed_ = false;  // its button was pressed
    bool fingerDown_ = false;
    engine::Vec2 fingerAt_;  // design points
    int presses_ = 0;
};

}  // namespace desktop
