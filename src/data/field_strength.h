// SPDX-License-Identifier: GPL-3.0-or-later
// How strong a runner is in a field of pool horses, from its running values: a win model fitted
// to simulated races, and the rule the Honest-book card draw keeps a field open with.
#pragma once

#include "data/runners.h"

#include <array>
#include <cstdint>

// A runner's chance of winning is taken as exp(strength) over the sum of the field's. Strength
// is a quadratic in the whole parts of the three paces (the race draws each phase's pace from
// 1 up to that whole part) and in stamina. bench_field_strength fits the coefficients by
// maximum likelihood to races of pool horses drawn at random and prints them; it predicts the
// winner of races it did not see nearly as well as a strength fitted to each horse.
constexpr int StrengthTerms = 8;
extern const double StrengthCoefficients[StrengthTerms];
std::array<double, StrengthTerms> strengthTerms(const Runner& runner);
double runnerStrength(const Runner& runner);

// An open field, in strengths: a favourite or two may stand out, the rest are close. All ten
// lie within OpenFieldSpan of one another (e^2.5, some 12 to 1 in the model; the real race is
// steeper, and the least likely winner of a card wins about one race in a hundred) and all but
// the two strongest within OpenFieldPackSpan. Both widen by a step each time the draw's balance
// tolerance rises (one rise for every eleventh horse read), so a field is always found. On the
// shipped pool this gives a favourite that wins about a third of its races (bench_book).
constexpr double OpenFieldSpan = 2.5;
constexpr double OpenFieldPackSpan = 1.2;
constexpr int OpenFieldStandouts = 2;
constexpr double OpenFieldSpanStep = 0.1;

// True when the filled slots 0..`slot` of `field` make an open field (strictly inside the
// spans, widened for `balanceTolerance`): the Honest-book draw's test of the candidate in
// `slot`. An empty candidate never fits.
bool withinOpenField(const Runner (&field)[RUNNER_COUNT], int slot, int32_t balanceTolerance);
// How far apart the strengths of the filled slots 0..`slot` lie.
double strengthSpread(const Runner (&field)[RUNNER_COUNT], int slot);
