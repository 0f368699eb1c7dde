// SPDX-License-Identifier: GPL-3.0-or-later
// One race's settlement, worked out once when its results open (the lots for level runners,
// every ticket's, exotic's and purse's due, the $2 table), and the close of the race when its
// results are left (credits, the day's ledger, histories, carried doubles, the per-race reset).
#pragma once

#include "betting/payouts.h"
#include "data/players.h"
#include "data/runners.h"

#include <cstdint>
#include <string>

// Lines of the exotic pools' $2 returns: two a pool at most.
constexpr int SettledExoticLinesMax = 10;

// What the results screen shows and leaving it credits. Lives for the whole run; zeroed by
// every per-race reset (resetSettlements), written only by settleRace.
struct RaceSettlement {
    int32_t settled;                    // 1 once settleRace has run for the race just finished
    int32_t place[RUNNER_COUNT];        // each runner's place after the lots, 0 when it did not run
    double twoDollars[RUNNER_COUNT][4]; // what a $2 ticket of kind 1..3 returns on the runner
    int32_t bets[PLAYER_COUNT_MAX];     // the player's tickets standing on the race
    int32_t exotics[PLAYER_COUNT_MAX];  // 1 when exotic tickets or doubles settle on the race
    int32_t purseWon[PLAYER_COUNT_MAX]; // 1 when a stable horse of the player was in the money
    Settlement players[PLAYER_COUNT_MAX];
    int32_t exoticLineCount;
    std::string exoticLines[SettledExoticLinesMax]; // "$2 Exacta 5-3 paid $41.20", pool by pool
};
extern RaceSettlement raceSettlement;

// Settles the race just run from the runners' places and the players' tickets, once: later
// calls return the same record. Level runners draw the designed lots; the owners' horses of
// the race get their race and training between the first pass of lots and the rest, where the
// results' first frame has always given them. Called when the results open, and by closeRace
// for a race whose results were never drawn.
const RaceSettlement& settleRace();

// The settled race closed: stakes losers out, the credits, the log line, histories, the
// ledger, purses, the final's champion, the schedules of the race ended, today's runners and
// the daily doubles carried to the next race. Called by leaving the results, before the game
// state turns to the betting.
void closeRace();

// The calendar on to the next race, the ten horse files written, every per-race value reset
// and, on a new day, the day's best days and a new ledger day. Then, when `drawCard`, the next
// card is drawn and game.sav and settings.stn saved in that order. Called after closeRace.
void startNextRace(bool drawCard);

// Everything that belongs to one race back to its start but its pictures (the post-time
// delay, the odds timer, the settlement, the bets, the card's draw, the owners' and the stakes'
// steps). Called by startNextRace; the race screen's pictures are put back by
// resetRaceForNextRace (race/race.h), called before it.
void resetRaceRecords();
