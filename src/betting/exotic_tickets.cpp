// Exotic tickets: quoting, placing, cancelling, settling and their short texts.
#include "betting/exotic_tickets.h"

#include "betting/bets.h"
#include "betting/payouts.h"
#include "data/money.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
FinishingOrder keptFinish{};
bool finishKept = false;

const char* shortName(ExoticType type) {
    switch (type) {
    case ExoticType::Exacta:
        return "EX";
    case ExoticType::Quinella:
        return "QU";
    case ExoticType::Trifecta:
        return "TRI";
    case ExoticType::Superfecta:
        return "SUP";
    case ExoticType::DailyDouble:
        return "DD";
    }
    return "?";
}

ExoticOrder slotsOf(const int32_t picks[4], int32_t n) {
    ExoticOrder order = exoticOrder(-1);
    for (int i = 0; i < n; ++i) {
        order.slot[i] = static_cast<int8_t>(picks[i] - 1);
    }
    return order;
}

int32_t ordersOf(ExoticType type, const int32_t picks[4], bool box,
                 ExoticOrder out[EXOTIC_ORDERS_MAX]) {
    const int32_t n = exoticPicks(type);
    const ExoticOrder order = slotsOf(picks, n);
    if (box && exoticBoxes(type)) {
        return boxOrders(type, order, out);
    }
    // One order as picked: boxOrders checks the picks (on the card, no horse twice) and a
    // quinella's one order is its pair either way.
    ExoticOrder checked[EXOTIC_ORDERS_MAX];
    if (boxOrders(type, order, checked) == 0) {
        return 0;
    }
    out[0] = type == ExoticType::Quinella ? checked[0] : order;
    return 1;
}
} // namespace

bool exoticBoxes(ExoticType type) {
    return type == ExoticType::Exacta || type == ExoticType::Trifecta ||
           type == ExoticType::Superfecta;
}

const char* exoticTypeName(ExoticType type) {
    switch (type) {
    case ExoticType::Exacta:
        return "Exacta";
    case ExoticType::Quinella:
        return "Quinella";
    case ExoticType::Trifecta:
        return "Trifecta";
    case ExoticType::Superfecta:
        return "Superfecta";
    case ExoticType::DailyDouble:
        return "Daily double";
    }
    return "";
}

ExoticQuote quoteExotic(const ExoticBook& book, const ExoticSlip& slip, int32_t stake) {
    ExoticQuote q{};
    if (slip.type == ExoticType::DailyDouble || slip.picked < exoticPicks(slip.type)) {
        return q;
    }
    q.orders = ordersOf(slip.type, slip.picks, slip.box, q.order);
    q.allOffered = q.orders > 0;
    int64_t best = 0;
    for (int k = 0; k < q.orders; ++k) {
        q.price[k] = exoticPrice(book, slip.type, q.order[k]);
        q.allOffered = q.allOffered && q.price[k].offered;
        if (q.price[k].offered) {
            best = std::max<int64_t>(best, exoticReturn(stake, q.price[k].hundredths, 1.0));
        }
    }
    q.total = static_cast<int64_t>(stake) * q.orders;
    q.bestReturn = clampMoney(best);
    return q;
}

const char* exoticRefusalText(ExoticOutcome outcome) {
    switch (outcome) {
    case ExoticOutcome::Accepted:
        return nullptr;
    case ExoticOutcome::NoBook:
        return "The book is still being made.";
    case ExoticOutcome::TooFewPicks:
        return "Pick more horses for this bet.";
    case ExoticOutcome::NotOffered:
        return "Not offered";
    case ExoticOutcome::StakeTooSmall:
        return "The least stake is $2 an order.";
    case ExoticOutcome::StakeTooLarge:
        return "The most is $1000 an order until the stakes day.";
    case ExoticOutcome::NotEnoughMoney:
        return "You don't have that much money.";
    case ExoticOutcome::TicketsFull:
        return "No more exotic tickets on this race.";
    case ExoticOutcome::NotOnThisCard:
        return "Not offered";
    }
    return nullptr;
}

