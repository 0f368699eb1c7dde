// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic tickets: quoting, placing, cancelling, settling and their short texts.
#include "betting/exotic_tickets.h"

#include "betting/bets.h"
#include "betting/payouts.h"
#include "data/money.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/log.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
// The places of the race just run, slot by slot, 0 for an empty slot. They mean something only
// while finishKept is true.
FinishingOrder keptFinish{};
bool finishKept = false;
// The finish of the race before, when daily doubles were carried from it: their first leg.
FinishingOrder previousFinish{};
// Names the race previousFinish belongs to. Readers compare it with the race before the current
// one, so a finish left from another race or day is not mistaken for a first leg.
RaceKey previousRace{};

// Tickets store their type as a plain integer that is cast back, so a value outside the list gets
// a question mark.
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

// Picks are saddle numbers from 1 and slots count from 0: picks 5 and 2 become slots 4 and 1.
ExoticOrder slotsOf(const int32_t picks[4], int32_t n) {
    ExoticOrder order = exoticOrder(-1);
    for (int i = 0; i < n; ++i) {
        order.slot[i] = static_cast<int8_t>(picks[i] - 1);
    }
    return order;
}

// Fills the places from `place` on, the key's place with the key and every other with each
// partner not yet used.
void fillKeyPlaces(ExoticOrder& order, int32_t depth, int32_t place, int32_t key, int32_t keyPlace,
                   int32_t partners, ExoticOrder* out, int32_t& written) {
    // All places are filled, so this order is complete. The caller's array must have room, as
    // nothing is checked here.
    if (place == depth) {
        out[written++] = order;
        return;
    }
    // The key's place is fixed and has no alternatives. The key is not among the partners, so no
    // other place can take it.
    if (place == keyPlace - 1) {
        order.slot[place] = static_cast<int8_t>(key - 1);
        fillKeyPlaces(order, depth, place + 1, key, keyPlace, partners, out, written);
        return;
    }
    // Bit n-1 of partners stands for horse n, and the search covers just the places already
    // filled. Trifecta key 5 first with 2, 3 and 7 gives 3 x 2 = 6 orders: 5-2-3, 5-2-7, 5-3-2,
    // 5-3-7, 5-7-2 and 5-7-3.
    for (int n = 1; n <= RUNNER_COUNT; ++n) {
        if ((partners & (1 << (n - 1))) != 0 &&
            std::find(order.slot, order.slot + place, n - 1) == order.slot + place) {
            order.slot[place] = static_cast<int8_t>(n - 1);
            fillKeyPlaces(order, depth, place + 1, key, keyPlace, partners, out, written);
        }
    }
    // The order is shared by reference through the whole recursion, so the place is cleared again
    // before going back.
    order.slot[place] = -1;
}

// The one place where picks become orders, for the quote and for the settlement alike. Its
// sequence must stay stable, because a ticket stores its prices by position. A key takes
// precedence over a box, and 0 means the picks make no valid bet.
int32_t ordersOf(ExoticType type, const int32_t picks[4], bool box, int32_t keyPlace,
                 int32_t keyWith, ExoticOrder out[EXOTIC_ORDERS_MAX]) {
    if (keyPlace != 0) {
        return keyOrders(type, picks[0], keyPlace, keyWith, out);
    }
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
    // The quinella takes the pair in the form boxOrders gives it; for the other types the picked
    // sequence is the bet and must be kept.
    out[0] = type == ExoticType::Quinella ? checked[0] : order;
    return 1;
}
} // namespace

// Also decides which types can have a key: the quinella and the daily double can have neither.
bool exoticBoxes(ExoticType type) {
    return type == ExoticType::Exacta || type == ExoticType::Trifecta ||
           type == ExoticType::Superfecta;
}

// Cuts the mask to horses on the card and removes the key itself. Key 5 with horses 2, 3, 5 and 7
// is mask 86; taking out bit 16 leaves 70. An invalid key removes nothing, and keyOrders refuses
// it separately.
int32_t keyPartners(int32_t key, int32_t with) {
    const int32_t onCard = (1 << RUNNER_COUNT) - 1;
    const int32_t self = key >= 1 && key <= RUNNER_COUNT ? 1 << (key - 1) : 0;
    return with & onCard & ~self;
}

