// SPDX-License-Identifier: GPL-3.0-or-later
// The season before a pool's first day: its races run off screen through the race engine, so
// a new pool (a first start, the stakes renewal) comes to its first card with a form guide.
#pragma once

#include "data/race_history.h"

#include <cstdint>

// Past races a pool horse is given: a form guide's worth.
constexpr int32_t PastSeasonRuns = HistoryRuns;

// True when no pool horse has a run: the pool is new and has no past.
bool poolHasNoPast();

// Runs the season before day/month/year: race days a week apart, ten races of ten pool
// horses a day, each horse once a day, the horses with the fewest runs first, until every pool
// horse has PastSeasonRuns runs in poolHistories, dated before today; then history.txt is
// written. The horse files are not touched, and nothing is drawn from the game's random
// generator: the season is a function of the pool and the date. `progress` (optional) is told
// each race day as done / of. Returns the races run. Called by the start-up when the pool has
// no past and by the stakes renewal.
int32_t runPastSeason(int32_t day, int32_t month, int32_t year,
                      void (*progress)(int32_t done, int32_t of) = nullptr);
