// The running of a race: the gate, the frame-by-frame race and its finishing order.
// The field does not run yet: starting a race goes straight to the race screen.
#include "race/race.h"

#include "data/game_state.h"

int32_t raceRunning = 0;
float distanceLeft = 0.0f;

void startRace() {
    setGameState(STATE_RACE);
    raceRunning = 1;
}

void raceFrame() {}

void resetRaceForNextRace() {}

void resetRace() {
    raceRunning = 0;
    distanceLeft = 0.0f;
}
