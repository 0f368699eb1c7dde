// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic tickets: what the bet slip quotes and places, cancelling one before the gate, what a
// finish pays each ticket, and the short texts the card, the bet panel and the results show.
#pragma once

#include "betting/exotics.h"
#include "data/players.h"

#include <cstdint>
#include <string>

// A bet as the slip holds it before it is placed.
struct ExoticSlip {
    ExoticType type;
    int32_t picks[4]; // runner numbers 1..10 in the order clicked, 0 where none yet
    int32_t picked;   // how many of picks are in use
    bool box;
    // A key: picks[0] alone in place keyPlace (1..the type's places), every other place taken
    // by any of keyWith's horses (bit n - 1: runner n); 0: not a key. A wheel is a key with
    // every other runner.
    int32_t keyPlace = 0;
    int32_t keyWith = 0;
};

// What a slip would be: the orders it covers with their prices, its total and its best return.
struct ExoticQuote {
    int32_t orders; // 0 while the slip has too few picks
    ExoticOrder order[EXOTIC_ORDERS_MAX];
    ExoticPrice price[EXOTIC_ORDERS_MAX];
    bool allOffered;    // every order has a price
    int64_t total;      // stake x orders
    int32_t bestReturn; // what the best-paying order returns, stake included
};

// A box, a key and a wheel are only for the exacta, trifecta and superfecta.
bool exoticBoxes(ExoticType type);
// The orders a key covers: runner `key` (1..10) in place `keyPlace`, each other place any of
// `with`'s runners (the key itself left out), no horse twice, in order of the other places'
// runner numbers. 0 when the key or its place is out of range or `with` is too few.
int32_t keyOrders(ExoticType type, int32_t key, int32_t keyPlace, int32_t with,
                  ExoticOrder out[EXOTIC_ORDERS_MAX]);
// `with` without the key and the runners outside 1..10, the horses a key stands with.
int32_t keyPartners(int32_t key, int32_t with);
// A daily double is quoted from this card's book and `next`, the book of the card drawn ahead
// (nullptr: no quote).
ExoticQuote quoteExotic(const ExoticBook& book, const ExoticSlip& slip, int32_t stake,
                        const ExoticBook* next = nullptr);

enum class ExoticOutcome {
    Accepted,       // the total has left the bankroll and the ticket is held
    NoBook,         // the card's book is not made yet
    TooFewPicks,    // the slip picks fewer horses than its type needs
    NotOffered,     // an order of it has no price
    StakeTooSmall,  // under $2 an order
    StakeTooLarge,  // over stakeLimit an order
    NotEnoughMoney, // the total is above the bankroll
    TicketsFull,    // EXOTIC_TICKETS_PER_RACE held already
    NotOnThisCard,  // a daily double: not offered from this card
};
// The message a refusal shows, one line; nullptr for Accepted.
const char* exoticRefusalText(ExoticOutcome outcome);

// Player `number` (1..4) places the slip at `stake` an order on the current race. Nothing
// changes unless it is Accepted; an accepted ticket is logged with its prices ("Exotic: Ann EX box
// 3-5 $4 (2 x $2 at 1240 3450)").
// A daily double needs a next race today with its card drawn (data/race_card.h's
// dailyDoubleOnCard) and that card's book in `next`; it is held with the race's other exotic
// tickets, its picks this race's horse and then the next race's.
ExoticOutcome placeExoticFor(int number, const ExoticBook& book, const ExoticSlip& slip,
                             int64_t stake, const ExoticBook* next = nullptr);
// A block of tickets stands on the current race; player `number`'s tickets do; their carried
// daily doubles have their second leg on it; either.
bool standsOnCurrentRace(const ExoticTickets& tickets);
bool exoticsOnCurrentRace(const Player& p);
bool doublesOnCurrentRace(const Player& p);
bool exoticsSettleOnCurrentRace(const Player& p);
// Cancels ticket `index` of player `number`, its total back in the bankroll; false when there
// is no such ticket on the current race.
bool cancelExoticFor(int number, int index);

