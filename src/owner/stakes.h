// SPDX-License-Identifier: GPL-3.0-or-later
// The stakes series as it runs from race to race. Its field (the round tables, the series
// start and the ranking of the pool) is data work that the card builder needs, so it lives in
// data/stakes_field.h; the eliminations, round advances and the series' end join it here.
#pragma once

#include "data/stakes_field.h"

// Marks every entry of the running race whose horse finished outside the round's qualifying
// places (1..4 in round 1, 1..5 in rounds 2 and 3), and every entry of the race whose horse
// did not run in it (its file could not be read). Called by leaveResults, before the bets are
// settled, while stakesRound is 1..3.
void eliminateStakesLosers();

// Moves the series on after a race: the next race of the round, or the next round with its
// announcement, its qualifiers and a new day (the final with 4 minutes of post time), or, after
// the final, back to no series. Part of the per-race reset, after advanceRace and saveRunners.
void advanceStakes();

// Copies the survivors of round `round` - 1 into the table of `round` (2..4), in table order,
// and fills the places they leave with the best-rated pool horses not yet in the table. Called
// by advanceStakes when a round begins.
void promoteQualifiers(int round);

// The places of a round's races that go through: 4 in round 1, 5 in rounds 2 and 3, none in
// the final.
int stakesQualifyingPlaces(int round);
