#pragma once

/// The clock of one game on the play screen: the time limit and the time played, the combo window
/// and the running buff, and every stretch of time that does not count as game time (the pause
/// pop-up, the gem offer at time-up, the cake event, a trip to the background). It holds no node
/// and reads no clock itself: the play screen passes the tick count in, so the rules can be
/// tested with any ticks.
///
/// Units, one per quantity: every time here is in milliseconds. Ticks are values of
/// `Utility::GetTickCount()` (32 bits, wrapping, so differences are taken in unsigned
/// arithmetic); elapsed times are unsigned milliseconds; lengths and times left are signed
/// milliseconds (a time left below 0 has run out). The head-up display shows hundredths
/// (`ToHundredths`) and the state dump seconds or hundredths; nothing here keeps either.
///
/// The physics does not follow this clock: the world advances a fixed 0.03 s
/// (`PlayLayer::kPhysicsStep`) per play update, whatever the frame time, while the game time
/// follows the tick count.
///
/// The timer reads the clock once per play update (`Sample`); between two samples every rule
/// reads that sample, so the rules of one update all see the same time, and a screen that does
/// not update (paused, holding for the cake event or the gem offer) keeps its last sample.
///
/// A combo or buff tick of 0 stands for "no window open", as the game's records have it; the
/// time left of a window is computed from its tick all the same.
class GameClock {
public:
    /// The time limit a game starts with (ms).
    static constexpr int kGameMs = 90000;

    /// What holds the game time while it lasts. Each hold keeps its own stretch out of the game
    /// time when it ends.
    enum class Hold {
        Cake,      ///< the cake event, from the diamond's feeding to its last phase
        GemOffer,  ///< the time-up question, from the question to the answer
    };

    /// Hundredths of a second for the display of `ms` (the time label, the state dump).
    static float ToHundredths(long long ms) { return static_cast<float>(ms) * 0.1f; }

    // ---- a game -------------------------------------------------------------------------------

    /// A new game whose combo window lasts `comboWindowMs`: a 90 s limit, nothing played, no
    /// combo window or buff open, no pause pressed, the samples as at the start. The pause and
    /// hold ticks are left alone: they belong to the screen, which ends them itself.
    void Reset(int comboWindowMs);
    /// "Go": the game time starts at `now`.
    void Start(unsigned now) { startTick_ = now; }

    /// The game's time limit (ms): 90 s, more by the time item, time blocks and the gem offer.
    int GetTimeLimitMs() const { return timeLimitMs_; }
    void AddTimeLimitMs(int ms) { timeLimitMs_ += ms; }

    /// Moves the start on by `ms`: that much time does not count as game time.
    void ExcludeMs(unsigned ms) { startTick_ += ms; }
    /// Plays `ms` at once: the start goes back by that much (tests and tools).
    void SkipMs(unsigned ms) { startTick_ -= ms; }
    /// The game time elapsed at `now` (ms); meaningful from "go" on.
    unsigned ElapsedAt(unsigned now) const { return now - startTick_; }

    // ---- the timer's sample -------------------------------------------------------------------

    /// Reads the clock at `now`: the elapsed game time and what is left of the limit, of the
    /// combo window and of the buff.
    void Sample(unsigned now);
    /// The elapsed game time of the last sample (ms).
    unsigned GetElapsedMs() const { return elapsedMs_; }
    /// What was left of the time limit at the last sample (ms; 90 s before the first).
    long long GetMsLeft() const { return msLeft_; }
    /// What was left of the combo window and of the buff at the last sample (ms; 0 or less when
    /// it has run out).
    long long GetComboMsLeft() const { return comboMsLeft_; }
    long long GetBuffMsLeft() const { return buffMsLeft_; }

    /// True once a second (985 ms of game time) has passed since the last mark; the mark then
    /// moves to the last sample's elapsed time.
    bool TakeSecondMark();
    /// The play-time mark: the elapsed game time of the last second mark (ms). The block
    /// chances, the animals' pushes, the fixed rotation and the alignment go by it.
    unsigned GetPlayTimeMark() const { return playTimeMark_; }
    void SetPlayTimeMark(unsigned ms) { playTimeMark_ = ms; }

