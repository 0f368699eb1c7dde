// The game's one live race: the record the race screen shows and the frame loop starts.
#include "race/race.h"

RaceState liveRace = freshRaceState();
int32_t& raceRunning = liveRace.raceRunning;
float& distanceLeft = liveRace.distanceLeft;

void resetRace() {
    liveRace = freshRaceState();
}
