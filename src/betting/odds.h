// The odds as the race day shows them: the refresh timer that redraws the field while the
// players study the card, and the odds written on the runner list and the tote board. The
// drawing of the codes themselves lives with the card in data/odds_table.h.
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

// Writes the slot's "N/1": the race screen's runner list (listStyle != 0, purple, at row
// `slot`) or the tote board (listStyle 0, yellow, in the board's slot). Nothing for an invalid
// code. Called once per row by the runner list and for slots 0..9 by the tote board.
void drawRunnerOdds(int slot, int listStyle);

// Puts the timer back to its start, for the per-race reset and test fixtures.
void resetOddsTimer();
