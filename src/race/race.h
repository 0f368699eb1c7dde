// SPDX-License-Identifier: GPL-3.0-or-later
// The race on screen: the game's one live race, and the seams the frame loop and the per-race
// reset meet it at. The rules it runs by are race/race_engine.h.
#pragma once

#include "race/race_engine.h"

#include <cstdint>

// The live race; lives for the whole run. Its positions are those of the horse, gate and finish
// sprites, which the race screen copies from it every frame.
extern RaceState liveRace;
// The seed the live race's gate opened with (startRace): its race is runWholeRace of the card
// and this seed.
extern uint32_t liveRaceSeed;

// The post parade's fidget: how far each horse's sprite stands off its spot at the gate, in
// whole pixels. Only the sprites move, so every race opens from the gate the book ran. Added to
// the sprites until the gate opens; zeroed by the per-race reset.
extern float paradeShiftX[RUNNER_COUNT];
extern float paradeShiftY[RUNNER_COUNT];

// Two of its values under the names the rest of the game reads them by. raceRunning is set by
// startRace and cleared by the end of the race (and by the betting screen each frame).
extern int32_t& raceRunning; // 1 from the gate opening until the results
extern float& distanceLeft;  // race distance still to run

// Opens the gate: the race screen with raceRunning 1, the race's own stream seeded from the
// game's generator. Called when the post-time clock runs out (frame loop, options screen).
void startRace();
// The same with a given seed, kept with the field for a replay (race/race_replay.h). Called by
// startRace, and by tests that need a race of their own.
void startRaceWithSeed(uint32_t seed);

// The race of the card on the runners whose gate had opened when the game was closed, run at
// once from the gate with the seed in cardGate, as the Skip button runs it, to the results
// screen. Called by Continue.
void runRaceLeftAtTheGate();

// One frame of the race screen, post parade or race. Called by the frame loop in STATE_RACE.
void raceFrame();

// The race's share of the per-race reset: the field back at the gate, the scenery, the camera
// and the distance as a new race needs them. Called by resetForNextRace after every results
// screen.
void resetRaceForNextRace();

// The live race as before any race, for start-up and test fixtures.
void resetRace();
