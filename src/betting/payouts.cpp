// SPDX-License-Identifier: GPL-3.0-or-later
// What the race pays each player: winnings, purse shares and the credit.
#include "betting/payouts.h"

#include "betting/bets.h"
#include "betting/book_odds.h"
#include "betting/exotic_tickets.h"
#include "data/money.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"
#include "data/stakes_field.h"
#include "platform/log.h"

#include <cstring>
#include <string>

Settlement settlements[PLAYER_COUNT_MAX];

namespace {
// Cut toward zero after a double product, as every payout of the game is.
int32_t cut(double amount) {
    return amount >= static_cast<double>(MoneyLimit) ? MoneyLimit
                                                     : clampMoney(static_cast<int64_t>(amount));
}
int32_t share(int64_t amount, double factor) {
    return cut(static_cast<double>(amount) * factor);
}
} // namespace

std::optional<int32_t> betWinnings(int32_t type, int32_t oddsN, int32_t amount, int32_t place) {
    if (!isBetType(type) || place < 1 || place > 3) {
        return std::nullopt;
    }
    const int kind = betKind(type);
    return place <= kind ? cut(classicReturn(oddsN, kind, amount)) : 0;
}

std::optional<int32_t> ticketWinnings(const Ticket& t, int32_t place) {
    if (!isBetType(t.type) || t.horse < 1 || t.horse > RUNNER_COUNT || place < 1 ||
        place > betKind(t.type)) {
        return std::nullopt;
    }
    // An Honest book ticket pays the price it was taken at, which the book fixed when the card
    // was drawn; a Classic ticket pays at the odds at the off.
    if (honestBook()) {
        return bookGain({t.oddsTo, t.oddsAgainst}, t.amount);
    }
    return betWinnings(t.type, oddsToOne(t.horse - 1), t.amount, place);
}

void settleBet(int number) {
    const Player& p = player(number);
    Settlement& s = settlement(number);
    int64_t won = 0;
    int64_t back = 0;
    const int held = ticketsOnCurrentRace(p);
    for (int i = 0; i < held; ++i) {
        const Ticket& t = p.tickets.tickets[i];
        const int32_t place =
            t.horse >= 1 && t.horse <= RUNNER_COUNT ? runners[t.horse - 1].place : 0;
        if (const auto gain = ticketWinnings(t, place)) {
            won += *gain;
            back += t.amount;
        }
    }
    s.winnings = clampMoney(won);
    s.stakesBack = clampMoney(back);
}

int32_t purseShareOfPlace(int32_t place) {
    static constexpr double factors[] = {0.0, 0.6, 0.3, 0.1};
    return place >= 1 && place <= 3 ? share(racePurse(), factors[place]) : 0;
}

bool settlePurseShare(int number, int slot) {
    const int32_t place = runners[slot].place;
    if (place < 1 || place > 3) {
        return false;
    }
    const Player& p = player(number);
    bool owns = false;
    for (int h = 0; h < p.stableCount && h < STABLE_SIZE; ++h) {
        const StableHorse& horse = p.stable[h];
        owns = owns || (scheduledForCurrentRace(horse) && horse.entry == slot + 1);
    }
    if (owns) {
        settlement(number).purseShare = purseShareOfPlace(place);
    }
    return owns;
}

void creditSettlements() {
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        Settlement& s = settlement(n);
        const int64_t credit =
            static_cast<int64_t>(s.winnings) + s.stakesBack + s.purseShare + s.exotics;
        s.credited = clampMoney(credit);
        addMoney(player(n).money, s.credited);
    }
}

void logSettledRace() {
    std::string line = "Race " + std::to_string(settings.raceNumber) + " of " +
                       std::to_string(settings.month) + "/" + std::to_string(settings.day) + "/" +
                       std::to_string(settings.year) + " settled: places";
    for (const Runner& r : runners) {
        line += " " + std::to_string(r.place);
    }
    // The odds the players saw and were paid at: in Honest book mode the book's, one form
    // for each bet type, not the design's odds codes the book stands in for.
    if (const Book* book = honestBook() ? waitForBook() : nullptr) {
        line += "; book odds win/place/show";
        for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
            line += ' ';
            for (int kind = 1; kind <= 3; ++kind) {
                const OddsForm form = bookOdds(*book, slot, kind);
                line += (kind > 1 ? "/" : "") + std::to_string(form.to) + "-" +
                        std::to_string(form.against);
            }
        }
    } else {
        line += "; odds";
        for (int slot = 0; slot < RUNNER_COUNT; ++slot) {
            line += " " + std::to_string(oddsToOne(slot));
        }
    }
    for (int n = 1; n <= settings.playerCount && n <= PLAYER_COUNT_MAX; ++n) {
        line += "; " + std::string(player(n).name) + " $" + std::to_string(player(n).money) +
                " credited $" + std::to_string(settlement(n).credited);
    }
    bugLogWrite(line.c_str());
}

void resetSettlements() {
    std::memset(settlements, 0, sizeof settlements);
    resetExoticFinish();
}
