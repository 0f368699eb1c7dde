// SPDX-License-Identifier: GPL-3.0-or-later
// The results screen: the finishing order with what a $2 bet pays, every player's payout and
// purse share, the post time of the next race, and the hand-over to it.
#pragma once

#include <cstdint>

// One frame of the results screen. Called by the frame loop in STATE_RESULTS, after the race's
// end has loaded resultsBackdrop and set the next race's post time.
void drawResultsScreen();

// Works out player `number`'s payout for the bet on the current race and writes it.
// Called by the results screen for each player whose bet stands on this race.
void betPayout(int number);

// Credits the payouts and hands over to the next race's betting screen with a new card.
// Called by the screen's OK button, its automatic advance and the End of Day commands.
// Restart passes NextCard::Later: it draws the card itself once the bankrolls start afresh,
// so the owners' entry fees come out of those and the saved game holds them.
enum class NextCard { Now, Later };
void leaveResults(NextCard card = NextCard::Now);

// True once leaveResults has run in the current results frame: the rest of the frame belongs
// to a race that is over.
bool resultsLeft();

// Everything that belongs to one race back to its start: the race's own share, the post-time
// delay, the odds timer, the settlements, the bets, the card's draw, the owners' and the
// stakes' steps and the bet panel. Called by leaveResults.
void resetForNextRace();

// The frame flag back to its start, for test fixtures.
void resetResultsScreen();
