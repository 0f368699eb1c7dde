// SPDX-License-Identifier: GPL-3.0-or-later
// The race screen: the scrolling track, rails and trees, the tote board, the runner list, the
// mini-map, the leader buttons, the gate, the finish post and the galloping field, drawn from
// the live race (race/race.h), whose steps it runs as the frame time needs. The scenery is the
// screen's own; its random draws come from the game's generator, never from the race's stream.
#pragma once

#include "race/race_engine.h"

// Runs up to `steps` race steps of the live race with the scenery, the caller and the gallop
// that go with each, the photo-finish pause and, when the race ends, its end. Called by
// raceFrame with the steps the frame time asks for; fast-forward may ask for more.
void advanceLiveRace(int steps, const RaceInputs& inputs);

// The rest of the live race at once with no one at the keys, without drawing or its end: the
// steps the screen would have run, each seen by the form notes (data/race_history.h). Called by
// the skip, and by headless players that skip a race.
void runRestOfLiveRace();

// The rest of a replay at once with the recorded inputs, then its end. Called on a skip while
// a replay runs.
void runRestOfReplay();
// The replay's share of the race screen: its inputs from the start of the recording, the step
// budget and the pace afresh, the sprites placed. Called by startReplay once the race is at
// its gate again.
void startReplayOnScreen();

// The end of the race: the results screen, its picture loaded into resultsBackdrop, the post
// time of the next race, and the current paces to be set again when the race screen next opens.
void endRaceOnScreen();

// Where the tote board stands at the gate: its 494 pixels end left of the starting gate.
constexpr int ToteBoardGateX = 100;

// ---- The scenery, stepped with the race ----

// Track strips and rails that have scrolled a whole width off the left come back on the right,
// 800 past the other strip of their pair.
void sceneryWrap();
// One step of the scenery while distance is left: `distanceLeft` as the step leaves it.
void sceneryScroll(float distanceLeft);
// One step of the final approach's scenery: trees and rails in ten rounds, the tote board back.
void finalApproachScenery();
// Trees that have passed the left edge come back in from the right (Trees option on).
void treeRespawn();
// Where the mini-map marker stands for a distance; false on a band's boundary, where it stays.
bool miniMapMarkerSpot(float distanceLeft, int* x, int* y);

// The live race's positions into the horse, gate and finish sprites.
void placeRaceSprites();
// The scene and the runner list as the frame begins.
void drawRaceScene();
void drawRunnerList();

// The screen's own values back to their start, for test fixtures.
void resetRaceScreen();
