// SPDX-License-Identifier: GPL-3.0-or-later
// The odds of the ten runners: each runner's rating, its rank in the field, the code drawn from
// its rank's band, and the ways a code is read out (N, the $2 return, "N/1", "N - 1").
#pragma once

#include "data/runners.h"

#include <cstdint>

// An odds code c quotes (c - 397) to 1. Readers accept 399..447 (2/1 .. 50/1); the draw makes
// only 400..443.
constexpr int32_t OddsCodeFirst = 399;
constexpr int32_t OddsCodeLast = 447;

// The runner tables under the names the odds use: the rating at the last draw (kept from card
// to card, so the first odds of a card rank against the last card's ratings in later slots)
// and the code. Both live for the whole run.
inline float (&oddsRating)[RUNNER_COUNT] = runnerRating;
inline int32_t (&oddsCode)[RUNNER_COUNT] = runnerOdds;

// Rates the runner in `slot`, ranks it against the ten ratings as they stand and draws its code
// from the rank's band, with exactly one random draw. Called by the card builder for each slot
// as it is filled, and by the odds refresh for the whole field.
void computeOdds(int slot);

// The band a rank 0..9 draws from: codes first .. first + width - 1.
struct OddsBand {
    int32_t first;
    int32_t width;
};
OddsBand oddsBand(int rank);

constexpr bool oddsCodeValid(int32_t code) {
    return code >= OddsCodeFirst && code <= OddsCodeLast;
}

// Readings of a code.
constexpr int32_t oddsNumber(int32_t code) {
    return code - 397;
}
// The slot's N (bet payouts).
int32_t oddsToOne(int slot);
// The one payout rule of Classic mode, for the bets and the $2 table alike: what `amount` on a
// runner at `oddsN` to 1 returns when a bet of `kind` (1 win, 2 place, 3 show) is paid, before
// the cut to whole dollars: R = N x a + a, R x 0.75 to place, R x 0.66 to show. (A ticket's
// stake comes back on top of it.)
double classicReturn(int32_t oddsN, int kind, int64_t amount);
// The results table's figure for a $2 ticket of `kind` on the slot: classicReturn for $2, to
// the cent.
double twoDollarReturn(int slot, int kind);
// "N/1" (race screen) and "N - 1" (betting screen) into `out`; empty for an invalid code.
void oddsListText(int32_t code, char* out, int size);
void oddsCardText(int32_t code, char* out, int size);