int32_t keyOrders(ExoticType type, int32_t key, int32_t keyPlace, int32_t with,
                  ExoticOrder out[EXOTIC_ORDERS_MAX]) {
    const int32_t depth = exoticPicks(type);
    const int32_t partners = keyPartners(key, with);
    // The key fills one place, so the partners must fill the other depth - 1: a trifecta key needs
    // at least two of them. Too few return 0 orders, which the callers read as an invalid bet.
    if (!exoticBoxes(type) || key < 1 || key > RUNNER_COUNT || keyPlace < 1 || keyPlace > depth ||
        std::popcount(static_cast<uint32_t>(partners)) < depth - 1) {
        return 0;
    }
    ExoticOrder order = exoticOrder(-1);
    int32_t written = 0;
    fillKeyPlaces(order, depth, 0, key, keyPlace, partners, out, written);
    return written;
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

// Prices a slip without changing any state. An incomplete slip returns an empty quote with 0
// orders. The orders and prices share an index, and stake is the amount on one order, not on the
// whole ticket.
ExoticQuote quoteExotic(const ExoticBook& book, const ExoticSlip& slip, int32_t stake,
                        const ExoticBook* next) {
    ExoticQuote q{};
    const bool daily = slip.type == ExoticType::DailyDouble;
    const bool key = slip.keyPlace != 0 && !daily;
    // A key bet needs just its key horse picked, since the partners come in keyWith; the others
    // need their full number. A daily double also needs the next race's book.
    if ((!key && slip.picked < exoticPicks(slip.type)) || (key && slip.picked < 1) ||
        (daily && !next)) {
        return q;
    }
    if (daily) {
        // One horse in each race: the same saddle number may be picked in both.
        const int a = slip.picks[0] - 1;
        const int b = slip.picks[1] - 1;
        if (a < 0 || a >= RUNNER_COUNT || b < 0 || b >= RUNNER_COUNT) {
            return q;
        }
        q.orders = 1;
        q.order[0] = exoticOrder(a, b);
        q.price[0] = dailyDoublePrice(book, a, *next, b);
        q.allOffered = q.price[0].offered;
        q.total = stake;
        q.bestReturn = q.allOffered ? exoticReturn(stake, q.price[0].hundredths, 1.0) : 0;
        return q;
    }
    q.orders = ordersOf(slip.type, slip.picks, slip.box && !key, key ? slip.keyPlace : 0,
                        slip.keyWith, q.order);
    // Starts false when there are no orders, so an invalid slip does not pass as offered. One
    // order without a price makes the whole slip not offered, though the rest are still priced.
    q.allOffered = q.orders > 0;
    int64_t best = 0;
    for (int k = 0; k < q.orders; ++k) {
        q.price[k] = exoticPrice(book, slip.type, q.order[k]);
        q.allOffered = q.allOffered && q.price[k].offered;
        if (q.price[k].offered) {
            // The best return is that of the dearest single order, not a sum over the orders.
            best = std::max<int64_t>(best, exoticReturn(stake, q.price[k].hundredths, 1.0));
        }
    }
    // Widened before the multiplication so a large stake cannot overflow: $2 on a three-horse
    // trifecta box is 6 orders and costs $12.
    q.total = static_cast<int64_t>(stake) * q.orders;
    q.bestReturn = clampMoney(best);
    return q;
}

// Accepted has no text and returns null, so callers must test for that before printing.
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
        return SmallestBetText;
    case ExoticOutcome::StakeTooLarge:
        return stakeLimitText(settings.daysUntilStakes);
    case ExoticOutcome::NotEnoughMoney:
        return "You don't have that much money.";
    case ExoticOutcome::TicketsFull:
        return "No more exotic tickets on this race.";
    case ExoticOutcome::NotOnThisCard:
        return "The daily double needs a next race today.";
    }
    return nullptr;
}

// Tickets are tied to a race by number and date, so an old set stops counting as soon as the race
// or day moves on, even before it is cleared.
bool standsOnCurrentRace(const ExoticTickets& t) {
    return t.count > 0 && t.race == settings.raceNumber && t.day == settings.day &&
           t.month == settings.month && t.year == settings.year;
}

