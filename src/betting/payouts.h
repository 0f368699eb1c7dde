// SPDX-License-Identifier: GPL-3.0-or-later
// What the race pays each player: each ticket's winnings by the finishing place and the odds,
// the owners' shares of the purse, and the credit when the results are left.
#pragma once

#include "data/players.h"

#include <cstdint>
#include <optional>

// One per player. All live for the whole run and are zeroed by every per-race reset; only the
// results screen writes them.
struct Settlement {
    int32_t winnings;   // the tickets' payouts, worked out every results frame (the gain shown)
    int32_t stakesBack; // the stakes of the tickets that are paid, which come back with them
    int32_t purseShare; // the owner's share of the purse for a stable horse in the first three
    int32_t exotics;    // what the player's exotic tickets return, stakes included
    int32_t credited;   // what leaving the results added to the bankroll
};
extern Settlement settlements[PLAYER_COUNT_MAX];

inline Settlement& settlement(int number) {
    return settlements[number - 1];
}

// What a Classic bet of `type` and `amount` on a runner quoted at `oddsN` to 1 that finished
// `place` wins, the stake not included: classicReturn (data/odds_table.h) cut to whole
// dollars, 0 for a bet beaten, all held within the money range. Empty when the bet is not
// settled by this place (4th or worse, or no type).
std::optional<int32_t> betWinnings(int32_t type, int32_t oddsN, int32_t amount, int32_t place);

// What `ticket` wins on a runner that finished `place`, the stake not included: in Classic
// mode at the runner's odds at the off (betWinnings), in Honest book mode at the price the
// ticket was taken at (bookGain). Empty when the ticket is not paid (beaten, 4th or worse, a
// horse number off the card).
std::optional<int32_t> ticketWinnings(const Ticket& ticket, int32_t place);

// The results screen's payout of player `number`'s tickets on the current race, into
// winnings (their gains) and stakesBack (the stakes of those paid).
void settleBet(int number);

// The owner's share of the race purse (racePurse) for a horse in `place`: 60, 30 and 10 percent
// for the first three, cut to whole dollars; 0 for any other place.
int32_t purseShareOfPlace(int32_t place);

// Runner `slot`'s purse share for player `number`, when one of the player's stable horses is
// scheduled for this race and runs as that runner, finishing in the first three: written into
// purseShare and true. Called by the results screen for each runner and player.
bool settlePurseShare(int number, int slot);

// The credit of leaving the results, for all four players: the winnings, the stakes of the
// tickets paid, the exotic tickets' returns and the purse share; added to money, never past
// MoneyLimit.
void creditSettlements();

// One line of the log for the race just settled: its number and date, each runner's place and
// odds to one by saddle number, and each player's money and credit ("Race 3 of 1/1/2002
// settled: places 2 1 ...; odds 4 3 ...; Ann $1100 credited $700"). Called by leaveResults
// after the credit, so a bug report or a check of the real window can follow the money.
void logSettledRace();

// Every settlement back to 0: part of the per-race reset, and for test fixtures.
void resetSettlements();
