// SPDX-License-Identifier: GPL-3.0-or-later
// One call that puts every module of the game back to its start values, so a test or a replay
// begins from the same state whatever ran before it in the same process.
#pragma once

// Every module's reset, in an order that leaves no module pointing at another's old state, and
// the shell's message box installed for the rules' problems. Called by test fixtures; the
// game itself starts from these values without calling it.
void resetGameModules();

// The shell's way of showing a problem the rules report: a message box over the game.
// Installed by Game_Init and by resetGameModules.
void showProblemBox(const char* title, const char* text);
