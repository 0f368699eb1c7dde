// SPDX-License-Identifier: GPL-3.0-or-later
// The race as rules: ten runners over plain positions, stepped a 60th of a second at a time
// from the opening of the gate until the last horse has galloped off the screen, with a random
// stream of its own. Nothing here draws, plays or reads the keyboard, and nothing here writes a
// global: every function works on the records it is given, so many races can run at once on
// worker threads, and the rest of a race can run at once without a screen.
#pragma once

#include "data/runners.h"

#include <cstdint>

// The ten runners a race works on: the global `runners` for the race on screen, a copy for a
// race run off screen.
using RaceField = Runner[RUNNER_COUNT];

// Positions are screen pixels of the 800 x 600 race screen: x along the track (larger is
// ahead), y across it (smaller is nearer the inside rail).
constexpr float HorseWidth = 106.0f;  // a runner's nose is at x + 106
constexpr float FieldStartX = 630.0f; // the field at the gate, noses level, one lane apart
constexpr float FieldFirstLaneY = 300.0f;
constexpr float FieldLaneSpacing = 15.0f;
constexpr float RailY = 301.0f; // the runners drift toward the inside rail down to here
constexpr float FinishPostStartX = 801.0f;
constexpr float StartingGateStartX = 600.0f;
constexpr float StartingGateWidth = 173.0f;
constexpr float RaceLength = 5000.0f;
constexpr float OffScreenX = 800.0f;
constexpr int32_t EndCheckInterval = 50;
constexpr int32_t PhotoFinishArmed = 900000000;
// One step is a 60th of a second, whatever the display does: the moves of the race are those of
// a frame factor of exactly 1.0.
constexpr float StepFactor = 1.0f;
// A race that has not ended after this many steps ends where it stands (the last horse is
// normally off the screen within about 5,400).
constexpr int32_t RaceStepLimit = 20000;

// The race's own random stream: the generator of platform/random, one per race, so the caller,
// the scenery and the post parade can draw what they like without changing who wins.
struct RaceRandom {
    uint32_t state;
};
void raceSrand(RaceRandom& random, uint32_t seed);
int raceRand(RaceRandom& random); // 0..32767

// Everything a race is, besides the runners' own working values (Runner, data/runners.h).
// The race on screen is one of these (liveRace, race/race.h); a race run off screen is another.
struct RaceState {
    float x[RUNNER_COUNT]; // horse positions
    float y[RUNNER_COUNT];
    float finishX; // the finish post; moves only in the final approach
    float gateX;   // the starting gate; slides off to the left after the start
    int32_t gateOpen;
    float distanceLeft;   // 5000 at the gate, less one each step while above 0
    int32_t racePhase;    // 1 early, 2 middle, 3 late; kept from the last race until a step sets it
    int32_t raceRunning;  // 1 from the gate opening until the end of the race
    int32_t cameraTarget; // place 1..10 of the runner the view follows: the picture only
    // Added to every position along the track when the race is drawn, so that the runner the
    // view follows stands where the leader would. The engine's own follow step always holds
    // the leader: which runner the player watches never moves a runner, so never a place.
    float viewOffset;
    int32_t cameraKeyLatch; // 1 once both arrow keys were up: one step of the camera per press
    int32_t lateCharger;    // runner given the late bonus in this race, -1 when none
    float lateChargerPace;  // its latePace before the bonus, put back exactly after the finish
    int32_t paceLeader;     // the reference runner of the move step; kept between steps
    int32_t endCheckCounter;
    int32_t buttonsShown;    // 1 from the first end check on: the leader buttons may show
    int32_t iPhotoFinishVar; // PhotoFinishArmed until this race's photo-finish pause, then 0
    int32_t fieldSize;       // filled slots; the last place of the race
    int32_t runnersBehind[RUNNER_COUNT];
    int32_t runnersLevel[RUNNER_COUNT];
    int32_t finished; // 1 once the end check has ended the race
    int32_t steps;    // steps run since the gate opened
    RaceRandom random;
    // The runners by x at the last step, from the back: where the next step starts sorting.
    // Only a head start; any order of the ten indices will do, and anything else is ignored.
    int8_t order[RUNNER_COUNT];
};

// What the player does in one step: the arrow keys held, and the leader button (place 1..4)
// clicked in this shown frame, 0 for none.
struct RaceInputs {
    bool leftDown = false;
    bool rightDown = false;
    int32_t leaderButton = 0;
};

