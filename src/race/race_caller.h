// SPDX-License-Identifier: GPL-3.0-or-later
// The race caller: the announcer's calls of the race from recorded clips, picked by the
// runners' places, and the crowd, gallop and come-on sounds of the race screen. Draws from the
// game's generator, never from the race's own stream, so what is said never changes who wins.
#pragma once

#include "data/runners.h"

#include <cstdint>

// The caller's state; lives for the whole run, re-armed at the start of every race.
struct RaceCaller {
    int32_t announcerBusy;      // 1 while an announcer clip plays
    int32_t offCallStage;       // 1 making the they're-off call, 2 start call due, 3 made
    int32_t stretchCallPending; // 1 from the step the distance crosses 1000 to the stretch call
    int32_t callPick;
    int32_t lastCallPick; // shared by most calls; the calm and struggling calls read it
    int32_t crowdVolume;  // what the two crowd sounds were last given (0..100)
    float lastDistance;   // the distance at the previous caller step
};
extern RaceCaller raceCaller;

// One caller step with the places and distance as the race step finds them. Called by the race
// screen before every race step while the race runs.
void raceCallerStep(const Runner (&field)[RUNNER_COUNT], float distanceLeft);

// The crowd of the post parade. Called by the race screen every post-parade frame.
void preRaceCrowd();

// The crowd at 45 for the race, and the calls re-armed. Called by startRace.
void startRaceCalls();

// Gives both crowd sounds a volume (the results screen turns them down to 5).
void setCrowdVolume(int32_t volume);

// True when any announcer clip plays or has no buffer (the busy test).
bool announcerClipsBusy();

// Stops every announcer clip: a skipped race has nothing more to call. The crowd goes on.
void silenceAnnouncer();

// The caller as at start-up, for test fixtures.
void resetRaceCaller();
