// SPDX-License-Identifier: GPL-3.0-or-later
// The race card: the ten pool horses drawn into the runner slots before each race, balanced on
// their records, or the current stakes race's field while a series runs.
#pragma once

#include "data/players.h"
#include "data/runners.h"

#include <cstdint>

constexpr int32_t BalanceToleranceStart = 7;

// How far a candidate's formScore may lie from the first runner's (strictly inside). Set to 7
// by the per-race reset; raised by one for every 11th horse the balanced draw reads.
extern int32_t balanceTolerance;
// Horses read by balanced draws since the last rise of the tolerance, 0..10. Carried across
// cards for the whole run.
extern int32_t cardReadCounter;
// 1 once the first horse of the card has been read; cleared by the per-race reset.
extern int32_t firstRunnerDrawn;
// Cards finished by buildRaceCard in this run, stable horses entered: what tells one card from
// the next (the book of a card is made once). Never reset.
extern uint32_t cardsDrawn;

// (wins + places + shows) / 3 in whole numbers: what balances cards and ranks the stakes.
inline int32_t formScore(const Runner& runner) {
    return (runner.wins + runner.places + runner.shows) / 3;
}

// The balanced draw's test of a candidate against the first runner.
inline bool withinBalance(int32_t firstScore, int32_t candidateScore, int32_t tolerance) {
    return firstScore - tolerance < candidateScore && candidateScore < firstScore + tolerance;
}

// Fills all ten slots and gives each its odds as it is filled (or takes the card drawn ahead
// for this race); starts a stakes series when its countdown has run out and, during a series,
// makes the race number follow the stakes race.
// Ends with cardRace equal to raceNumber. Every finished card holds ten different horses
// (fewer only when the pool has fewer than ten readable files). On an ordinary card of an owner
// game, owners' horses scheduled for the race then take slots from 10 down (enterStableHorses,
// data/stable_horse.h). Called by the betting screen
// whenever cardRace differs from raceNumber, after each settled race, and at the day roll-over.
void buildRaceCard();

// The next race's card, drawn one race ahead while the current card is drawn, so a daily
// double on the current race can be priced from the next card's book. Only a race on the same
// day has one: none after the day's last race or the last race of a stakes round. It becomes
// the current card when its race comes, its records read again from the horse files; a card
// drawn ahead for a race the calendar is not on is dropped and that race drawn afresh.
struct CardAhead {
    int32_t present;
    RaceKey race; // the race it is for (the stakes race during a series) and its date
    int32_t stakesRound;
    Runner runners[RUNNER_COUNT];
    float rating[RUNNER_COUNT];
    int32_t odds[RUNNER_COUNT];
    // Each player's stable horse on it: its runner number (0: none) and its name, by which it
    // is found again when the card comes (an entry is kept on the horse only for the race run).
    int32_t entry[PLAYER_COUNT_MAX];
    char entryName[PLAYER_COUNT_MAX][28];
};
extern CardAhead cardAhead;
// Draws cardAhead for the race after the current card's when it is run the same day, else
// leaves it empty; the current card stays on the runners as it was. Its owners' horses pay
// their entry fees now, as their card is drawn.
void drawCardAhead();
// True when the current card has a next race today and its card is drawn: a daily double may
// be placed on it.
bool dailyDoubleOnCard();
// The entry fees `card`'s owners paid given back, when a continued game drops the card: the
// race's fresh card takes them again as it enters the horses.
void refundFeesOfCardAhead(const CardAhead& card);

// A pool horse that ran earlier today sits out the day's later ordinary cards for as long as
// the rest of the pool can fill them; once every other number is on the card, unreadable or
// resting, the resting horses may be drawn again. Stakes cards keep their entries. The day's
// runners are kept in memory for the run (a continued game starts its day afresh).
//
// The card's runners are noted as having run on the current date. Called by the results
// screen as a race is settled, before the calendar moves on.
void noteTodaysRunners();
// True while pool horse `n` is to sit out the card being drawn. Asked of every candidate by
// the pool draw (and by any other way a card picks pool horses), once per candidate read.
bool sitsOutToday(int n);

// Draws the current race's card when the one on the runners belongs to another race. The one
// place a card is built from: the betting screen each frame, the day roll-over and the
// results' hand-over to the next race.
void ensureRaceCard();

// The card's share of the per-race reset: tolerance back to 7, no first runner yet.
void resetCardForNextRace();
// All of the above back to their start, the read counter and the day's runners included, for
// test fixtures.
void resetRaceCard();
