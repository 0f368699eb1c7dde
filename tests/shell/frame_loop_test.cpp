// SPDX-License-Identifier: GPL-3.0-or-later
// The frame loop's clocks and triggers: frame rate and frameFactor, the hold, the post-time
// countdown, the race start, the post-parade fidget.
#include "data/game_state.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/assets.h"
#include "platform/clock.h"
#include "platform/framerate.h"
#include "race/race.h"
#include "shell/game.h"
#include "support/game_fixture.h"

#include <cstdio>
#include <string>

namespace {
class FrameLoopTest : public GameFixture {};

// Runs the measurement over `frames` frames of `millis` each, from time 0.
void runFrames(int frames, uint32_t millis, uint32_t& now) {
    for (int i = 0; i < frames; ++i) {
        now += millis;
        measureFrame(now);
        applyFrameRateHold();
        updateFrameFactor();
    }
}

TEST_F(FrameLoopTest, FrameFactorIsOneUntilTheFirstSecondHasBeenCounted) {
    resetFrameLoop();
    uint32_t now = 0;
    runFrames(29, 34, now); // 986 ms: the window is still open
    EXPECT_EQ(framesPerSecond, 0);
    EXPECT_FLOAT_EQ(frameFactor, 1.0f);
}

// The fixed-step clock of tests and replays is 60 frames a second exactly; a race run on it must
// move by whole steps, so the first second counted must say 60, not 59 or 61.
TEST_F(FrameLoopTest, TheFixedClockGivesAFrameFactorOfExactlyOne) {
    useFixedStepClock(true);
    resetFrameLoop();
    for (int frame = 1; frame <= 180; ++frame) {
        clockFrameDone();
        measureFrame(clockMillis());
        updateFrameFactor();
        if (frame == 59) {
            EXPECT_EQ(framesPerSecond, 0);
        }
        if (frame >= 60) {
            ASSERT_EQ(framesPerSecond, 60) << "frame " << frame;
            ASSERT_EQ(frameFactor, 1.0f) << "frame " << frame;
        }
    }
}

TEST_F(FrameLoopTest, ThirtyFramesASecondDoubleEveryStep) {
    uint32_t now = 0;
    runFrames(30, 34, now); // 1020 ms in the window when the 30th frame closes it
    EXPECT_EQ(framesPerSecond, 30);
    EXPECT_FLOAT_EQ(frameFactor, 2.0f);

    settings.postMinutes = 0;
    settings.postSeconds = 30.0f;
    tickPostTime();
    EXPECT_NEAR(settings.postSeconds, 29.95f, 1e-4);
    simMode = 1;
    tickPostTime();
    EXPECT_NEAR(settings.postSeconds, 29.80f, 1e-4);
}

TEST_F(FrameLoopTest, HoldKeepsTheRateThroughALongFrame) {
    framesPerSecond = 0;
    holdFrameRate();
    EXPECT_EQ(holdFramesLeft, 0); // nothing counted yet: no hold

    framesPerSecond = 50;
    holdFrameRate();
    framesPerSecond = 1; // the long frame of a modal window was just measured
    applyFrameRateHold();
    EXPECT_EQ(framesPerSecond, 50);
    EXPECT_EQ(holdFramesLeft, 49);
    for (int i = 0; i < 49; ++i) {
        applyFrameRateHold();
    }
    framesPerSecond = 7;
    applyFrameRateHold();
    EXPECT_EQ(framesPerSecond, 7);
}

TEST_F(FrameLoopTest, AMinuteBoundaryShowsFiftyNineNeverSixty) {
    settings.postMinutes = 1;
    settings.postSeconds = 0.0f;
    tickPostTime();
    EXPECT_EQ(settings.postMinutes, 0);
    EXPECT_FLOAT_EQ(settings.postSeconds, 59.4f);
    char shown[8];
    std::snprintf(shown, sizeof shown, "%02.0f", settings.postSeconds);
    EXPECT_EQ(std::string(shown), "59");
}

TEST_F(FrameLoopTest, TheStartDelayHoldsTheClock) {
    settings.postMinutes = 2;
    settings.postSeconds = 10.0f;
    postStartDelay = 100;
    for (int i = 0; i < 99; ++i) {
        tickPostTime();
    }
    EXPECT_FLOAT_EQ(settings.postSeconds, 10.0f);
    tickPostTime(); // the delay runs out on this call, which already moves the clock
    EXPECT_LT(settings.postSeconds, 10.0f);
}

TEST_F(FrameLoopTest, TheClockStopsAtZero) {
    settings.postMinutes = 0;
    settings.postSeconds = 0.01f;
    tickPostTime();
    EXPECT_EQ(settings.postMinutes, 0);
    EXPECT_EQ(settings.postSeconds, 0.0f);
    EXPECT_FALSE(postClockRunning());
}

TEST_F(FrameLoopTest, FiveSecondsBeforePostTheFieldGoesToTheGate) {
    setGameState(STATE_BETTING);
    settings.postMinutes = 0;
    settings.postSeconds = 4.5f;
    runPostTimeCalls();
    EXPECT_EQ(gameState, STATE_RACE);
    EXPECT_EQ(betPanel.x, 343.0f);
    EXPECT_EQ(betPanel.y, 45.0f);
    EXPECT_EQ(raceRunning, 0);

    settings.postSeconds = 0.0f;
    runPostTimeCalls();
    EXPECT_EQ(raceRunning, 1);
    EXPECT_FLOAT_EQ(settings.postSeconds, 1.0f);
}

TEST_F(FrameLoopTest, OutsideThePostWindowNothingStarts) {
    setGameState(STATE_MAIN_MENU);
    settings.postMinutes = 0;
    settings.postSeconds = 5.5f;
    runPostTimeCalls();
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
    settings.postMinutes = 1;
    settings.postSeconds = 0.0f;
    runPostTimeCalls();
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
}

// The horses' sprites twitch; the race they start stays on the spots the book's races start
// from.
TEST_F(FrameLoopTest, FidgetingHorsesTwitchOnePixelAndComeBackWhileTheRaceStaysAtTheGate) {
    const RaceState gate = liveRace;
    bool moved = false;
    for (int frame = 0; frame < 2000; ++frame) {
        fidgetRunners();
        for (int i = 0; i < RUNNER_COUNT; ++i) {
            const float dx = paradeShiftX[i];
            const float dy = paradeShiftY[i];
            ASSERT_TRUE(dx >= -1 && dx <= 1) << "horse " << i;
            ASSERT_TRUE(dy >= -1 && dy <= 1) << "horse " << i;
            ASSERT_FALSE(dx != 0 && dy != 0); // one direction for the whole parade
            moved = moved || dx != 0 || dy != 0;
            ASSERT_EQ(liveRace.x[i], gate.x[i]) << "horse " << i;
            ASSERT_EQ(liveRace.y[i], gate.y[i]) << "horse " << i;
        }
    }
    EXPECT_TRUE(moved);
}
} // namespace
