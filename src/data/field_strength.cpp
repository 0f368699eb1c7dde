// SPDX-License-Identifier: GPL-3.0-or-later
// The fitted win model of a runner and the open-field rule of the Honest-book card draw.
#include "data/field_strength.h"

#include "data/race_card.h"

#include <algorithm>
#include <cmath>

// Fitted to 40,000 races of ten pool horses drawn at random, as bench_field_strength fits them.
const double StrengthCoefficients[StrengthTerms] = {
    -0.178928, 0.277929, -0.403402, 0.304359, 0.00357915, -0.00640038, 0.00735992, -0.0217580};

std::array<double, StrengthTerms> strengthTerms(const Runner& r) {
    const double early = std::floor(r.earlyPace);
    const double mid = std::floor(r.midPace);
    const double late = std::floor(r.latePace);
    const double stamina = r.stamina;
    return {early, mid, late, stamina, early * early, mid * mid, late * late, stamina * stamina};
}

double runnerStrength(const Runner& runner) {
    const std::array<double, StrengthTerms> terms = strengthTerms(runner);
    double s = 0.0;
    for (int k = 0; k < StrengthTerms; ++k) {
        s += terms[k] * StrengthCoefficients[k];
    }
    return s;
}

namespace {
// The strengths of the filled slots 0..slot, strongest first; returns how many.
int strengths(const Runner (&field)[RUNNER_COUNT], int slot, double (&out)[RUNNER_COUNT]) {
    int n = 0;
    for (int i = 0; i <= slot && i < RUNNER_COUNT; ++i) {
        if (field[i].filled) {
            out[n++] = runnerStrength(field[i]);
        }
    }
    std::sort(out, out + n, [](double a, double b) { return a > b; });
    return n;
}
} // namespace

double strengthSpread(const Runner (&field)[RUNNER_COUNT], int slot) {
    double s[RUNNER_COUNT];
    const int n = strengths(field, slot, s);
    return n > 0 ? s[0] - s[n - 1] : 0.0;
}

bool withinOpenField(const Runner (&field)[RUNNER_COUNT], int slot, int32_t tolerance) {
    if (slot < 0 || slot >= RUNNER_COUNT || !field[slot].filled) {
        return false;
    }
    const double widen = OpenFieldSpanStep * (tolerance - BalanceToleranceStart);
    double s[RUNNER_COUNT];
    const int n = strengths(field, slot, s);
    if (s[0] - s[n - 1] >= OpenFieldSpan + widen) {
        return false;
    }
    return n <= OpenFieldStandouts || s[OpenFieldStandouts] - s[n - 1] < OpenFieldPackSpan + widen;
}