bool exoticsOnCurrentRace(const Player& p) {
    return standsOnCurrentRace(p.exotics);
}

// Sells a ticket, with every check made before the player's tickets or money are touched, so a
// refusal leaves both as they were apart from an outdated set being dropped. The order of the
// checks decides which reason is reported when several apply.
ExoticOutcome placeExoticFor(int number, const ExoticBook& book, const ExoticSlip& slip,
                             int64_t stake, const ExoticBook* next) {
    if (slip.type == ExoticType::DailyDouble && !dailyDoubleOnCard()) {
        return ExoticOutcome::NotOnThisCard;
    }
    if (slip.type == ExoticType::DailyDouble && (!next || next->races <= 0)) {
        return ExoticOutcome::NoBook;
    }
    if (book.races <= 0) {
        return ExoticOutcome::NoBook;
    }
    const bool key = slip.keyPlace != 0 && exoticBoxes(slip.type);
    if (slip.picked < (key ? 1 : exoticPicks(slip.type))) {
        return ExoticOutcome::TooFewPicks;
    }
    if (stake < MinimumStake) {
        return ExoticOutcome::StakeTooSmall;
    }
    if (stake > stakeLimit(settings.daysUntilStakes)) {
        return ExoticOutcome::StakeTooLarge;
    }
    // The full 64-bit stake was compared with the limits above; only then is it narrowed for the
    // quote.
    const ExoticQuote q = quoteExotic(book, slip, clampMoney(stake), next);
    if (q.orders == 0) {
        return ExoticOutcome::TooFewPicks;
    }
    if (!q.allOffered) {
        return ExoticOutcome::NotOffered;
    }
    Player& p = player(number);
    // Compares the cost of all orders, not the stake: a $2 box of 6 orders needs $12.
    if (q.total > p.money) {
        return ExoticOutcome::NotEnoughMoney;
    }
    ExoticTickets& held = p.exotics;
    // Tickets of an earlier race are dropped before the count is tested, or a full old set would
    // block this race.
    if (!exoticsOnCurrentRace(p)) {
        held = ExoticTickets{};
    }
    if (held.count >= EXOTIC_TICKETS_PER_RACE) {
        return ExoticOutcome::TicketsFull;
    }
    // The key is written with each sale; without it the new ticket would not count as standing on
    // this race.
    held.day = settings.day;
    held.month = settings.month;
    held.year = settings.year;
    held.race = settings.raceNumber;
    ExoticTicket& t = held.tickets[held.count++];
    t = ExoticTicket{};
    t.type = static_cast<int32_t>(slip.type);
    // A key ticket stores one pick, its key horse. The partners go into keyWith, already cut to
    // the valid ones, so the text and the settlement work from the same mask.
    for (int i = 0; i < (key ? 1 : exoticPicks(slip.type)); ++i) {
        t.picks[i] = slip.picks[i];
    }
    t.box = slip.box && !key && exoticBoxes(slip.type) ? 1 : 0;
    if (key) {
        t.keyPlace = slip.keyPlace;
        t.keyWith = keyPartners(slip.picks[0], slip.keyWith);
    }
    t.stake = static_cast<int32_t>(stake);
    t.orders = q.orders;
    t.total = static_cast<int32_t>(q.total);
    for (int k = 0; k < q.orders; ++k) {
        // The prices are fixed at the sale, and settling uses these rather than the book. Entry k
        // belongs to order k of ticketOrders, so the enumeration must not change while tickets are
        // held.
        t.price[k] = q.price[k].hundredths;
    }
    // The whole cost leaves the bankroll now; cancelling gives the same total back.
    addMoney(p.money, -q.total);
    char s[48];
    exoticTicketText(t, s, sizeof s);
    std::string prices;
    for (int k = 0; k < t.orders; ++k) {
        prices += " " + std::to_string(t.price[k]);
    }
    // The prices in hundredths, in the order of ticketOrders, so the log alone can settle it.
    bugLogWritef("Exotic: %s %s (%i x $%i at%s)", p.name, s, t.orders, t.stake, prices.c_str());
    return ExoticOutcome::Accepted;
}

