// SPDX-License-Identifier: GPL-3.0-or-later
// Book benchmark: milliseconds to make a 3,000-race book of one card as the game makes it on
// one core, on two and on all the process may use; then, over 1,000 Honest-book cards drawn
// from the shipped pool, how open the fields are (the favourite's and the second favourite's
// true chance, the runners not offered to win) and what a $100 win, place and show bet on
// every runner returns per $1 staked, by book rank, each card settled by races run
// independently of its book; and, settled by the same races, what every offered order of every
// exotic bet returns per $1 staked, type by type.
#include "bench_cards.h"
#include "exotic_settlement.h"

#include "betting/book_odds.h"
#include "data/options_file.h"
#include "race/book.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {
using bench::Clock;
using bench::drawCard;
using bench::millisSince;
using bench::nextSeed;
// Dollars put on each bet. Tally counts it as staked and returnsByRank adds it back to a nonzero
// gain, so both must go by the same figure or the returns shift.
constexpr int32_t Stake = 100;

// The book's seed is worked out from the card itself, its runners, date and race number, while the
// race that settles the card takes its seed from nextSeed. That keeps the two seeded apart.
uint32_t currentCardSeed() {
    return cardSeed(runners, settings.year, settings.month, settings.day, settings.raceNumber);
}

// What the machine is doing besides: the benchmarks share it, so every time printed here is
// as noisy as this says.
void printLoad() {
    double load[3] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) {
            load[0] = -1.0;
        }
        std::fclose(f);
    }
    std::printf("load average %.1f %.1f %.1f on %u cores\n", load[0], load[1], load[2],
                std::thread::hardware_concurrency());
}

// One card as drawn: its field and its seed.
struct DrawnCard {
    RaceField field;
    uint32_t seed;
};

// The book as the game makes it on a player's machine of `cores` cores: this thread (and so
// its workers) held to the first `cores` cores this process may use, counting its own
// workers from that. Returns the median milliseconds over the cards; -1 when the process may
// not use that many cores.
double bookTimeOn(int cores, const std::vector<DrawnCard>& cards) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < cores) {
        return -1.0;
    }
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &some);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof some, &some);
    std::vector<double> times;
    for (const DrawnCard& card : cards) {
        const auto start = Clock::now();
        const Book book = makeBook(card.field, card.seed, BookRaces, bookThreads());
        times.push_back(millisSince(start));
        if (book.races != BookRaces) {
            std::printf("impossible\n");
        }
    }
    sched_setaffinity(0, sizeof allowed, &allowed);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void bookTimes() {
    printLoad();
    std::vector<DrawnCard> cards(7);
    for (DrawnCard& card : cards) {
        drawCard();
        std::copy(runners, runners + RUNNER_COUNT, card.field);
        card.seed = currentCardSeed();
    }
    std::printf("making a book of %d races for one card, as the game does (median of %zu cards):\n",
                BookRaces, cards.size());
    const int32_t all = bookThreads();
    std::vector<int> coreCounts = {1, 2};
    if (all > 2) {
        coreCounts.push_back(all);
    }
    for (int cores : coreCounts) {
        const double ms = bookTimeOn(cores, cards);
        if (ms < 0.0) {
            std::printf("  %2d cores: not available to this process\n", cores);
            continue;
        }
        std::printf("  %2d core%s: %7.1f ms%s\n", cores, cores == 1 ? " " : "s", ms,
                    cores == 2     ? " (target < 1000)"
                    : cores == all ? " (all it may use)"
                                   : "");
    }
    // The exotic pools' book is counted from the same races on the game's thread once the
    // workers are done: its cost is what the card waits beyond the races.
    std::vector<double> withExotics;
    std::vector<double> countOnly;
    for (const DrawnCard& card : cards) {
        ExoticBook exotics;
        const auto start = Clock::now();
        makeBook(card.field, card.seed, BookRaces, all, exotics);
        withExotics.push_back(millisSince(start));
        // A tenth of the races run, each counted ten times: counting costs the same per race.
        std::vector<FinishingOrder> orders(BookRaces);
        for (int32_t i = 0; i < BookRaces / 10; ++i) {
            orders[i] = runWholeRace(card.field, bookRaceSeed(card.seed, i));
        }
        for (int32_t i = BookRaces / 10; i < BookRaces; ++i) {
            orders[i] = orders[i % (BookRaces / 10)];
        }
        const auto counting = Clock::now();
        exotics = makeExoticBook(orders);
        countOnly.push_back(millisSince(counting));
    }
    std::sort(withExotics.begin(), withExotics.end());
    std::sort(countOnly.begin(), countOnly.end());
    std::printf("  %2d cores with the exotic book: %7.1f ms (counting its orders: %.1f ms)\n", all,
                withExotics[withExotics.size() / 2], countOnly[countOnly.size() / 2]);
}

