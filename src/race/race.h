// The running of a race: the gate, the frame-by-frame race and its finishing order.
#pragma once

#include <cstdint>

// Live for the whole run; set by startRace, cleared by the betting screen each frame.
extern int32_t raceRunning; // 1 from the gate opening until the results
extern float distanceLeft;  // race distance still to run

// Opens the gate: the race screen with raceRunning 1. Called when the post-time clock runs out.
void startRace();

// One frame of the race screen, post parade or race. Called by the frame loop in STATE_RACE.
void raceFrame();

// The race's share of the per-race reset: the field back at the gate, the scenery, the camera
// and the distance as a new race needs them. Called by resetForNextRace after every results
// screen.
void resetRaceForNextRace();

// No race running, for start-up and test fixtures.
void resetRace();
