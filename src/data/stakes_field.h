// SPDX-License-Identifier: GPL-3.0-or-later
// The stakes series' field: the entry tables of the four rounds (in the settings block), which
// entries run in which race, the start of a series and the ranking of the pool into round 1.
// The series' progress from race to race lives in owner/stakes.h.
#pragma once

#include "data/settings_block.h"

#include <cstdint>

// Rounds 1..4 run 10, 4, 2 and 1 races of ten; their tables hold 100, 40, 20 and 10 entries.
constexpr int StakesRounds = 4;
int stakesRacesInRound(int round);
int stakesTableSize(int round);
// The round's table inside `settings`; nullptr for a round outside 1..4.
StakesEntry* stakesTable(int round);
// Entry number of the j-th horse (j = 0..9) of race `race` (1..R) of `round`: j * R + race - 1.
int stakesEntryOf(int round, int race, int j);
// What a round's winner takes: 250000, 500000, 750000, 1000000; 0 outside a series.
int32_t stakesPurseOfRound(int round);

// The purse of an ordinary race, outside a stakes series.
constexpr int32_t OrdinaryPurse = 20000;
// The purse the current race is run for: the round's (stakesPurse) during a series, the class
// purse of the best owner's horse entered on an ordinary card (data/horse_value.h), else the
// ordinary one. Owners' shares of the first three places are cut from it.
int32_t racePurse();

// Opens a series: ten races a day, round 1 race 1, every elimination cleared, the
// announcement requested (announceStakesStart, data/game_state.h). Called by the card builder once
// the countdown has reached 0.
void startStakesSeries();

// Ranks every readable pool horse by (wins + places + shows) / 3, highest first and ties in
// horse-number order, and fills round 1's table with the best 100. Horses whose files cannot be
// read take no part; entries the pool cannot fill hold horse 0. Called by the card builder for
// round 1 race 1.
void rankStakesField();
