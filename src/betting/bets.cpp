// The one bet each player may hold: the stake rules, replacing and refusing a bet.
#include "betting/bets.h"

#include "betting/book_odds.h"
#include "data/day_ledger.h"
#include "data/money.h"
#include "data/settings_block.h"
#include "platform/log.h"

#include <cctype>

int32_t chosenHorse = 0;
int32_t pendingBetType[PLAYER_COUNT_MAX + 1] = {};

int64_t stakeTyped(const std::string& text) {
    size_t i = 0;
    size_t end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    const bool negative = i < end && text[i] == '-';
    if (negative) {
        ++i;
    }
    if (i == end) {
        return 0;
    }
    int64_t value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return 0;
        }
        // Past what a bankroll holds the digits only say "more than anyone has".
        if (value <= MoneyLimit) {
            value = value * 10 + (c - '0');
        }
    }
    if (value > MoneyLimit) {
        value = MoneyLimit;
    }
    return negative ? -value : value;
}

int32_t stakeFor(int64_t typed, int32_t daysUntilStakes) {
    if (typed < MinimumStake) {
        return MinimumStake;
    }
    if (daysUntilStakes > 0 && typed > OrdinaryDayStakeLimit) {
        return OrdinaryDayStakeLimit;
    }
    return clampMoney(typed);
}

bool betOnCurrentRace(const Player& p) {
    return p.betRace == settings.raceNumber && p.betDay == settings.day &&
           p.betYear == settings.year;
}

bool betOnCurrentRaceThisMonth(const Player& p) {
    return betOnCurrentRace(p) && p.betMonth == settings.month;
}

bool isBetType(int32_t type) {
    return type == BET_WIN || type == BET_PLACE || type == BET_SHOW;
}

BetOutcome placeBetFor(int number, int64_t typed) {
    Player& p = player(number);
    const int32_t type = pendingBetType[number];
    if (!isBetType(type)) {
        return BetOutcome::NoType;
    }
    if (chosenHorse >= 1 && chosenHorse <= RUNNER_COUNT && !betOffered(chosenHorse - 1, type)) {
        return BetOutcome::NotOffered;
    }
    const int32_t amount = stakeFor(typed, settings.daysUntilStakes);
    const bool replacing = betOnCurrentRace(p);
    if (replacing) {
        addMoney(p.money, p.betAmount);
    }
    if (static_cast<int64_t>(p.money) - amount < 0) {
        if (replacing) {
            p.betAmount = 0;
            p.betYear = CANCELLED_BET_YEAR;
            noteTicketCancelled(number);
        }
        return BetOutcome::NotEnoughMoney;
    }
    addMoney(p.money, -static_cast<int64_t>(amount));
    p.betHorse = chosenHorse;
    p.betType = type;
    p.betDay = settings.day;
    p.betMonth = settings.month;
    p.betRace = settings.raceNumber;
    p.betYear = settings.year;
    p.betAmount = amount;
    noteTicketPlaced(number, settings.raceNumber, chosenHorse, type, amount);
    static constexpr const char* typeNames[] = {"", "WIN", "PLACE", "SHOW"};
    bugLogWritef("Bet: %s $%i on #%i to %s", p.name, amount, p.betHorse, typeNames[-type]);
    return BetOutcome::Accepted;
}

void resetBets() {
    chosenHorse = 0;
    for (int32_t& type : pendingBetType) {
        type = 0;
    }
}
