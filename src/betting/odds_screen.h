// SPDX-License-Identifier: GPL-3.0-or-later
// The odds as the race screen writes them: on the runner list and on the tote board.
#pragma once

// Writes the slot's "N/1": the race screen's runner list (listStyle != 0, purple, at row
// `slot`) or the tote board (listStyle 0, yellow, in the board's slot). Nothing for an invalid
// code. Called once per row by the runner list and for slots 0..9 by the tote board.
void drawRunnerOdds(int slot, int listStyle);

// The tote board's exacta line: the two favourites in order and their exacta price ("EXACTA
// 3-7  12.40-1"), under the odds; nothing until the card's book is made.
void drawToteExacta();
