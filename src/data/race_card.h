// The race card: the ten pool horses drawn into the runner slots before each race, balanced on
// their records, or the current stakes race's field while a series runs.
#pragma once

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

// Fills all ten slots and gives each its odds as it is filled; starts a stakes series when its
// countdown has run out and, during a series, makes the race number follow the stakes race.
// Ends with cardRace equal to raceNumber. Every finished card holds ten different horses
// (fewer only when the pool has fewer than ten readable files). On an ordinary card of an owner
// game, owners' horses scheduled for the race then take slots from 10 down (enterStableHorses,
// data/stable_horse.h). Called by the betting screen
// whenever cardRace differs from raceNumber, after each settled race, and at the day roll-over.
void buildRaceCard();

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
