// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one live race: the record the race screen shows and the frame loop starts.
#include "race/race.h"

#include <algorithm>
#include <iterator>

RaceState liveRace = freshRaceState();
int32_t& raceRunning = liveRace.raceRunning;
float& distanceLeft = liveRace.distanceLeft;

uint32_t liveRaceSeed = 0;
float paradeShiftX[RUNNER_COUNT];
float paradeShiftY[RUNNER_COUNT];

void resetRace() {
    liveRace = freshRaceState();
    liveRaceSeed = 0;
    std::fill(std::begin(paradeShiftX), std::end(paradeShiftX), 0.0f);
    std::fill(std::begin(paradeShiftY), std::end(paradeShiftY), 0.0f);
}