    // ---- the combo window and the buff --------------------------------------------------------

    /// The combo window (re)starts at `now`; it lasts the length `Reset` was given.
    void OpenComboWindow(unsigned now) { comboTick_ = now; }
    void CloseComboWindow() { comboTick_ = 0; }
    bool IsComboWindowOpen() const { return comboTick_ != 0; }
    /// The tick the combo window opened at, 0 when none is open.
    unsigned GetComboTick() const { return comboTick_; }

    /// A buff of `lengthMs` starts at `now`, replacing a running one.
    void OpenBuffWindow(unsigned now, int lengthMs);
    void CloseBuffWindow() { buffTick_ = 0; }
    bool IsBuffRunning() const { return buffTick_ != 0; }
    /// The tick the running buff started at, 0 when none runs.
    unsigned GetBuffTick() const { return buffTick_; }

    // ---- time that does not count -------------------------------------------------------------

    /// `hold` begins at `now`.
    void BeginHold(Hold hold, unsigned now);
    /// `hold` ends at `now`: the time since it began does not count as game time.
    void EndHold(Hold hold, unsigned now);
    /// Forgets a hold that will not end (the game was torn down during it).
    void DropHold(Hold hold) { HoldOf(hold) = HoldState{}; }
    /// True between `BeginHold` and `EndHold` (or `DropHold`).
    bool IsHolding(Hold hold) const { return HoldOf(hold).open; }

    /// `ms` spent away from the game (the application in the background, the back key's exit
    /// box): no clock of the game counts them. The game time, the combo window, the running buff
    /// and an open hold each lose them once (a hold that ends later keeps out only its own time
    /// besides). While a pause is pressed nothing moves: the pause keeps its whole length out
    /// itself when play goes on.
    void KeepOut(unsigned ms);

    /// The press of pause at `now`: the game clock (when `playing`) and the buff stand still
    /// from here until `ResumeAfterPause`, whatever happens in between.
    void PressPause(unsigned now, bool playing);
    /// Play goes on at `now` after the pause: the game time (when `playing`) and the buff go on
    /// from where they stood at the press.
    void ResumeAfterPause(unsigned now, bool playing);
    /// Play goes on under a hold that keeps the whole pause out itself (the cake event): the
    /// start is put back where it stood at the press, undoing what was excluded since.
    void RestoreStartAtPress(bool playing);
    /// True from `PressPause` until play goes on (`ResumeAfterPause`, `RestoreStartAtPress`) or
    /// a new game starts.
    bool IsPausePressed() const { return pausePressed_; }

    /// When the pause or the result pop-up paused the screen, or the application went to the
    /// background (the background's return excludes the time since).
    unsigned GetPauseTick() const { return pauseTick_; }
    void SetPauseTick(unsigned tick) { pauseTick_ = tick; }

private:
    struct HoldState {
        unsigned tick = 0;  // when it began
        bool open = false;
    };
    HoldState& HoldOf(Hold hold) { return hold == Hold::Cake ? cakeHold_ : gemOfferHold_; }
    const HoldState& HoldOf(Hold hold) const {
        return hold == Hold::Cake ? cakeHold_ : gemOfferHold_;
    }

    int timeLimitMs_ = kGameMs;
    int comboWindowMs_ = 4000;
    int buffLengthMs_ = 0;
    unsigned startTick_ = 0;     // the go moment, moved on by every excluded stretch
    unsigned playTimeMark_ = 0;  // elapsed ms at the last second mark
    unsigned comboTick_ = 0;     // 0: no combo window open
    unsigned buffTick_ = 0;      // 0: no buff running
    unsigned pauseTick_ = 0;
    HoldState cakeHold_;
    HoldState gemOfferHold_;
    // The last sample.
    unsigned elapsedMs_ = 0;
    long long msLeft_ = kGameMs;
    long long comboMsLeft_ = 0;
    long long buffMsLeft_ = 0;
    // The clock at the press of pause.
    bool pausePressed_ = false;
    unsigned pressTick_ = 0;
    unsigned pressElapsedMs_ = 0;  // the game's elapsed time then (0 before go)
    unsigned pressBuffMs_ = 0;     // the running buff's elapsed time then (0: none)
};
