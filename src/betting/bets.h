// SPDX-License-Identifier: GPL-3.0-or-later
// The tickets each player may hold on a race: the stake rules, placing and cancelling a ticket,
// and which tickets stand on the current race.
#pragma once

#include "data/players.h"

#include <cstdint>
#include <string>

// Both live for the whole run and are never saved.
extern int32_t chosenHorse; // horse number 1..10 last clicked on the betting screen
// Per player [1..4]: BET_WIN, BET_PLACE or BET_SHOW as last chosen with the bet dialog's radio
// buttons, 0 until the player first chooses. Survives the dialog's closing and later races.
extern int32_t pendingBetType[PLAYER_COUNT_MAX + 1];

constexpr int32_t MinimumStake = 2;
constexpr int32_t OrdinaryDayStakeLimit = 1000;

// The refusals of a typed stake, the same in the bet dialog's message box and on the slip.
inline constexpr const char* SmallestBetText = "The smallest bet is $2.";
inline constexpr const char* WholeDollarsText = "Type the stake in whole dollars.";
inline constexpr const char* MostOrdinaryDayText = "The most is $1000 a ticket.";
// No bankroll holds more than this, so a stakes day has no other limit than the money.
inline constexpr const char* MostStakesDayText = "You don't have that much money.";

// The most one ticket (or one order of an exotic ticket) may stake: $1000 on an ordinary day,
// what a bankroll can hold on a stakes day (daysUntilStakes 0); and its refusal.
int32_t stakeLimit(int32_t daysUntilStakes);
const char* stakeLimitText(int32_t daysUntilStakes);

// A stake box read as a stake, by every box that takes one. Spaces around it are ignored;
// digits alone are a number of dollars; a number below $2 (a minus sign included) is refused
// with SmallestBetText, anything else (empty, a word, "12.50", "5 0") with WholeDollarsText,
// and a number above stakeLimit with stakeLimitText: a stake is never cut down in silence.
struct StakeReading {
    int32_t amount;      // the stake, when `refusal` is null
    const char* refusal; // why it is no stake, or null
};
StakeReading readStake(const std::string& text, int32_t daysUntilStakes);

// The race on the calendar now.
RaceKey currentRace();
// The player's tickets of the current race: how many (0 when those held belong to another
// race), and whether the given table stands on it.
int ticketsOnCurrentRace(const Player& p);

bool isBetType(int32_t type);
// 1 win, 2 place, 3 show: how many of the first places a ticket of `type` is paid for.
int betKind(int32_t type);
// "WIN", "PLACE", "SHOW" (the log, the bet panel), "" for no type.
const char* betTypeName(int32_t type);

enum class BetOutcome {
    Accepted,       // the stake has left the bankroll and the ticket is held
    NoType,         // no Win, Place or Show chosen yet: nothing moved
    BadStake,       // the typed stake is no stake (readStake): nothing moved
    NotEnoughMoney, // the stake is above the money: nothing moved
    TicketLimit,    // the player holds TICKETS_PER_RACE tickets on this race already
    NotOffered,     // a win bet on a runner the book does not offer to win (betOffered):
                    // nothing moved
    NoRunner,       // no horse runs in that saddle (a card a damaged save left short):
                    // nothing moved
};

// The message a refusal shows, as the bet dialog and an online host word it; nullptr for
// Accepted, and for BadStake, whose words are readStake's.
const char* betRefusalText(BetOutcome outcome);

// Player `number` (1..4) takes a ticket of `type` on `horse` for `amount` (a stake readStake
// gave), at the odds quoted now: the stake leaves the bankroll and the ticket joins the
// player's table for the current race. Logged ("Bet: Ann $100 on #4 to WIN").
BetOutcome placeTicket(int number, int horse, int32_t type, int32_t amount);
// The bet dialog's "Place Bet": a ticket on chosenHorse of the player's pendingBetType for the
// typed amount. `refusal` is set to the message of a BadStake.
BetOutcome placeBetFor(int number, const std::string& typed, const char** refusal = nullptr);

// Player `number` gives back ticket `index` (0-based) of the current race: its stake returns to
// the bankroll and the later tickets move up. False when there is no such ticket. Called by the
// betting screen, which is shown only before the gate opens.
bool cancelTicket(int number, int index);

// The ticket's odds when taken, as the card writes them ("5 - 1").
std::string ticketOddsText(const Ticket& ticket);

// No horse chosen and no type chosen by anyone, for test fixtures.
void resetBets();
