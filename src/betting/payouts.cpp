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
int32_t share(int64_t amount, double factor) {
    return clampMoney(static_cast<int64_t>(static_cast<double>(amount) * factor));
}
} // namespace

std::optional<int32_t> betWinnings(int32_t type, int32_t oddsN, int32_t amount, int32_t place) {
    if (!isBetType(type) || place < 1 || place > 3) {
        return std::nullopt;
    }
    // In 64 bits: with the unlimited stakes of a stakes day, N x a + a passes 32 bits.
    const int64_t r = static_cast<int64_t>(oddsN) * amount + amount;
    switch (type) {
    case BET_WIN:
        return place == 1 ? clampMoney(r) : 0;
    case BET_PLACE:
        return place <= 2 ? share(r, 0.75) : 0;
    default:
        return share(r, 0.66);
    }
}

void settleBet(int number) {
    const Player& p = player(number);
    if (p.betHorse < 1 || p.betHorse > RUNNER_COUNT) {
        return;
    }
    const int slot = p.betHorse - 1;
    // In Honest book mode each type pays at its own odds from the book, and the winnings are
    // the gain alone: the credit's stake back makes the return, with no stake on top.
    const Book* book = honestBook() ? waitForBook() : nullptr;
    const auto won =
        book ? bookWinnings(*book, slot, p.betType, p.betAmount, runners[slot].place)
             : betWinnings(p.betType, oddsToOne(slot), p.betAmount, runners[slot].place);
    if (won) {
        settlement(number).winnings = *won;
    }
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
        Player& p = player(n);
        int64_t credit = s.winnings;
        if (s.winnings != 0) {
            credit += p.betAmount;
        }
        credit += s.purseShare;
        credit += s.exotics;
        s.credited = clampMoney(credit);
        addMoney(p.money, s.credited);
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
