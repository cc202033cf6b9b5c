// The game clock on its own, with ticks chosen by hand: the time limit and the second mark, the
// combo window and the buff, the holds and the pause, each across the 32-bit tick's wrap.
#include <gtest/gtest.h>

#include "Scenes/Play/GameClock.h"

namespace {

// Ticks 3 s before the tick count wraps, so that every case below runs across the wrap.
constexpr unsigned kGo = 0xFFFFFFFFu - 3000u;

GameClock StartedAt(unsigned go) {
    GameClock clock;
    clock.Reset(4000);
    clock.Start(go);
    return clock;
}

TEST(GameClockTest, TheTimeLeftIsTheLimitLessTheElapsedTime) {
    GameClock clock = StartedAt(kGo);
    EXPECT_EQ(clock.GetMsLeft(), 90000);  // before the first sample
    clock.Sample(kGo + 10000);
    EXPECT_EQ(clock.GetElapsedMs(), 10000u);
    EXPECT_EQ(clock.GetMsLeft(), 80000);
    clock.AddTimeLimitMs(30000);
    EXPECT_EQ(clock.GetMsLeft(), 80000);  // the sample stands until the next one
    clock.Sample(kGo + 121000);
    EXPECT_EQ(clock.GetMsLeft(), -1000);
    EXPECT_FLOAT_EQ(GameClock::ToHundredths(clock.GetMsLeft()), -100.0f);

    clock.Reset(4000);
    EXPECT_EQ(clock.GetTimeLimitMs(), GameClock::kGameMs);
    EXPECT_EQ(clock.GetMsLeft(), 90000);
    EXPECT_EQ(clock.GetPlayTimeMark(), 0u);
}

TEST(GameClockTest, TheSecondMarkComesEvery985MsOfGameTime) {
    GameClock clock = StartedAt(kGo);
    struct Step {
        unsigned at;  // ms after go
        bool marked;
        unsigned mark;
    };
    for (Step s : {Step{984, false, 0}, Step{985, true, 985}, Step{1969, false, 985},
                   Step{2000, true, 2000}, Step{2000, false, 2000}}) {
        SCOPED_TRACE(s.at);
        clock.Sample(kGo + s.at);
        EXPECT_EQ(clock.TakeSecondMark(), s.marked);
        EXPECT_EQ(clock.GetPlayTimeMark(), s.mark);
    }
}

TEST(GameClockTest, TheComboWindowAndTheBuffRunOutAtTheirLength) {
    GameClock clock;
    clock.Reset(5000);  // the extended-combo item's window
    clock.Start(kGo);
    EXPECT_FALSE(clock.IsComboWindowOpen());
    EXPECT_FALSE(clock.IsBuffRunning());
    clock.OpenComboWindow(kGo + 1000);
    clock.OpenBuffWindow(kGo + 2000, 7000);
    clock.Sample(kGo + 5999);
    EXPECT_EQ(clock.GetComboMsLeft(), 1);
    EXPECT_EQ(clock.GetBuffMsLeft(), 3001);
    clock.Sample(kGo + 9000);
    EXPECT_EQ(clock.GetComboMsLeft(), -3000);
    EXPECT_EQ(clock.GetBuffMsLeft(), 0);
    // A new buff replaces the running one, with its own length.
    clock.OpenBuffWindow(kGo + 9000, 17000);
    clock.Sample(kGo + 10000);
    EXPECT_EQ(clock.GetBuffMsLeft(), 16000);
    clock.CloseComboWindow();
    clock.CloseBuffWindow();
    EXPECT_FALSE(clock.IsComboWindowOpen());
    EXPECT_FALSE(clock.IsBuffRunning());
}

TEST(GameClockTest, EachHoldKeepsExactlyItsOwnTimeOut) {
    GameClock clock = StartedAt(kGo);
    clock.BeginHold(GameClock::Hold::Cake, kGo + 1000);
    clock.BeginHold(GameClock::Hold::GemOffer, kGo + 2000);
    clock.EndHold(GameClock::Hold::GemOffer, kGo + 2500);  // 500 ms on the question
    clock.EndHold(GameClock::Hold::Cake, kGo + 7000);      // 6 s of cake event
    clock.Sample(kGo + 10000);
    EXPECT_EQ(clock.GetElapsedMs(), 10000u - 500u - 6000u);
    clock.ExcludeMs(1000);  // a trip to the background
    clock.Sample(kGo + 10000);
    EXPECT_EQ(clock.GetElapsedMs(), 2500u);
}

TEST(GameClockTest, APauseGoesOnFromThePressWhateverHappensInBetween) {
    struct Case {
        const char* name;
        bool playingAtPress;
        unsigned elapsedAfter;  // the elapsed game time 1 s after the resume
        unsigned buffLeftAfter;
    };
    for (Case c : {Case{"playing", true, 5000 + 1000, 3000 - 1000},
                   Case{"before go", false, 1000, 3000 - 1000}}) {
        SCOPED_TRACE(c.name);
        GameClock clock = StartedAt(kGo);
        clock.OpenBuffWindow(kGo + 3000, 5000);
        clock.PressPause(kGo + 5000, c.playingAtPress);
        clock.SetPauseTick(kGo + 6000);  // away to the background and back under the pop-up
        clock.ExcludeMs(40000);
        clock.ResumeAfterPause(kGo + 600000, true);
        clock.Sample(kGo + 601000);
        EXPECT_EQ(clock.GetElapsedMs(), c.elapsedAfter);
        EXPECT_EQ(clock.GetBuffMsLeft(), static_cast<long long>(c.buffLeftAfter));
        EXPECT_EQ(clock.GetPauseTick(), kGo + 6000);
    }
}

TEST(GameClockTest, TimeKeptOutMovesEveryClockOnceAndNothingUnderThePause) {
    GameClock clock = StartedAt(kGo);
    clock.OpenComboWindow(kGo + 1000);
    clock.OpenBuffWindow(kGo + 1000, 5000);
    clock.BeginHold(GameClock::Hold::Cake, kGo + 2000);
    clock.KeepOut(30000);  // 30 s away, 1 s into the event
    EXPECT_TRUE(clock.IsHolding(GameClock::Hold::Cake));
    clock.EndHold(GameClock::Hold::Cake, kGo + 2000 + 30000 + 4000);  // 4 s more of the event
    EXPECT_FALSE(clock.IsHolding(GameClock::Hold::Cake));
    clock.Sample(kGo + 37000);
    EXPECT_EQ(clock.GetElapsedMs(), 37000u - 30000u - 4000u);
    EXPECT_EQ(clock.GetComboMsLeft(), 4000 - (37000 - 30000 - 1000));
    EXPECT_EQ(clock.GetBuffMsLeft(), 5000 - (37000 - 30000 - 1000));

    // Under the pause the press keeps everything; the time away changes nothing more.
    clock.PressPause(kGo + 37000, true);
    clock.KeepOut(60000);
    EXPECT_TRUE(clock.IsPausePressed());
    clock.ResumeAfterPause(kGo + 100000, true);
    EXPECT_FALSE(clock.IsPausePressed());
    clock.Sample(kGo + 100000);
    EXPECT_EQ(clock.GetElapsedMs(), 3000u);
    EXPECT_EQ(clock.GetBuffMsLeft(), 5000 - 6000);
}

TEST(GameClockTest, UnderTheCakeEventThePauseLeavesTheStartWhereItWasAtThePress) {
    GameClock clock = StartedAt(kGo);
    clock.BeginHold(GameClock::Hold::Cake, kGo + 4000);
    clock.PressPause(kGo + 5000, true);
    clock.ExcludeMs(40000);  // the background's return under the pop-up
    clock.RestoreStartAtPress(true);
    clock.EndHold(GameClock::Hold::Cake, kGo + 70000);
    clock.Sample(kGo + 71000);
    EXPECT_EQ(clock.GetElapsedMs(), 4000u + 1000u);  // the event took it all, the pause within
}

}  // namespace
