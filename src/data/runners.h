// SPDX-License-Identifier: GPL-3.0-or-later
// The ten runners of the current race and their per-runner working values.
#pragma once

#include <cstdint>

constexpr int RUNNER_COUNT = 10;

// One horse of the current race. Index i is saddle number i + 1, horse sprite i and row i of
// every runner list; nothing reorders the table during a race.
struct Runner {
    char name[28];      // NUL-terminated, the text before "~" in the horse file
    int32_t fileNumber; // n of horses/n.txt; 0 for an empty slot
    int32_t place;      // running position 1..10; frozen once past the post, so the finish
    int32_t filled;     // 1 once a horse has been loaded into the slot
    int32_t saddleNumber;
    int32_t paceTimer;
    int32_t jiggleState; // post-parade fidget direction and phase, 0..4
    int32_t jiggleTimer;
    int32_t races;
    int32_t wins;
    int32_t places;
    int32_t shows;
    float earlyPace;
    float midPace;
    float latePace;
    float stamina;
    float earlyPaceNow;
    float midPaceNow;
    float latePaceNow;
    float trackX; // horse sprite x at the start of the race frame
    int32_t stillRunning;
};

// The one member operation of the record; startRace numbers the field with it.
inline void setSaddleNumber(Runner& runner, int number) {
    runner.saddleNumber = number;
}

// The mean of the four attributes, which the odds rank the runners by.
inline float ratingOf(const Runner& runner) {
    return (runner.earlyPace + runner.midPace + runner.latePace + runner.stamina) / 4.0f;
}

// Zeroes every field and empties the name: the first step of loading a horse into a slot.
void clearRunner(Runner& runner);

// All of these live for the whole run; the card builder zeroes and refills the runners before
// each race, the race writes the working values, the results screen breaks ties in `place`.
extern Runner runners[RUNNER_COUNT];
extern float runnerRating[RUNNER_COUNT];    // mean of the four attributes, set with the odds
extern int32_t runnerOdds[RUNNER_COUNT];    // odds code 399..447, (code - 397) to 1
extern int32_t runnersBehind[RUNNER_COUNT]; // others with a strictly smaller trackX
extern int32_t runnersLevel[RUNNER_COUNT];  // others with exactly the same trackX
extern int32_t drawingLayer[RUNNER_COUNT];  // 1..10 back-to-front drawing order

// The gate of the race on the runners: opened once its race has started, with the seed the
// race runs from and what else it started from (the horses' positions as the post parade left
// them, and the phase and pace leader the race took over from the race before), so that a race
// the game was closed in can be run to its end, in the same order, when the game is
// continued. Set by startRace, cleared as a card is drawn and by the per-race reset; game.sav
// keeps it. Lives for the whole run.
struct CardGate {
    int32_t opened;
    uint32_t seed;
    int32_t racePhase;  // 1..3 (0 before any gate)
    int32_t paceLeader; // runner slot 0..9
    float x[RUNNER_COUNT];
    float y[RUNNER_COUNT];
};
extern CardGate cardGate;

// Empties the field and its parallel tables, for start-up and test fixtures.
void resetRunners();
