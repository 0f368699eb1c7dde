// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score table (settings.highScores, saved with the settings) and the day's champion.
#pragma once

#include "data/settings_block.h"

#include <cstdint>

// Records `name` with `money` in `table`: the three best bankrolls of different names, best
// first, each name once with its best. A name already there moves only with more money than
// it holds; a new name enters only with strictly more money than the entry it pushes out, so
// an equal bankroll never displaces anyone. Free entries (empty name, $0) fill the end.
void recordHighScore(HighScore (&table)[3], const char* name, int32_t money);

// Player `number`'s name and bankroll into settings.highScores. Called for each player by the
// End of Day's Save/Continue.
void insertHighScore(int number);

// The player among 1..playerCount whose money is strictly above every other player's, or 0
// when there is one player or the lead is shared.
int todaysChampion();

// End of Day frame count: frames the results screen has run since the last reset, up to 10;
// -1 right after the day's End of Day dialog. Lives for the whole run, 0 at every per-race reset.
extern int32_t endOfDayDelay;

// The first step of the End of Day check: true (and one frame counted) while the results
// screen has not yet run ten frames since the reset or the last dialog.
bool endOfDayWaiting();

// The End of Day dialog is due after the day's last race (not in Sim Mode) ...
bool dayEndsWithThisRace();
// ... and, whatever Sim Mode says, after the last race of each stakes round.
bool stakesRoundEndsWithThisRace();