// Only tickets on the current race can be cancelled; an outdated set or a bad index returns false
// and changes nothing.
bool cancelExoticFor(int number, int index) {
    Player& p = player(number);
    ExoticTickets& held = p.exotics;
    if (!exoticsOnCurrentRace(p) || index < 0 || index >= held.count) {
        return false;
    }
    // The text is made before the removal, because closing the gap overwrites this entry.
    char s[48];
    exoticTicketText(held.tickets[index], s, sizeof s);
    addMoney(p.money, held.tickets[index].total);
    // Later tickets move down one place and keep their sequence, so indexes held by a caller are
    // out of date afterwards.
    std::copy(held.tickets + index + 1, held.tickets + held.count, held.tickets + index);
    --held.count;
    bugLogWritef("Exotic cancelled: %s %s", p.name, s);
    return true;
}

// Rebuilds the orders from the stored picks in the same sequence as the quote, which is what
// matches them to ticket.price. A daily double is one order holding a horse of each race, and an
// unknown type gives 0.
int32_t ticketOrders(const ExoticTicket& ticket, ExoticOrder out[EXOTIC_ORDERS_MAX]) {
    const auto type = static_cast<ExoticType>(ticket.type);
    if (type == ExoticType::DailyDouble) {
        out[0] = exoticOrder(ticket.picks[0] - 1, ticket.picks[1] - 1);
        return 1;
    }
    if (type < ExoticType::Exacta || type > ExoticType::Superfecta) {
        return 0;
    }
    return ordersOf(type, ticket.picks, ticket.box != 0, ticket.keyPlace, ticket.keyWith, out);
}

// Returns how many horses shared the first leg's win, counting the picked one, or 0 when it lost.
// A clear win has share 1 and gives 1; a two-way dead heat has share 0.5 and gives 2.
int32_t dailyDoubleFirstLeg(const ExoticTicket& ticket, const FinishingOrder& finish) {
    const double share =
        exoticShare(ExoticType::DailyDouble, exoticOrder(ticket.picks[0] - 1), finish);
    return share > 0.0 ? static_cast<int32_t>(std::lround(1.0 / share)) : 0;
}

// Settles the second leg at the price fixed at the sale. The first leg's dead heat divides the
// share again: two level winners there and a clear winner here make 1 / 2 = 0.5. A level below 1
// means the first leg was not won.
int32_t dailyDoubleReturn(const ExoticTicket& ticket, const FinishingOrder& finish) {
    if (ticket.firstLegLevel < 1) {
        return 0;
    }
    const double share =
        exoticShare(ExoticType::DailyDouble, exoticOrder(ticket.picks[1] - 1), finish);
    return exoticReturn(ticket.stake, ticket.price[0], share / ticket.firstLegLevel);
}

int32_t exoticTicketReturn(const ExoticTicket& ticket, const FinishingOrder& finish) {
    if (static_cast<ExoticType>(ticket.type) == ExoticType::DailyDouble) {
        return 0; // its first leg: it pays, if at all, on the race of the second
    }
    ExoticOrder orders[EXOTIC_ORDERS_MAX];
    // The smaller count keeps the loop within both the rebuilt orders and the prices stored on the
    // ticket.
    const int32_t n = std::min(ticketOrders(ticket, orders), ticket.orders);
    int64_t back = 0;
    for (int k = 0; k < n; ++k) {
        const double share = exoticShare(static_cast<ExoticType>(ticket.type), orders[k], finish);
        // Returns are added up, since a dead heat can make more than one order of a box win. The
        // sum is held in 64 bits and clamped at the end.
        back += exoticReturn(ticket.stake, ticket.price[k], share);
    }
    return clampMoney(back);
}

