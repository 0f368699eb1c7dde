// SPDX-License-Identifier: GPL-3.0-or-later
// The Replay: the race just seen run again on the race screen from its field and seed, the
// last 300 pixels before the post at half speed and a photo finish held still for 2 s; it ends
// on the results it left, with the order that was settled. No money moves, no horse file is
// written, and the caller and the race crowd stay silent.
#pragma once

#include <cstdint>

// True while a replay runs on the race screen.
bool replayRunning();

// True when the race whose results are on screen can be replayed.
bool replayAvailable();

// Leaves the results for the race screen and runs the last race again. Called by the results
// screen's "Replay" button and the End of Day dialog's.
void startReplay();

// The half-speed stretch: true while the leader's nose is within 300 pixels before the post,
// until the third runner has reached it.
bool replayInSlowMotion();

// The photo-finish still of a replay: the line drawn and the picture held for 2 s.
constexpr uint32_t ReplayPhotoHoldMillis = 2000;

// The end of the replay: back to the results as they were, the settled order on them.
// Called by the race screen when the replayed race ends or is skipped.
void endReplayOnScreen();

// A replay whose race screen was left another way (a menu command) ends there, the results'
// race and field put back. Called by the frame loop before each screen.
void abandonReplayIfLeft();

// The REPLAY caption over the race screen. Called by raceFrame while a replay runs.
void drawReplayCaption();

// The places the replayed race itself ended with, before lots (0 for an empty slot); all zero
// until a replay has ended. For the checks of tests and the log.
extern int32_t replayEngineOrder[10];

// No replay running, for test fixtures.
void resetReplayScreen();
