// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a race day and of a stakes series: the End of Day dialog with its two commands,
// today's champion, the stakes champion screen and the notice that the pool was renewed.
#pragma once

#include <cstdint>

struct Dialog;

// How long today's champion stands on the screen.
constexpr uint32_t TodaysChampionMillis = 2000;

// The last step of every results frame: after ten frames, the End of Day dialog after the
// day's last race (not in Sim Mode) and after the last race of each stakes round.
void endOfDayCheck();

// "Save/Continue" (3017) and "Restart" (3016) of C_R_E_DIALOG.
void endOfDayContinue(Dialog* dialog);
void endOfDayRestart(Dialog* dialog);
// "Replay last race" (3020): the dialog closes with EndOfDayReplay and the replay runs; the
// dialog comes back on the results once it has ended.
constexpr int32_t EndOfDayReplay = 3;
void endOfDayReplay(Dialog* dialog);
// "Day's statement" (3021): the dialog closes with EndOfDayStatement and the statement shows
// over the results; the dialog comes back once it is closed.
constexpr int32_t EndOfDayStatement = 4;
void endOfDayStatement(Dialog* dialog);

// The player who leads the day alone, over the last results frame for a moment. Called by
// both End of Day commands before the results are left.
void showTodaysChampion();

// The winner of the final over the champion picture, then GAME_END_OK. Called by leaveResults
// while the final (stakesRound 4) is being left.
void showStakesChampion();

// "OK" (3018) of GAME_END_OK: the pool renewed, the stakes countdown started again and the
// notice shown until C is pressed. Closing the dialog any other way does the same.
void stakesFinalOk(Dialog* dialog);

// The End of Day count back to its start, for test fixtures.
void resetEndOfDay();