// Writes at most size bytes with the terminator, cutting longer text. The amount shown is the
// total cost, not the stake on one order.
void exoticTicketText(const ExoticTicket& ticket, char* out, int size) {
    const auto type = static_cast<ExoticType>(ticket.type);
    std::string s = shortName(type);
    if (ticket.keyPlace != 0) {
        // "TRI key 5 1st with 2-3-7 $12"; with every other runner, "TRI wheel 5 1st $72".
        static const char* const places[] = {"1st", "2nd", "3rd", "4th"};
        const int32_t partners = keyPartners(ticket.picks[0], ticket.keyWith);
        // A wheel has every runner but the key as partner, so listing them would add nothing.
        const bool wheel = std::popcount(static_cast<uint32_t>(partners)) == RUNNER_COUNT - 1;
        // The clamp keeps a stored key place outside 1 to 4 from indexing past the table.
        s += std::string(wheel ? " wheel " : " key ") + std::to_string(ticket.picks[0]) + " " +
             places[std::clamp(ticket.keyPlace, 1, 4) - 1];
        if (!wheel) {
            s += " with ";
            bool first = true;
            for (int n = 1; n <= RUNNER_COUNT; ++n) {
                if ((partners & (1 << (n - 1))) != 0) {
                    s += (first ? "" : "-") + std::to_string(n);
                    first = false;
                }
            }
        }
        s += " $" + std::to_string(ticket.total);
        std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
        return;
    }
    s += ticket.box ? " box " : " ";
    for (int i = 0; i < exoticPicks(type) && i < 4; ++i) {
        s += (i ? "-" : "") + std::to_string(ticket.picks[i]);
    }
    s += " $" + std::to_string(ticket.total);
    std::snprintf(out, static_cast<size_t>(size), "%s", s.c_str());
}

// Takes the finish and settles the exotics once per race. Later calls return at once, so the logs
// are not repeated and the places stay as first read, until resetExoticFinish opens the next race.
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
        // Checks both sets, so the places are also logged when a second leg is the only bet to
        // settle.
        held = held || exoticsSettleOnCurrentRace(player(n));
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
                const ExoticTicket& t = p.exotics.tickets[k];
                char s[48];
                exoticTicketText(t, s, sizeof s);
                // A double sold on this race has run just its first leg, so it is logged and adds
                // nothing to the return. carryDailyDoubles moves the winners on.
                if (static_cast<ExoticType>(t.type) == ExoticType::DailyDouble) {
                    const int32_t level = dailyDoubleFirstLeg(t, keptFinish);
                    bugLogWritef("Exotic first leg: %s %s %s", p.name, s,
                                 level ? "won, runs on to the next race" : "lost");
                    continue;
                }
                const int32_t paid = exoticTicketReturn(t, keptFinish);
                bugLogWritef("Exotic settled: %s %s returns $%i", p.name, s, paid);
                back += paid;
            }
        }
        // These were sold on the race before and carried here, so this finish decides their second
        // leg.
        if (doublesOnCurrentRace(p)) {
            for (int k = 0; k < p.doubles.count; ++k) {
                const int32_t paid = dailyDoubleReturn(p.doubles.tickets[k], keptFinish);
                char s[48];
                exoticTicketText(p.doubles.tickets[k], s, sizeof s);
                bugLogWritef("Exotic settled: %s %s returns $%i", p.name, s, paid);
                back += paid;
            }
        }
        // Assigned rather than added, so a player without tickets gets 0 instead of keeping an
        // older figure.
        settlement(n).exotics = clampMoney(back);
    }
}

// The doubles carry the key of their second leg's race, not of the race they were sold on.
bool doublesOnCurrentRace(const Player& p) {
    return standsOnCurrentRace(p.doubles);
}

bool exoticsSettleOnCurrentRace(const Player& p) {
    return exoticsOnCurrentRace(p) || doublesOnCurrentRace(p);
}