// The orders a ticket covers, in the order its prices were taken.
int32_t ticketOrders(const ExoticTicket& ticket, ExoticOrder out[EXOTIC_ORDERS_MAX]);
// A daily double's first leg on `finish`: how many shared its horse's win, 0 when beaten. Its
// second leg's return, stake included, once the first has won (firstLegLevel set): the price
// it was taken at by the share of both wins.
int32_t dailyDoubleFirstLeg(const ExoticTicket& ticket, const FinishingOrder& finish);
int32_t dailyDoubleReturn(const ExoticTicket& ticket, const FinishingOrder& finish);
// What a ticket returns on `finish`, stakes included: each winning order's exoticReturn at the
// price it was taken at and its share of a dead heat; 0 when beaten. A daily double returns 0
// on its first leg's race: it is carried (carryDailyDoubles) and pays on the next.
int32_t exoticTicketReturn(const ExoticTicket& ticket, const FinishingOrder& finish);

// "EX 5-3 $10", "TRI box 2-5-7 $36", "QU 1-4 $2", "SUP 1-2-3-4 $2".
void exoticTicketText(const ExoticTicket& ticket, char* out, int size);
// "Exacta", "Quinella", ...
const char* exoticTypeName(ExoticType type);

// ---- The race just run ----

// The finish as the race left it, dead heats and all, kept once the results open (before the
// results screen's lots put level runners in an order) and each player's exotic returns
// worked out from it into their Settlement. Cheap after the first call of a race.
void keepExoticFinish();
// The finish kept, or nullptr before the results.
const FinishingOrder* exoticFinish();
// The kept finish forgotten: part of the per-race reset (resetSettlements).
void resetExoticFinish();
// As the results are left: each player's daily doubles whose first leg won this race go on to
// the next race (Player::doubles), replacing the ones settled now; the finish is kept as the
// first leg for the next results' "$2 Daily double" line.
void carryDailyDoubles();
// The first leg's finish forgotten, for a new game and test fixtures.
void resetDailyDoubleLegs();

// Player `number`'s exotic tickets on the current race in one line, "EX 5-3 $10, TRI box
// 2-5-7 $36", cut to fit `size`; empty when none.
std::string exoticTicketsLine(const Player& p);
// What $2 paid on each winning order of `type` on the kept finish and the card's book, as the
// track shows it ("$2 Exacta 5-3 paid $43.60", a dead heat's orders each with their share;
// "$2 Exacta 5-3 not offered"): at most `capacity` lines, how many were written.
// A daily double's lines need the book of the race before (`firstLeg`, race/book.h's
// previousExoticBook) and that race's finish, kept by carryDailyDoubles.
int32_t exoticPaidLines(const ExoticBook& book, ExoticType type, std::string* out, int32_t capacity,
                        const ExoticBook* firstLeg = nullptr);

// The daily double's will-pays on this card once its first leg, the race before today, has
// been run: the first leg's winner (the lowest saddle number of a dead heat, whose share the
// figures carry) and, for each runner of this card, what $2 on the two returns in cents, stake
// included, as the results will show it; 0 where the pair is not offered. `firstLeg` is the
// race before's book (race/book.h's previousExoticBook), `book` this card's.
struct WillPays {
    int32_t firstLegWinner; // saddle number 1..10
    int32_t cents[RUNNER_COUNT];
};
// False (nothing to show) when the race before was not today's race before this one, or its
// finish was not kept by carryDailyDoubles.
bool dailyDoubleWillPays(const ExoticBook& firstLeg, const ExoticBook& book, WillPays& out);
// What player `p`'s daily doubles standing on this race return, stakes included, if runner
// `slot` wins it alone.
int32_t doublesReturnIfWins(const Player& p, int slot);
