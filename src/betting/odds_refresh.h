// SPDX-License-Identifier: GPL-3.0-or-later
// The odds refresh timer that redraws the field while the players study the card. The drawing
// of the codes lives with the card in data/odds_table.h, their texts on screen in
// race/tote_screen.h.
#pragma once

#include "data/odds_table.h"

// Countdown to the next refresh; 15.0 at start, after every refresh and at each race reset.
// Lives for the whole run.
extern float oddsTimer;
constexpr float OddsRefreshPeriod = 15.0f;

// One frame of the odds timer: runs it down by 0.03 per frame at 60 frames per second and,
// when it runs out, redraws slots 0..9 in order and starts it again. Called by the frame loop
// on the betting, race and main-menu screens while the race has not started.
void refreshOdds();

// Classic's odds drawn once more for every slot, as the gate opens. Called by startRace.
void drawOddsAtTheOff();

// Puts the timer back to its start, for the per-race reset and test fixtures.
void resetOddsTimer();
