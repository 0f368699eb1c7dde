// Race scheduling of stable horses: the pop-up's commands, the one-day-in-advance rule and the
// training that follows a scheduled race.
#pragma once

// After a race, once per player: the player's first stable horse scheduled for this race gets
// its record (when it ran) and its training. Called by the results screen every frame; acts
// once per player per race.
void ownerRaceUpdate();

// Arms ownerRaceUpdate for the next race (the four per-player flags back to 1). Part of the
// per-race reset.
void armOwnerRaceUpdate();
