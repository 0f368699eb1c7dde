// SPDX-License-Identifier: GPL-3.0-or-later
// The last race on the screen kept as its gate, seed and camera inputs, and run again from them.
#include "race/race_replay.h"

#include <algorithm>
#include <iterator>

// A start fills lastRace through recordGate, the running race adds its camera inputs, and the end
// adds the places. A rerun copies the gate into another state and field, opens it with the same
// seed and feeds each step the inputs filed under its number.
RaceRecording lastRace;

void recordGate(const RaceState& race, const RaceField& field, uint32_t seed) {
    lastRace.kept = true;
    lastRace.atGate = race;
    std::copy(std::begin(field), std::end(field), std::begin(lastRace.field));
    lastRace.seed = seed;
    // Inputs left from the race before would otherwise steer this one's replay.
    lastRace.inputs.clear();
    std::fill(std::begin(lastRace.engineOrder), std::end(lastRace.engineOrder), 0);
}

void recordStepInputs(int32_t step, const RaceInputs& inputs) {
    if (lastRace.kept) {
        lastRace.inputs.emplace_back(step, inputs);
    }
}

void recordEngineOrder(const RaceField& field) {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        lastRace.engineOrder[i] = inRace(field[i]) ? field[i].place : 0;
    }
}

RaceInputs recordedInputs(const RaceRecording& recording, int32_t step, std::size_t& cursor) {
    // The cursor never moves back, so steps must be asked for in rising order. With entries at 3
    // and 7, step 5 passes 3, stops at 7 and gets empty inputs.
    while (cursor < recording.inputs.size() && recording.inputs[cursor].first < step) {
        ++cursor;
    }
    if (cursor < recording.inputs.size() && recording.inputs[cursor].first == step) {
        return recording.inputs[cursor].second;
    }
    return RaceInputs{};
}

void restartRecordedRace(const RaceRecording& recording, RaceState& race, RaceField& field) {
    race = recording.atGate;
    std::copy(std::begin(recording.field), std::end(recording.field), std::begin(field));
    openGate(race, field, recording.seed);
}

FinishingOrder rerunRecordedRace(const RaceRecording& recording) {
    RaceState race;
    RaceField field;
    restartRecordedRace(recording, race, field);
    std::size_t cursor = 0;
    while (race.raceRunning) {
        // race.steps is read before the step runs, the same count the input was recorded under.
        raceStep(race, field, recordedInputs(recording, race.steps, cursor));
    }
    FinishingOrder order{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        order.place[i] = inRace(field[i]) ? field[i].place : 0;
    }
    order.photoFinish = race.iPhotoFinishVar == 0;
    order.steps = race.steps;
    return order;
}

void resetRaceRecording() {
    lastRace = RaceRecording{};
}
