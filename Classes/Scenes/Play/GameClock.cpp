#include "Scenes/Play/GameClock.h"

#include <initializer_list>

namespace {

// The second mark's spacing (ms of game time).
constexpr unsigned kSecondMarkMs = 985;

// What is left at `now` of a stretch of `lengthMs` that began at `tick` (ms; negative once it
// has passed). The difference of two ticks is taken in 32 bits, across the tick count's wrap.
long long LeftOf(long long lengthMs, unsigned tick, unsigned now) {
    return lengthMs - static_cast<long long>(now - tick);
}

}  // namespace

void GameClock::Reset(int comboWindowMs) {
    timeLimitMs_ = kGameMs;
    comboWindowMs_ = comboWindowMs;
    playTimeMark_ = 0;
    comboTick_ = 0;
    buffTick_ = 0;
    elapsedMs_ = 0;
    msLeft_ = kGameMs;
    comboMsLeft_ = 0;
    buffMsLeft_ = 0;
    pausePressed_ = false;
}

void GameClock::Sample(unsigned now) {
    elapsedMs_ = now - startTick_;
    msLeft_ = static_cast<long long>(timeLimitMs_) - elapsedMs_;
    comboMsLeft_ = LeftOf(comboWindowMs_, comboTick_, now);
    buffMsLeft_ = LeftOf(buffLengthMs_, buffTick_, now);
}

bool GameClock::TakeSecondMark() {
    if (elapsedMs_ < playTimeMark_ + kSecondMarkMs) return false;
    playTimeMark_ = elapsedMs_;
    return true;
}

void GameClock::OpenBuffWindow(unsigned now, int lengthMs) {
    buffTick_ = now;
    buffLengthMs_ = lengthMs;
}

void GameClock::BeginHold(Hold hold, unsigned now) {
    HoldOf(hold) = HoldState{now, true};
}

void GameClock::EndHold(Hold hold, unsigned now) {
    HoldState& state = HoldOf(hold);
    ExcludeMs(now - state.tick);
    state.open = false;
}

void GameClock::KeepOut(unsigned ms) {
    if (pausePressed_) return;
    ExcludeMs(ms);
    if (comboTick_ != 0) comboTick_ += ms;
    if (buffTick_ != 0) buffTick_ += ms;
    // An open hold keeps out the time since it began when it ends; the time away is out already.
    for (HoldState* state : {&cakeHold_, &gemOfferHold_})
        if (state->open) state->tick += ms;
}

void GameClock::PressPause(unsigned now, bool playing) {
    pausePressed_ = true;
    pressTick_ = now;
    pressElapsedMs_ = playing ? now - startTick_ : 0;
    pressBuffMs_ = buffTick_ != 0 ? now - buffTick_ : 0;
}

void GameClock::ResumeAfterPause(unsigned now, bool playing) {
    pausePressed_ = false;
    if (playing) startTick_ = now - pressElapsedMs_;
    if (buffTick_ != 0 && pressBuffMs_ != 0) buffTick_ = now - pressBuffMs_;
}

void GameClock::RestoreStartAtPress(bool playing) {
    pausePressed_ = false;
    if (playing) startTick_ = pressTick_ - pressElapsedMs_;
}
