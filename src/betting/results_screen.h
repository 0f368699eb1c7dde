// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen: the finishing order with what a $2 bet pays, every player's payout and
// purse share, the post time of the next race, and the hand-over to it.
#pragma once

#include <cstdint>

// One frame of the results screen. Called by the frame loop in STATE_RESULTS, after the race's
// end has loaded resultsBackdrop and set the next race's post time.
void drawResultsScreen();

// Credits the payouts and hands over to the next race's betting screen with a new card.
// Called by the screen's OK button, its automatic advance and the End of Day commands.
// Restart passes NextCard::Later: it draws the card itself once the bankrolls start afresh,
// so the owners' entry fees come out of those and the saved game holds them.
enum class NextCard { Now, Later };
void leaveResults(NextCard card = NextCard::Now);

// True once leaveResults has run in the current results frame: the rest of the frame belongs
// to a race that is over.
bool resultsLeft();

// The frame flag back to its start, for test fixtures.
void resetResultsScreen();
