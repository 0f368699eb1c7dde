// SPDX-License-Identifier: GPL-3.0-or-later
// What the results add to the day's ledger and the hall of fame.
#include "betting/day_records.h"

#include "betting/bets.h"
#include "betting/book_odds.h"
#include "betting/exotic_tickets.h"
#include "betting/payouts.h"
#include "betting/race_settlement.h"
#include "data/hall_of_fame.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_history.h"
#include "data/runners.h"
#include "data/settings_block.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Returns nothing when the question does not apply: a line that is no ticket or already settled, a
// player number out of range, a race not settled, or no matching ticket. A beaten ticket is
// different and returns 0. The range test has to come before player(number) is called.
std::optional<int32_t> ticketDue(int number, const LedgerLine& line) {
    if (line.kind != LedgerKind::Ticket || line.settled || number < 1 ||
        number > PLAYER_COUNT_MAX || !raceSettlement.settled) {
        return std::nullopt;
    }
    // The player's ticket the line stands for: the same horse, type and stake.
    const Player& p = player(number);
    for (int i = 0; i < ticketsOnCurrentRace(p); ++i) {
        const Ticket& t = p.tickets.tickets[i];
        if (t.horse == line.horse && t.type == line.betType && t.amount == line.stake) {
            const auto gain = ticketWinnings(t, raceSettlement.place[t.horse - 1]);
            // Winnings exclude the stake, so it is added back: $30 won on a $10 ticket returns 40.
            return gain ? *gain + t.amount : 0;
        }
    }
    return std::nullopt;
}

// Takes the first filled slot placed first and returns, so a dead heat records the lowest slot
// alone. With no winner nothing is written.
void recordStakesChampion() {
    for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
        const Runner& r = runners[slot];
        if (!r.filled || r.place != 1) {
            continue;
        }
        HallChampion c{};
        c.year = settings.year;
        c.month = settings.month;
        c.day = settings.day;
        std::snprintf(c.horse, sizeof c.horse, "%.27s", r.name);
        // Odds text already noted for the race is preferred to working it out again; a dash stands
        // in when both are empty.
        if (raceNotes.odds[slot][0]) {
            std::snprintf(c.odds, sizeof c.odds, "%.11s", raceNotes.odds[slot]);
        } else {
            winOddsText(slot, OddsStyle::List, c.odds, sizeof c.odds);
        }
        if (!c.odds[0]) {
            std::strcpy(c.odds, "-");
        }
        // Rounded to the nearest cent, since a price such as 7.40 times 100 may fall just short of
        // 740.
        c.winPriceCents = static_cast<int32_t>(std::lround(tableReturn(slot, 1) * 100.0));
        if (r.fileNumber == 0) {
            for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
                const Player& p = player(n);
                for (int h = 0; h < p.stableCount && h < STABLE_SIZE; ++h) {
                    // Stable entries count from 1 and slots from 0. The owner stays empty when no
                    // stable holds this slot.
                    if (p.stable[h].entry == slot + 1) {
                        std::snprintf(c.owner, sizeof c.owner, "%.27s", p.name);
                    }
                }
            }
        }
        addChampion(hallOfFame, c);
        saveHallFile();
        return;
    }
}

void recordBestDays(const int32_t date[3]) {
    bool changed = false;
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        const int64_t profit = dayProfit(n);
        // Days without a gain are no record, and a profit beyond 32 bits is skipped because it
        // would not survive the cast below.
        if (profit <= 0 || profit > 2147483647) {
            continue;
        }
        HallDay d{};
        d.day = date[0];
        d.month = date[1];
        d.year = date[2];
        std::snprintf(d.player, sizeof d.player, "%.27s",
                      recordName(recordName(player(n)).c_str(), oddsMode).c_str());
        d.profit = static_cast<int32_t>(profit);
        // The non-short-circuit form matters: addBestDay must still run for later players after
        // one has changed the table.
        changed |= addBestDay(hallOfFame, d);
    }
    if (changed) {
        saveHallFile();
    }
}

// Adds the positive purse shares from the settlement, then saves once for the whole race, and not
// at all when nobody won a purse.
void recordPurses() {
    bool changed = false;
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        const int32_t purse = settlement(n).purseShare;
        if (purse > 0) {
            addOwnerPurse(hallOfFame, player(n).name, purse);
            changed = true;
        }
    }
    if (changed) {
        saveHallFile();
    }
}
