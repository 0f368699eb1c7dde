// SPDX-License-Identifier: GPL-3.0-or-later
// Fast-forward and skip on the race screen: F runs four race steps to every frame shown, K or the
// Skip button runs the rest of the race at once and opens the results. However a race is
// watched it is the same race: the engine's steps, in the same order, with the same camera
// inputs, so the finishing order never depends on the pace it was shown at.
#pragma once

// Race steps per shown frame while fast-forward is on.
constexpr int FastForwardSteps = 4;

// What the player asked of this race frame.
struct RacePace {
    int stepsPerFrame; // 1, or FastForwardSteps while fast-forward is on
    bool skip;         // the rest of the race at once
};

// Reads F (one toggle per press), K and the Skip button for this frame. Called by raceFrame
// before it runs the frame's steps, while the race runs.
RacePace readRacePace();

// True while fast-forward is on. Off at every start of a race.
bool fastForwardOn();

// The rest of the live race run at once without drawing, the same steps the screen would have
// run, then its end on screen (the results follow). Called by raceFrame on a skip.
void skipRestOfRace();

// The small key hint and the Skip button, over the race. Called by raceFrame while the race
// runs, after the leader buttons.
void drawRacePaceControls();

// Fast-forward off and the F key's latch set: called by startRace, and by test fixtures.
void resetRacePace();