// What one step did that the screen shows.
struct RaceStepReport {
    float distanceBefore;     // distanceLeft when the step began
    int32_t photoFinishCalls; // photo-finish line drawn this many times (0: none)
    bool photoFinishPause;    // the race's one photo-finish pause is due now
    bool scenerySlides;       // distance still left after the step: the scenery scrolls
    bool finalApproach;       // the last 25 units: the view pulls back to the post
    bool ended;               // this step's end check ended the race
};

// A state before any race: the field at the gate, phase 1, no late charger.
RaceState freshRaceState();

// The race's part of the per-race reset: horses at the gate, noses level, one lane apart; the
// finish post and the closed gate in their places; the camera on the leader; the whole distance
// to run; the photo-finish pause armed. The phase, the pace leader and the latch carry over.
void setRaceAtGate(RaceState& race);

// Opens the gate: the race runs from here with its own stream seeded with `seed`. Called by
// startRace on the post-time clock's 0:00, by runWholeRace, and by tests.
void openGate(RaceState& race, RaceField& field, uint32_t seed);

// One step of the race in the order of the race frame: photo-finish test, lanes, distance, end
// check, ranking, leader button, camera, final approach, phase and late charger, pace, run-out,
// leader bonus, gate. Nothing happens while raceRunning is 0.
RaceStepReport raceStep(RaceState& race, RaceField& field, const RaceInputs& inputs = {});

// Runs the race with the default camera until it ends. Returns the steps run. Skipping the rest
// of a race on screen is this on the live race, then the screen's end of the race.
int32_t runRestOfRace(RaceState& race, RaceField& field);

struct FinishingOrder {
    int32_t place[RUNNER_COUNT]; // 0 for an empty slot; runners level share a place
    bool photoFinish;            // the race had its photo-finish pause
    int32_t steps;               // steps from the gate to the end
};
// A whole race of `field` from a fresh gate with the default camera, off screen. The field's
// current paces start from its base paces, as when the race screen opens. Safe to call from
// several threads at once.
FinishingOrder runWholeRace(const RaceField& field, uint32_t seed);
// `card`'s runners copied into `field`, fresh for a race, and the race at its opened gate from
// `seed`: what runWholeRace runs, for a caller that steps the race itself (the camera's tests,
// the strategy benchmark).
RaceState raceAtTheGate(const RaceField& card, uint32_t seed, RaceField& field);

// A runner's working values as a freshly drawn card stands when the race screen opens: no
// place, no pace timer or distance, and its current paces at its base paces. Called by
// runWholeRace and by the Continue of a race left at its gate.
void freshRunnerForRace(Runner& runner);

// ---- The steps, for the screen and for tests ----

// A runner of the race: a filled slot. An empty slot runs, blocks and places nothing.
inline bool inRace(const Runner& runner) {
    return runner.filled != 0;
}
// The runner's current and base pace for a phase.
float& currentPace(Runner& runner, int32_t phase);
float basePace(const Runner& runner, int32_t phase);

void updateLanes(RaceState& race, RaceField& field, int a);
bool laneToRailClear(const RaceState& race, const RaceField& field, int a);
bool blockedBy(const RaceState& race, const RaceField& field, int a, int b);
bool outsideClear(const RaceState& race, const RaceField& field, int a);
// Sets runnersBehind, runnersLevel and, for runners not yet at the post, place.
void rankRunners(RaceState& race, RaceField& field);
void applyLeaderButton(RaceState& race, const RaceField& field, int32_t button);
// The engine's follow step (the leader held near 640, the brake), then the player's view,
// which moves only viewOffset.
void cameraStep(RaceState& race, RaceField& field, const RaceInputs& inputs);
// Where the view draws a position along the track.
inline float viewX(const RaceState& race, float x) {
    return x + race.viewOffset;
}
void finalApproach(RaceState& race);
void phaseUpdate(RaceState& race, RaceField& field);
void paceStep(RaceState& race, RaceField& field);
void runOut(RaceState& race, RaceField& field);
void leaderBonus(const RaceState& race, RaceField& field);
// The photo-finish test; returns the times the line is drawn and says whether the pause is due.
int32_t photoFinishTest(RaceState& race, const RaceField& field, bool* pause);
// One end check; true when it ends the race.
bool endCheck(RaceState& race, const RaceField& field);
