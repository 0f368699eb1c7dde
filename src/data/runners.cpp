// SPDX-License-Identifier: GPL-3.0-or-later
// The ten runners of the current race and their per-runner working values.
#include "data/runners.h"

#include <cstring>

Runner runners[RUNNER_COUNT];
float runnerRating[RUNNER_COUNT];
int32_t runnerOdds[RUNNER_COUNT];
int32_t runnersBehind[RUNNER_COUNT];
int32_t runnersLevel[RUNNER_COUNT];
int32_t drawingLayer[RUNNER_COUNT];
CardGate cardGate;

// Runner holds plain numbers and a char array, so zero bytes are a valid empty slot. The saddle
// number goes to 0 too: whoever refills the slot must set it again.
void clearRunner(Runner& runner) {
    std::memset(&runner, 0, sizeof runner);
}

void resetRunners() {
    for (Runner& r : runners) {
        clearRunner(r);
    }
    std::memset(runnerRating, 0, sizeof runnerRating);
    std::memset(runnerOdds, 0, sizeof runnerOdds);
    std::memset(runnersBehind, 0, sizeof runnersBehind);
    std::memset(runnersLevel, 0, sizeof runnersLevel);
    std::memset(drawingLayer, 0, sizeof drawingLayer);
    // Opened, seed, phase and positions all return to zero together.
    cardGate = {};
}
