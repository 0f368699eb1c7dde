// The one bet each player may hold: the stake rules, replacing and refusing a bet, and which
// bets stand on the current race.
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

// The amount box read as a whole number of dollars: spaces around it are ignored, a minus sign
// may lead; anything else (a word, "5 0", "12.50", an empty box) is no number and reads 0. A
// number longer than a bankroll can hold reads as the most money there is, never wrapped.
int64_t stakeTyped(const std::string& text);

// The stake a typed amount becomes: at least $2, and at most $1000 unless it is a stakes day
// (daysUntilStakes 0), where only the player's money limits it.
int32_t stakeFor(int64_t typed, int32_t daysUntilStakes);

// The player's bet stands on the current race: its race, day and year are today's (the bets
// column and the results).
bool betOnCurrentRace(const Player& p);
// The same with the month too (the bet panel).
bool betOnCurrentRaceThisMonth(const Player& p);

bool isBetType(int32_t type);

enum class BetOutcome {
    Accepted,       // the stake has left the bankroll and the bet is held
    NoType,         // no Win, Place or Show chosen yet: nothing moved, a held bet stays
    NotEnoughMoney, // the stake is above the money: a bet being replaced is cancelled, its
                    // stake back in the bankroll
    NotOffered,     // a win bet on a runner the book does not offer to win (betOffered):
                    // nothing moved, a held bet stays
};

// Player `number` (1..4) bets on chosenHorse with their pendingBetType and the typed amount.
// A bet the player already holds on this race is replaced: its stake is given back first.
// An accepted bet is logged ("Bet: Ann $100 on #4 to WIN"). Called by the bet dialog's
// "Place Bet".
BetOutcome placeBetFor(int number, int64_t typed);

// No horse chosen and no type chosen by anyone, for test fixtures.
void resetBets();