bool exoticsOnCurrentRace(const Player& p) {
    const ExoticTickets& t = p.exotics;
    return t.count > 0 && t.race == settings.raceNumber && t.day == settings.day &&
           t.month == settings.month && t.year == settings.year;
}

ExoticOutcome placeExoticFor(int number, const ExoticBook& book, const ExoticSlip& slip,
                             int64_t stake) {
    if (slip.type == ExoticType::DailyDouble) {
        return ExoticOutcome::NotOnThisCard;
    }
    if (book.races <= 0) {
        return ExoticOutcome::NoBook;
    }
    if (slip.picked < exoticPicks(slip.type)) {
        return ExoticOutcome::TooFewPicks;
    }
    if (stake < MinimumStake) {
        return ExoticOutcome::StakeTooSmall;
    }
    if (settings.daysUntilStakes > 0 && stake > OrdinaryDayStakeLimit) {
        return ExoticOutcome::StakeTooLarge;
    }
    const ExoticQuote q = quoteExotic(book, slip, clampMoney(stake));
    if (q.orders == 0) {
        return ExoticOutcome::TooFewPicks;
    }
    if (!q.allOffered) {
        return ExoticOutcome::NotOffered;
    }
    Player& p = player(number);
    if (q.total > p.money) {
        return ExoticOutcome::NotEnoughMoney;
    }
    ExoticTickets& held = p.exotics;
    if (!exoticsOnCurrentRace(p)) {
        held = ExoticTickets{};
    }
    if (held.count >= EXOTIC_TICKETS_PER_RACE) {
        return ExoticOutcome::TicketsFull;
    }
    held.day = settings.day;
    held.month = settings.month;
    held.year = settings.year;
    held.race = settings.raceNumber;
    ExoticTicket& t = held.tickets[held.count++];
    t = ExoticTicket{};
    t.type = static_cast<int32_t>(slip.type);
    for (int i = 0; i < exoticPicks(slip.type); ++i) {
        t.picks[i] = slip.picks[i];
    }
    t.box = slip.box && exoticBoxes(slip.type) ? 1 : 0;
    t.stake = static_cast<int32_t>(stake);
    t.orders = q.orders;
    t.total = static_cast<int32_t>(q.total);
    for (int k = 0; k < q.orders; ++k) {
        t.price[k] = q.price[k].hundredths;
    }
    addMoney(p.money, -q.total);
    char s[48];
    exoticTicketText(t, s, sizeof s);
    std::string prices;
    for (int k = 0; k < t.orders; ++k) {
        prices += " " + std::to_string(t.price[k]);
    }
    // The prices in hundredths, in the order of boxOrders, so the log alone can settle it.
    bugLogWritef("Exotic: %s %s (%i x $%i at%s)", p.name, s, t.orders, t.stake, prices.c_str());
    return ExoticOutcome::Accepted;
}

bool cancelExoticFor(int number, int index) {
    Player& p = player(number);
    ExoticTickets& held = p.exotics;
    if (!exoticsOnCurrentRace(p) || index < 0 || index >= held.count) {
        return false;
    }
    char s[48];
    exoticTicketText(held.tickets[index], s, sizeof s);
    addMoney(p.money, held.tickets[index].total);
    std::copy(held.tickets + index + 1, held.tickets + held.count, held.tickets + index);
    --held.count;
    bugLogWritef("Exotic cancelled: %s %s", p.name, s);
    return true;
}

int32_t ticketOrders(const ExoticTicket& ticket, ExoticOrder out[EXOTIC_ORDERS_MAX]) {
    const auto type = static_cast<ExoticType>(ticket.type);
    if (type < ExoticType::Exacta || type > ExoticType::Superfecta) {
        return 0;
    }
    return ordersOf(type, ticket.picks, ticket.box != 0, out);
}

