// SPDX-License-Identifier: GPL-3.0-or-later
// The day's money of each player, for the day's statement: every ticket with its stake, result
// and return, and every other move of the bankroll (purses, entry fees, horses bought and sold),
// counted from the bankroll at the day's start.
#pragma once

#include "data/players.h"

#include <cstdint>
#include <string>

// Exotic: a player's exotic tickets of one race, their returns less their totals, at the results.
// FreshBankroll: the starting bankroll taken again by a broke player (the day counts from it).
// KeepCost: a day's keep of the player's horses; Training: a horse's training after a race.
enum class LedgerKind : int32_t {
    Ticket,
    Purse,
    EntryFee,
    HorseBought,
    HorseSold,
    Exotic,
    FreshBankroll,
    KeepCost,
    Training
};

struct LedgerLine {
    LedgerKind kind;
    int32_t race;     // race number of the day
    int32_t horse;    // Ticket: runner number 1..10
    int32_t betType;  // Ticket: BetType
    int32_t stake;    // Ticket: what it cost
    int32_t returned; // Ticket: what it paid back, the stake included, once settled
    int32_t place;    // Ticket: where its horse finished, 0 while the race is to run
    int32_t settled;  // Ticket: 1 once the race's results were left
    int32_t amount;   // the other kinds: money in (+) or out (-)
};

constexpr int LedgerLinesKept = 100;
struct PlayerLedger {
    int32_t dayStartMoney;
    int32_t count; // lines kept; a day of more keeps the first ones and the total
    LedgerLine lines[LedgerLinesKept];
    int64_t dayTotal; // every line's effect on the bankroll, kept or not
};

// Live for the whole run; each day's start (and a new or continued game) starts them afresh.
// Not saved: a continued game's statement begins at the bankroll it continued with.
extern PlayerLedger ledgers[PLAYER_COUNT_MAX];

// Every player's day starts at their bankroll now, with no lines.
void startLedgerDay();

// A ticket bought for the race on the card, beside the player's others of that race. Called
// by the ticket's placement.
void noteTicketPlaced(int number, int32_t race, int32_t horse, int32_t type, int32_t stake);
// The player's open ticket `index` (0 the first placed, as in the player's tickets) gone, its
// stake back. Called when a ticket is cancelled.
void noteTicketCancelled(int number, int index);
// Money that moved besides tickets: `amount` in (+) or out (-).
void noteMoneyMove(int number, LedgerKind kind, int32_t amount);
// A fresh bankroll of `amount`, taken as the day starts: a line of the statement, and the
// day's start, so it is no profit of the day.
void noteFreshBankroll(int number, int32_t amount);
// The player's first open ticket settled: what it was credited (the stake included) and its
// horse's place. Called by the results' settlement (betting/day_records.h) once for each of
// the race's tickets, in the order they were placed.
void settleOpenTicket(int number, int32_t returned, int32_t place);

// What a line did to the bankroll: a ticket its return less its stake (only the stake while
// it is open), the others their amount.
int64_t lineEffect(const LedgerLine& line);
// The day's and the season's profit or loss of player `number`: the bankroll less its start
// of day, and less the mode's starting bankroll (each fresh one counted too).
int64_t dayProfit(int number);
int64_t seasonProfit(int number);

// Every ledger empty, for test fixtures.
void resetLedgers();
