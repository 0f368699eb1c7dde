// SPDX-License-Identifier: GPL-3.0-or-later
// The bet slip: the exotic bets' own screen, reached from the card. The type, the horses picked
// by their saddle numbers, the stake, box on or off, the price, the total and the return, and
// the player's exotic tickets on the race with a cancel for each.
#pragma once

// The betting screen's "Exotic bets" button: drawn, and a click opens the slip.
void exoticsButtonStep();

// Opens the slip for the current player (the card's book is waited for first).
void openBetSlip();

// One frame of the slip. Called by the frame loop in STATE_BET_SLIP.
void drawBetSlipScreen();

// What the slip shows on its message line (a refusal, or the ticket just placed).
const char* betSlipMessage();

// The slip back to its start, for test fixtures.
void resetBetSlip();