// Call it after keepExoticFinish and while settings still name the race just run. Once the race
// number has moved on, the tickets no longer match it; once the finish is reset, this returns
// without carrying anything.
void carryDailyDoubles() {
    if (!finishKept) {
        return;
    }
    previousFinish = keptFinish;
    previousRace = {settings.raceNumber, settings.day, settings.month, settings.year};
    for (Player& p : players) {
        ExoticTickets carried{};
        // Stamped with the next race number of the same day, so the set starts to count when that
        // race becomes current.
        carried.race = settings.raceNumber + 1;
        carried.day = settings.day;
        carried.month = settings.month;
        carried.year = settings.year;
        for (int k = 0; exoticsOnCurrentRace(p) && k < p.exotics.count; ++k) {
            ExoticTicket t = p.exotics.tickets[k];
            if (static_cast<ExoticType>(t.type) != ExoticType::DailyDouble) {
                continue;
            }
            // The number of level winners travels with the ticket, because the second leg is
            // settled from a different finish.
            t.firstLegLevel = dailyDoubleFirstLeg(t, keptFinish);
            if (t.firstLegLevel > 0 && carried.count < EXOTIC_TICKETS_PER_RACE) {
                carried.tickets[carried.count++] = t;
            }
        }
        // The doubles of this race are settled: the ones carried now take their place.
        p.doubles = carried.count > 0 ? carried : ExoticTickets{};
    }
}

// Null until a finish is kept. The pointer is to this unit's own storage, so a later reset clears
// what it shows.
const FinishingOrder* exoticFinish() {
    return finishKept ? &keptFinish : nullptr;
}

// Lets the next race be kept. The previous race's finish is left alone, as its first legs are
// still needed.
void resetExoticFinish() {
    finishKept = false;
    keptFinish = FinishingOrder{};
}

void resetDailyDoubleLegs() {
    previousFinish = FinishingOrder{};
    previousRace = RaceKey{};
}

// Lists tickets sold on this race first, then carried doubles, as in "EX 5-2 $10, DD 3-4 $2 2nd
// leg". Empty when the player has neither.
std::string exoticTicketsLine(const Player& p) {
    std::string line;
    for (int k = 0; exoticsOnCurrentRace(p) && k < p.exotics.count; ++k) {
        char s[48];
        exoticTicketText(p.exotics.tickets[k], s, sizeof s);
        line += (line.empty() ? "" : ", ") + std::string(s);
    }
    for (int k = 0; doublesOnCurrentRace(p) && k < p.doubles.count; ++k) {
        char s[48];
        exoticTicketText(p.doubles.tickets[k], s, sizeof s);
        line += (line.empty() ? "" : ", ") + std::string(s) + " 2nd leg";
    }
    return line;
}

namespace {
// The track's figure: what a $2 ticket returns at `hundredths` to 1 by the order's share, to the
// cent. A dead heat shares the price, never the stake: the ticket gets its $2 back whole.
double twoDollarsPaid(int32_t hundredths, double share) {
    // Worked in cents: 350 hundredths is 3.5 to 1, so 200 + 700 = 900 cents, or $9.00; with a
    // share of 0.5 it is 200 + 350, or $5.50. The tiny addition stops a sum a hair under a whole
    // cent from losing that cent to the floor.
    return std::floor(200.0 + 2.0 * hundredths * share + 1e-9) / 100.0;
}

// The daily double's winning pairs: each winner of the race before with each winner of this
// one, a dead heat's pairs each with their share.
int32_t dailyDoublePaidLines(const ExoticBook& book, const ExoticBook& firstLeg, std::string* out,
                             int32_t capacity) {
    const RaceKey before{settings.raceNumber - 1, settings.day, settings.month, settings.year};
    if (!(previousRace == before)) {
        return 0;
    }
    WinningOrder first[RUNNER_COUNT];
    WinningOrder second[RUNNER_COUNT];
    const int32_t a = winningOrders(previousFinish, 1, first, RUNNER_COUNT);
    const int32_t b = winningOrders(keptFinish, 1, second, RUNNER_COUNT);
    int32_t written = 0;
    for (int i = 0; i < a; ++i) {
        for (int j = 0; j < b && written < capacity; ++j) {
            const int x = first[i].order.slot[0];
            const int y = second[j].order.slot[0];
            // The first leg's book and horse go first; swapping the two races would price a
            // different double.
            const ExoticPrice price = dailyDoublePrice(firstLeg, x, book, y);
            char s[96];
            if (price.offered) {
                // The legs' shares multiply: a two-way dead heat in one and a clear winner in the
                // other pay on 0.5 of the price.
                std::snprintf(s, sizeof s, "$2 Daily double %i-%i paid $%.2f", x + 1, y + 1,
                              twoDollarsPaid(price.hundredths, first[i].share * second[j].share));
            } else {
                std::snprintf(s, sizeof s, "$2 Daily double %i-%i not offered", x + 1, y + 1);
            }
            out[written++] = s;
        }
    }
    return written;
}
} // namespace

