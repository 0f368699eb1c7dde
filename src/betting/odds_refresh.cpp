// SPDX-License-Identifier: GPL-3.0-or-later
// The odds refresh timer.
#include "betting/odds_refresh.h"

#include "platform/framerate.h"

float oddsTimer = OddsRefreshPeriod;

void refreshOdds() {
    // Worked out in double as the frame factor's other clocks are, then kept as a float.
    oddsTimer = static_cast<float>(oddsTimer - frameFactor * 0.03);
    if (oddsTimer <= 0.0f) {
        for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
            computeOdds(slot);
        }
        oddsTimer = OddsRefreshPeriod;
    }
}

void drawOddsAtTheOff() {
    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        computeOdds(slot);
    }
}

void resetOddsTimer() {
    oddsTimer = OddsRefreshPeriod;
}
