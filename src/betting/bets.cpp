// SPDX-License-Identifier: GPL-3.0-or-later
// The tickets each player may hold on a race: the stake rules, placing and cancelling.
#include "betting/bets.h"

#include "betting/book_odds.h"
#include "data/day_ledger.h"
#include "data/money.h"
#include "data/odds_table.h"
#include "data/options_file.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/log.h"

#include <cctype>

// Turns a typed stake into a held ticket and gives the stake back on a cancel. placeBetFor checks
// the chosen type, reads the text with readStake and hands over to placeTicket, which makes its
// own checks before money moves. Placing and cancelling both go through ticketsOnCurrentRace, so a
// table left from another race counts as empty. Held tickets sit packed from index 0 in the order
// placed.
int32_t chosenHorse = 0;
int32_t pendingBetType[PLAYER_COUNT_MAX + 1] = {};

// Zero or fewer days counts as a stakes day; stakeLimitText must split on the same test so the
// refusal matches the limit.
int32_t stakeLimit(int32_t daysUntilStakes) {
    return daysUntilStakes > 0 ? OrdinaryDayStakeLimit : MoneyLimit;
}

const char* stakeLimitText(int32_t daysUntilStakes) {
    return daysUntilStakes > 0 ? MostOrdinaryDayText : MostStakesDayText;
}

StakeReading readStake(const std::string& text, int32_t daysUntilStakes) {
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
    // Blank text and a lone "-" both end here, before the digits are read.
    if (i == end) {
        return {0, WholeDollarsText};
    }
    int64_t value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return {0, WholeDollarsText};
        }
        // Past what a bankroll holds the digits only say "more than any limit".
        if (value <= MoneyLimit) {
            // The guard stops growth but not the loop, so a letter after a very long number is
            // still refused as not whole dollars. The value stays at or below 10 * MoneyLimit + 9,
            // which fits in 64 bits.
            value = value * 10 + (c - '0');
        }
    }
    if (negative || value < MinimumStake) {
        return {0, SmallestBetText};
    }
    if (value > stakeLimit(daysUntilStakes)) {
        return {0, stakeLimitText(daysUntilStakes)};
    }
    return {static_cast<int32_t>(value), nullptr};
}

RaceKey currentRace() {
    return {settings.raceNumber, settings.day, settings.month, settings.year};
}

int ticketsOnCurrentRace(const Player& p) {
    const RaceTickets& t = p.tickets;
    if (t.count <= 0 || !(t.race == currentRace())) {
        return 0;
    }
    // The cap keeps a count that is too large from indexing past the table.
    return t.count < TICKETS_PER_RACE ? t.count : TICKETS_PER_RACE;
}

bool isBetType(int32_t type) {
    return type == BET_WIN || type == BET_PLACE || type == BET_SHOW;
}

// The types are the negatives of the kinds, so BET_SHOW (-3) gives 3; anything else gives 0, which
// betTypeName uses as the index of its empty name.
int betKind(int32_t type) {
    return isBetType(type) ? -type : 0;
}

const char* betTypeName(int32_t type) {
    static constexpr const char* names[] = {"", "WIN", "PLACE", "SHOW"};
    return names[betKind(type)];
}

namespace {
// The odds a ticket of `kind` on `slot` is quoted now: the card's N - 1 in Classic mode, the
// book's price of that kind in Honest book mode.
OddsForm oddsNow(int slot, int kind) {
    if (honestBook()) {
        if (const Book* book = waitForBook()) {
            return bookOdds(*book, slot, kind);
        }
    }
    // Also reached in Honest book mode when no book comes back; `kind` plays no part here, so win,
    // place and show get the same figure.
    return {oddsToOne(slot), 1};
}

void logTicket(const char* what, const Player& p, const Ticket& t) {
    bugLogWritef("%s: %s $%i on #%i to %s", what, p.name, t.amount, t.horse, betTypeName(t.type));
}
} // namespace

