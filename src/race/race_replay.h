// SPDX-License-Identifier: GPL-3.0-or-later
// The last race run on the screen, kept so that it can be run again: a race is its field and
// its seed, so a replay is the same race run once more from the same gate, with the camera
// inputs the player gave it (the camera moves the field), not a recording of positions.
#pragma once

#include "race/race_engine.h"

#include <cstdint>
#include <vector>

struct RaceRecording {
    bool kept = false;
    RaceState atGate{};           // the live race just before its gate opened
    Runner field[RUNNER_COUNT]{}; // the runners as they came to the gate
    uint32_t seed = 0;
    // The steps that had camera input, in step order: (steps run before it, its inputs).
    std::vector<std::pair<int32_t, RaceInputs>> inputs;
    int32_t engineOrder[RUNNER_COUNT]{}; // the places as the race ended, before any lots
};

// Lives for the whole run; each start of a race on the screen replaces it.
extern RaceRecording lastRace;

// Called by startRace just before the gate opens with the seed it opens with.
void recordGate(const RaceState& race, const RaceField& field, uint32_t seed);
// Called before a step that has camera input, with the steps run before it.
void recordStepInputs(int32_t step, const RaceInputs& inputs);
// Called as the race ends, with its places.
void recordEngineOrder(const RaceField& field);

// The recorded inputs of step `step` (none for a step that had none). `cursor` walks the list
// as the steps go by; start it at 0.
RaceInputs recordedInputs(const RaceRecording& recording, int32_t step, std::size_t& cursor);

// The recorded race at its gate again: `race` and `field` as they were, the gate opened with the
// same seed.
void restartRecordedRace(const RaceRecording& recording, RaceState& race, RaceField& field);

// The recorded race run again off screen with its inputs; its places (0 for an empty slot).
FinishingOrder rerunRecordedRace(const RaceRecording& recording);

// Forgets the last race, for test fixtures.
void resetRaceRecording();