int32_t exoticTicketReturn(const ExoticTicket& ticket, const FinishingOrder& finish) {
    ExoticOrder orders[EXOTIC_ORDERS_MAX];
    const int32_t n = std::min(ticketOrders(ticket, orders), ticket.orders);
    int64_t back = 0;
    for (int k = 0; k < n; ++k) {
        const double share = exoticShare(static_cast<ExoticType>(ticket.type), orders[k], finish);
        back += exoticReturn(ticket.stake, ticket.price[k], share);
    }
    return clampMoney(back);
}

void exoticTicketText(const ExoticTicket& ticket, char* out, int size) {
    const auto type = static_cast<ExoticType>(ticket.type);
    std::string s = shortName(type);
    s += ticket.box ? " box " : " ";
    for (int i = 0; i < exoticPicks(type) && i < 4; ++i) {
        s += (i ? "-" : "") + std::to_string(ticket.picks[i]);
    }
    s += " $" + std::to_string(ticket.total);
    std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
}

void keepExoticFinish() {
    if (finishKept) {
        return;
    }
    finishKept = true;
    keptFinish = FinishingOrder{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        keptFinish.place[i] = runners[i].filled ? runners[i].place : 0;
    }
    bool held = false;
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        held = held || exoticsOnCurrentRace(player(n));
    }
    if (held) {
        std::string places;
        for (int32_t place : keptFinish.place) {
            places += " " + std::to_string(place);
        }
        // Before the results' lots: level runners still share their place here.
        bugLogWritef("Exotic finish: places%s", places.c_str());
    }
    for (int n = 1; n <= PLAYER_COUNT_MAX; ++n) {
        const Player& p = player(n);
        int64_t back = 0;
        if (exoticsOnCurrentRace(p)) {
            for (int k = 0; k < p.exotics.count; ++k) {
                const int32_t paid = exoticTicketReturn(p.exotics.tickets[k], keptFinish);
                char s[48];
                exoticTicketText(p.exotics.tickets[k], s, sizeof s);
                bugLogWritef("Exotic settled: %s %s returns $%i", p.name, s, paid);
                back += paid;
            }
        }
        settlement(n).exotics = clampMoney(back);
    }
}

const FinishingOrder* exoticFinish() {
    return finishKept ? &keptFinish : nullptr;
}

void resetExoticFinish() {
    finishKept = false;
    keptFinish = FinishingOrder{};
}

std::string exoticTicketsLine(const Player& p) {
    std::string line;
    if (!exoticsOnCurrentRace(p)) {
        return line;
    }
    for (int k = 0; k < p.exotics.count; ++k) {
        char s[48];
        exoticTicketText(p.exotics.tickets[k], s, sizeof s);
        line += (k ? ", " : "") + std::string(s);
    }
    return line;
}

int32_t exoticPaidLines(const ExoticBook& book, ExoticType type, std::string* out,
                        int32_t capacity) {
    if (!finishKept || type == ExoticType::DailyDouble) {
        return 0;
    }
    WinningOrder won[24];
    const int32_t n = winningOrders(keptFinish, exoticDepth(type), won, 24);
    int32_t written = 0;
    for (int k = 0; k < n && written < capacity; ++k) {
        ExoticOrder order = won[k].order;
        // A quinella's two orders of one pair are one winning pair.
        if (type == ExoticType::Quinella && order.slot[0] > order.slot[1]) {
            continue;
        }
        std::string picks;
        for (int i = 0; i < exoticDepth(type); ++i) {
            picks += (i ? "-" : "") + std::to_string(order.slot[i] + 1);
        }
        const ExoticPrice price = exoticPrice(book, type, order);
        const double share = exoticShare(type, order, keptFinish);
        char s[96];
        if (price.offered) {
            // The track's figure: the $2 back with its price, by the order's share, to the cent.
            const double paid = std::floor((200.0 + 2.0 * price.hundredths) * share) / 100.0;
            std::snprintf(s, sizeof s, "$2 %s %s paid $%.2f", exoticTypeName(type), picks.c_str(),
                          paid);
        } else {
            std::snprintf(s, sizeof s, "$2 %s %s not offered", exoticTypeName(type), picks.c_str());
        }
        out[written++] = s;
    }
    return written;
}
