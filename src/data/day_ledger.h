// SPDX-License-Identifier: GPL-3.0-or-later
// The day's money journal of each player, which the day's statement reads: every move of the
// bankroll is a line written as it happens (a ticket with its stake, result and return, exotic
// stakes, cancels and returns, purses, entry fees, horses bought and sold, refunds), counted
// from the bankroll at the day's start, so the lines always sum to the bankroll's change.
#pragma once

#include "data/players.h"

#include <cstdint>
#include <string>

// Saved in game.sav by number: new kinds go at the end. FreshBankroll: the starting bankroll
// taken again by a broke player (the day counts from it, so the line moves no profit).
// KeepCost: a day's keep of the player's horses; Training: a horse's training after a race.
enum class LedgerKind : int32_t {
    Ticket,
    Purse,
    EntryFee,
    HorseBought,
    HorseSold,
    ExoticStake,     // an exotic ticket (a daily double too) bought: its total out
    ExoticCancelled, // an exotic ticket given back on the slip: its total in
    ExoticReturn,    // what the race's exotic tickets and doubles returned, stakes included
    Refund,          // money given back because its card is gone (a Continue, a card redrawn)
    FreshBankroll,
    KeepCost,
    Training,
};
constexpr int32_t LedgerKindCount = 12;

// A ticket line's place once it is settled without a race: cancelled, or refunded.
constexpr int32_t TicketCancelled = -1;
constexpr int32_t TicketRefunded = -2;

struct LedgerLine {
    LedgerKind kind;
    int32_t race;     // race number of the day
    int32_t horse;    // Ticket: runner number 1..10
    int32_t betType;  // Ticket: BetType
    int32_t stake;    // Ticket: what it cost
    int32_t returned; // Ticket: what it paid back, the stake included, once settled
    int32_t place;    // Ticket: where its horse finished, 0 while the race is to run, or
                      // TicketCancelled / TicketRefunded
    int32_t settled;  // Ticket: 1 once the race's results were left (or it was given back)
    int32_t amount;   // the other kinds: money in (+) or out (-)
};

constexpr int LedgerLinesKept = 100;
struct PlayerLedger {
    int32_t day, month, year; // the day it is the journal of
    int32_t dayStartMoney;
    int32_t count; // lines kept; a day of more keeps the first ones and the total
    LedgerLine lines[LedgerLinesKept];
    int64_t dayTotal; // every line's effect on the bankroll, kept or not
};

// Live for the whole run; each day's start (and a new game) starts them afresh. Saved in
// game.sav, so a Continue on the same day keeps the day's statement.
extern PlayerLedger ledgers[PLAYER_COUNT_MAX];

// Every player's day (the calendar's now) starts at their bankroll now, with no lines.
void startLedgerDay();

// A ticket bought for the race on the card, beside the player's others of that race. Called
// by the ticket's placement.
void noteTicketPlaced(int number, int32_t race, int32_t horse, int32_t type, int32_t stake);
// The player's open ticket `index` (0 the first placed, as in the player's tickets) given
// back, its stake `back` returned: the line stays, settled with `how` (TicketCancelled or
// TicketRefunded) in its place. Called as a ticket is cancelled or refunded.
void noteTicketGivenBack(int number, int index, int32_t back, int32_t how);
// Money that moved besides tickets: `amount` in (+) or out (-), as the bankroll moved.
void noteMoneyMove(int number, LedgerKind kind, int32_t amount);
// `amount` in (+) or out (-) of player `number`'s bankroll, held within the money range, and
// the move as it was made (perhaps less than asked at the range's ends) journalled. Returns the
// move made. Every bankroll move but a ticket's goes through it.
int64_t moveMoney(int number, LedgerKind kind, int64_t amount);
// A fresh bankroll of `amount`, taken as the day starts: a line of the statement, and the
// day's start, so it is no profit of the day.
void noteFreshBankroll(int number, int32_t amount);
// The player's first open ticket settled: what it was credited (the stake included) and its
// horse's place. Called by the race's credit (betting/payouts.h) once for each of the race's
// tickets, in the order they were placed, as the return reaches the bankroll.
void settleOpenTicket(int number, int32_t returned, int32_t place);
// True when the journals are of the calendar's day.
bool ledgersOfToday();
// The journal's lines sum to the bankroll's change since the day began, for every player.
bool ledgersBalance();

// What a line did to the bankroll: a ticket its return less its stake (only the stake while
// it is open), the others their amount.
int64_t lineEffect(const LedgerLine& line);
// The day's and the season's profit or loss of player `number`: the bankroll less its start
// of day, and less the mode's starting bankroll (each fresh one counted too).
int64_t dayProfit(int number);
int64_t seasonProfit(int number);

// Every ledger empty, for test fixtures.
void resetLedgers();