const char* betRefusalText(BetOutcome outcome) {
    switch (outcome) {
    case BetOutcome::NoType:
        return "Choose Win, Place or Show.";
    case BetOutcome::NotEnoughMoney:
        return "You don't have that much money.";
    case BetOutcome::TicketLimit:
        return "You hold 12 tickets on this race, the most there may be.";
    case BetOutcome::NotOffered:
        return NotOfferedText;
    case BetOutcome::NoRunner:
        return "No horse runs in that saddle in this race.";
    case BetOutcome::Accepted:
    case BetOutcome::BadStake:
        break;
    }
    return nullptr;
}

BetOutcome placeTicket(int number, int horse, int32_t type, int32_t amount) {
    Player& p = player(number);
    if (!isBetType(type)) {
        return BetOutcome::NoType;
    }
    // The range test must come before runners[horse - 1] is read. Only the minimum stake is tested
    // here: the day's upper limit is applied by readStake.
    if (amount < MinimumStake || horse < 1 || horse > RUNNER_COUNT) {
        return BetOutcome::BadStake;
    }
    if (!runners[horse - 1].filled) {
        return BetOutcome::NoRunner;
    }
    if (!betOffered(horse - 1, type)) {
        return BetOutcome::NotOffered;
    }
    const int held = ticketsOnCurrentRace(p);
    if (held >= TICKETS_PER_RACE) {
        return BetOutcome::TicketLimit;
    }
    if (p.money < amount) {
        return BetOutcome::NotEnoughMoney;
    }
    addMoney(p.money, -static_cast<int64_t>(amount));
    const OddsForm odds = oddsNow(horse - 1, betKind(type));
    RaceTickets& t = p.tickets;
    // With nothing held on this race the table may still carry another race's tickets, so it is
    // wiped and stamped with the current race.
    if (held == 0) {
        t = RaceTickets{};
        t.race = currentRace();
    }
    // `held` is the next free index; the odds are copied in, so the ticket keeps the quote it was
    // taken at.
    t.tickets[held] = {horse, type, amount, odds.to, odds.against};
    t.count = held + 1;
    noteTicketPlaced(number, settings.raceNumber, horse, type, amount);
    logTicket("Bet", p, t.tickets[held]);
    return BetOutcome::Accepted;
}

// A missing type is reported before a bad stake. `refusal` may be null and is written only for a
// stake readStake refuses.
BetOutcome placeBetFor(int number, const std::string& typed, const char** refusal) {
    if (!isBetType(pendingBetType[number])) {
        return BetOutcome::NoType;
    }
    const StakeReading stake = readStake(typed, settings.daysUntilStakes);
    if (stake.refusal) {
        if (refusal) {
            *refusal = stake.refusal;
        }
        return BetOutcome::BadStake;
    }
    return placeTicket(number, chosenHorse, pendingBetType[number], stake.amount);
}

bool cancelTicket(int number, int index) {
    Player& p = player(number);
    const int held = ticketsOnCurrentRace(p);
    if (index < 0 || index >= held) {
        return false;
    }
    RaceTickets& t = p.tickets;
    // Copied because the shift below overwrites this entry, and the log still needs it.
    const Ticket gone = t.tickets[index];
    addMoney(p.money, gone.amount);
    // With 3 held and index 0, tickets 1 and 2 move to 0 and 1, entry 2 is cleared and the count
    // becomes 2.
    for (int i = index; i + 1 < held; ++i) {
        t.tickets[i] = t.tickets[i + 1];
    }
    t.tickets[held - 1] = Ticket{};
    t.count = held - 1;
    noteTicketCancelled(number, index);
    logTicket("Ticket cancelled", p, gone);
    return true;
}

std::string ticketOddsText(const Ticket& ticket) {
    char s[24];
    formCardText({ticket.oddsTo, ticket.oddsAgainst}, s, sizeof s);
    return s;
}

void resetBets() {
    chosenHorse = 0;
    for (int32_t& type : pendingBetType) {
        type = 0;
    }
}