// Writes one line per winning combination, up to capacity, and returns how many. Nothing is
// written before the finish is kept, nor for a daily double without its first leg's book.
int32_t exoticPaidLines(const ExoticBook& book, ExoticType type, std::string* out, int32_t capacity,
                        const ExoticBook* firstLeg) {
    if (!finishKept) {
        return 0;
    }
    if (type == ExoticType::DailyDouble) {
        return firstLeg ? dailyDoublePaidLines(book, *firstLeg, out, capacity) : 0;
    }
    // Room for the 4 x 3 x 2 x 1 = 24 orders that four level runners give a superfecta.
    WinningOrder won[24];
    const int32_t n = winningOrders(keptFinish, exoticDepth(type), won, 24);
    int32_t written = 0;
    for (int k = 0; k < n && written < capacity; ++k) {
        ExoticOrder order = won[k].order;
        // A quinella's two orders of one pair (the first two level) are one winning pair; a
        // pair whose other order did not win (level for second) is a pair of its own.
        bool shown = false;
        // With 3 and 5 level for first, both 3-5 and 5-3 are listed and the second is skipped.
        // With 5 and 7 level for second behind 3, the pairs 3-5 and 3-7 both stay.
        for (int j = 0; j < k && type == ExoticType::Quinella; ++j) {
            shown = shown || (won[j].order.slot[0] == order.slot[1] &&
                              won[j].order.slot[1] == order.slot[0]);
        }
        if (shown) {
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
            std::snprintf(s, sizeof s, "$2 %s %s paid $%.2f", exoticTypeName(type), picks.c_str(),
                          twoDollarsPaid(price.hundredths, share));
        } else {
            std::snprintf(s, sizeof s, "$2 %s %s not offered", exoticTypeName(type), picks.c_str());
        }
        out[written++] = s;
    }
    return written;
}

// Shows what a $2 double would pay with each runner of this race, given the first leg's result.
// The output is cleared first, so a false return leaves no old figures in it.
bool dailyDoubleWillPays(const ExoticBook& firstLeg, const ExoticBook& book, WillPays& out) {
    out = WillPays{};
    const RaceKey before{settings.raceNumber - 1, settings.day, settings.month, settings.year};
    if (!(previousRace == before) || firstLeg.races <= 0 || book.races <= 0) {
        return false;
    }
    WinningOrder first[RUNNER_COUNT];
    if (winningOrders(previousFinish, 1, first, RUNNER_COUNT) < 1) {
        return false;
    }
    // After a dead heat the first winner listed stands for the leg, and its share lowers the
    // amounts below.
    const int x = first[0].order.slot[0];
    out.firstLegWinner = x + 1;
    for (int y = 0; y < RUNNER_COUNT; ++y) {
        const ExoticPrice price = dailyDoublePrice(firstLeg, x, book, y);
        // Whole cents, so $9.00 is 900; 0 marks an empty slot or a pair without a price.
        out.cents[y] = price.offered && runners[y].filled
                           ? static_cast<int32_t>(std::lround(
                                 twoDollarsPaid(price.hundredths, first[0].share) * 100))
                           : 0;
    }
    return true;
}

int32_t doublesReturnIfWins(const Player& p, int slot) {
    if (!doublesOnCurrentRace(p) || slot < 0 || slot >= RUNNER_COUNT) {
        return 0;
    }
    FinishingOrder alone{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        // Builds a made-up finish with the slot first and the others on different places, so no
        // dead heat cuts the return. For slot 2, slots 0, 1 and 3 get places 2, 3 and 4.
        alone.place[i] = runners[i].filled ? (i == slot ? 1 : 2 + (i < slot ? i : i - 1)) : 0;
    }
    int64_t back = 0;
    for (int k = 0; k < p.doubles.count; ++k) {
        // A first leg won in a dead heat still lowers the result here, through the level stored on
        // the ticket.
        back += dailyDoubleReturn(p.doubles.tickets[k], alone);
    }
    return clampMoney(back);
}