// ---- Honest-book cards: how open the fields are and how honest the prices ----

// A mean and its standard error, from values added one card at a time.
struct Mean {
    double sum = 0.0;
    double squares = 0.0;
    int count = 0;
    void add(double v) {
        sum += v;
        squares += v * v;
        ++count;
    }
    double mean() const { return count ? sum / count : 0.0; }
    double error() const {
        if (count < 2) {
            return 0.0;
        }
        const double m = mean();
        return std::sqrt(std::max(0.0, squares / count - m * m) / (count - 1));
    }
};

// What a $1 bet of `kind` at the book's odds on `slot` returns, less the dollar, when the
// runner's chance of getting there is `chance`.
double betReturn(const Book& book, int slot, int kind, double chance) {
    return chance * (Stake + bookGain(bookOdds(book, slot, kind), Stake)) / Stake - 1.0;
}

// `cards` ordinary cards drawn in Honest book mode, each with the game's book (BookRaces races)
// and settled by `settling` races the book never ran (their seeds drawn from the game's
// generator): every runner's chance of finishing first, in the first two and in the first
// three in those races is what a bet on it is worth.
void honestCards(int cards, int settling) {
    const OddsMode mode = oddsMode;
    oddsMode = OddsMode::HonestBook;
    const int32_t threads = bookThreads();
    Mean favourite;
    Mean second;
    Mean favouriteInBook;
    int favouriteOverHalf = 0;
    int notOffered = 0;
    int runnersSeen = 0;
    Mean byRank[3][RUNNER_COUNT];
    Mean overall[3];
    bench::ExoticSettlement exotics;
    double exoticsMs = 0.0;
    const auto start = Clock::now();
    for (int c = 0; c < cards; ++c) {
        drawCard();
        ExoticBook exoticBook;
        const Book book = makeBook(runners, currentCardSeed(), BookRaces, threads, exoticBook);
        std::vector<FinishingOrder> settlingRaces =
            bench::runRaces(runners, settling, bookRaceSeed, nextSeed());
        const Book settle = countBook(settlingRaces);
        const auto settlingExotics = Clock::now();
        exotics.addCard(exoticBook, std::move(settlingRaces));
        exoticsMs += millisSince(settlingExotics);
        int byBook[RUNNER_COUNT];
        std::iota(byBook, byBook + RUNNER_COUNT, 0);
        std::stable_sort(byBook, byBook + RUNNER_COUNT,
                         [&](int a, int b) { return book.wins[a] > book.wins[b]; });
        const double first = settle.wins[byBook[0]] / settle.races;
        favourite.add(first);
        favouriteOverHalf += first > 0.5 ? 1 : 0;
        second.add(settle.wins[byBook[1]] / settle.races);
        favouriteInBook.add(book.wins[byBook[0]] / book.races);
        double cardSum[3] = {};
        int cardBets[3] = {};
        for (int rank = 0; rank < RUNNER_COUNT; ++rank) {
            const int h = byBook[rank];
            if (!runners[h].filled) {
                continue;
            }
            ++runnersSeen;
            const bool offered = winOffered(book, h);
            notOffered += offered ? 0 : 1;
            const double chances[3] = {settle.wins[h] / settle.races,
                                       settle.topTwo[h] / settle.races,
                                       settle.topThree[h] / settle.races};
            for (int kind = 0; kind < 3; ++kind) {
                if (kind == 0 && !offered) {
                    continue; // no win bet is taken
                }
                const double r = betReturn(book, h, kind + 1, chances[kind]);
                byRank[kind][rank].add(r);
                cardSum[kind] += r;
                ++cardBets[kind];
            }
        }
        for (int kind = 0; kind < 3; ++kind) {
            if (cardBets[kind] > 0) {
                overall[kind].add(cardSum[kind] / cardBets[kind]);
            }
        }
    }
    const double cardsMs = millisSince(start);
    // The last card's daily double takes its second leg from one card more, drawn after the
    // others so that their figures stay those of the cards as drawn.
    drawCard();
    ExoticBook lastNext;
    makeBook(runners, currentCardSeed(), BookRaces, threads, lastNext);
    exotics.addCard(lastNext, bench::runRaces(runners, settling, bookRaceSeed, nextSeed()));
    oddsMode = mode;
    std::printf("\n%d Honest-book cards drawn from the shipped pool, each with its %d-race book "
                "and settled by %d independent races (%.1f s), take %.0f %%\n",
                cards, BookRaces, settling, cardsMs / 1000.0, 100.0 * BookTake);
    std::printf("  favourite's true win share %.1f %% (+-%.1f; the book said %.1f %%; target "
                "30-40), above a half in %.1f %% of cards\n",
                100 * favourite.mean(), 100 * favourite.error(), 100 * favouriteInBook.mean(),
                100.0 * favouriteOverHalf / cards);
    std::printf("  second favourite's true win share %.1f %% (+-%.1f; target 15-25)\n",
                100 * second.mean(), 100 * second.error());
    std::printf("  runners not offered to win %.1f %% (%d of %d; target under 5)\n",
                100.0 * notOffered / std::max(runnersSeen, 1), notOffered, runnersSeen);
    std::printf("  return per $1 staked ($%d on every runner offered), by book rank "
                "(1 = favourite), +- one standard error over cards; target -10..-25 %%:\n",
                Stake);
    std::printf("  rank          win            place             show    win bets\n");
    const auto cell = [](const Mean& m) {
        std::printf("  %+6.1f%% +-%4.1f", 100 * m.mean(), 100 * m.error());
    };
    for (int rank = 0; rank < RUNNER_COUNT; ++rank) {
        std::printf("  %4d", rank + 1);
        for (int kind = 0; kind < 3; ++kind) {
            cell(byRank[kind][rank]);
        }
        std::printf("  %6d\n", byRank[0][rank].count);
    }
    std::printf("   all");
    for (const Mean& m : overall) {
        cell(m);
    }
    std::printf("\n");

    std::printf("\nexotic bets settled by independent races: the same %d Honest-book cards, each "
                "card's exotic prices (take %.0f %%) settled by its %d races, $%d on every "
                "offered order (the last card's daily double by one card more; %.1f s beside the "
                "races)\n",
                exotics.cardsSettled(), 100.0 * ExoticTake, settling,
                bench::ExoticSettlement::Stake, exoticsMs / 1000.0);
    std::printf("  return per $1 staked, +- one standard error over cards; target -15..-35 %%:\n");
    exotics.print();
}
} // namespace

// bench_book [cards [settling races]]: 1,000 cards settled by 3,000 races each by default.
int main(int argc, char** argv) {
    const int cards = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int settling = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3000;
    const bench::PoolFolder pool;
    bookTimes();
    honestCards(cards, settling);
    return 0;
}
