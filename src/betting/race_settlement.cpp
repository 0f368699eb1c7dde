// SPDX-License-Identifier: GPL-3.0-or-later
// One race's settlement and its close: the record the results screen draws and leaving it
// credits, with no display.
#include "betting/race_settlement.h"

#include "betting/bets.h"
#include "betting/book_odds.h"
#include "betting/day_records.h"
#include "betting/exotic_tickets.h"
#include "betting/high_scores.h"
#include "betting/odds_refresh.h"
#include "betting/results.h"
#include "book/book.h"
#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/race_card.h"
#include "data/race_history.h"
#include "data/saved_game.h"
#include "data/settings_block.h"
#include "data/settings_file.h"
#include "owner/scheduling.h"
#include "owner/stakes.h"

RaceSettlement raceSettlement;

Settlement& settlement(int number) {
    return raceSettlement.players[number - 1];
}

namespace {
bool anyRunnersLevel() {
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        const int32_t place = runners[i].place;
        for (int j = i + 1; place >= 1 && place <= RUNNER_COUNT && j < RUNNER_COUNT; ++j) {
            if (runners[j].place == place) {
                return true;
            }
        }
    }
    return false;
}

void drawLots() {
    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        resolveTiesOf(slot);
    }
}

void keepExoticPaidLines(RaceSettlement& record) {
    const ExoticBook* book = readyExoticBook();
    if (!book) {
        book = waitForExoticBook();
    }
    record.exoticLineCount = 0;
    if (!book) {
        return;
    }
    for (ExoticType type : {ExoticType::Exacta, ExoticType::Quinella, ExoticType::Trifecta,
                            ExoticType::Superfecta, ExoticType::DailyDouble}) {
        const int32_t room = SettledExoticLinesMax - record.exoticLineCount;
        record.exoticLineCount +=
            exoticPaidLines(*book, type, record.exoticLines + record.exoticLineCount,
                            room < 2 ? room : 2, previousExoticBook());
    }
}
} // namespace

const RaceSettlement& settleRace() {
    RaceSettlement& record = raceSettlement;
    if (record.settled) {
        return record;
    }
    // Exotic pools share a dead heat: their finish is kept before any lot is drawn.
    keepExoticFinish();
    drawLots();
    ownerRaceUpdate();
    // A tie of three or more needs more than one pass; each lot moves a runner, so this ends.
    for (int pass = 0; pass < 1000 && anyRunnersLevel(); ++pass) {
        drawLots();
    }
    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        record.place[slot] = runners[slot].filled ? runners[slot].place : 0;
        for (int kind = 1; kind <= 3; ++kind) {
            record.twoDollars[slot][kind] = tableReturn(slot, kind);
        }
    }
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        const Player& p = player(n);
        record.bets[n - 1] = ticketsOnCurrentRace(p);
        if (record.bets[n - 1] > 0) {
            settleBet(n);
        }
        record.exotics[n - 1] = exoticsSettleOnCurrentRace(p) ? 1 : 0;
        for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
            if (settlePurseShare(n, slot)) {
                record.purseWon[n - 1] = 1;
            }
        }
    }
    keepExoticPaidLines(record);
    record.settled = 1;
    return record;
}

void closeRace() {
    settleRace();
    if (settings.stakesRound >= 1 && settings.stakesRound <= 3) {
        eliminateStakesLosers();
    }
    creditSettlements();
    logSettledRace();
    recordRaceHistories(); // the places as settled, dated by the race just run
    recordPurses();
    if (settings.stakesRound == 4) {
        recordStakesChampion();
    }
    endSchedulesOfCurrentRace();
    noteTodaysRunners();
    carryDailyDoubles(); // before the per-race reset clears this race's tickets
}

void startNextRace(bool drawCard) {
    const int32_t raceDay[3] = {settings.day, settings.month, settings.year};
    advanceRace();
    saveRunners();
    resetRaceRecords();
    if (raceDay[0] != settings.day || raceDay[1] != settings.month || raceDay[2] != settings.year) {
        // The day of the race just credited is over (an ordinary day or a stakes round): its
        // best days, and the next day's statement from here, so the fees of its first card are
        // its own.
        recordBestDays(raceDay);
        startLedgerDay();
    }
    if (drawCard) {
        ensureRaceCard();
        // The race settled, the players as the next race finds them; then the calendar, which
        // settings.stn holds (the race the game is on, its date, the days to the stakes, the
        // series' round), so a Continue after any stop resumes at the race they were on. When
        // game.sav cannot be written the calendar stays with the players it last saved.
        if (saveGame()) {
            saveSettings();
        }
    }
}

void resetRaceRecords() {
    cardGate = {};
    postStartDelay = 100;
    resetOddsTimer();
    resetSettlements();
    endOfDayDelay = 0;
    clearBetsForNextRace();
    resetCardForNextRace();
    armOwnerRaceUpdate();
    advanceStakes();
}
