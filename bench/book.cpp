// Book benchmark: milliseconds to make a 3,000-race book of one card as the game makes it on
// one core, on two and on all the process may use; then, over 1,000 cards drawn from the
// shipped pool, what a $100 win, place and show bet on every runner returns per $1 staked, by
// odds rank, each card settled by one race run independently of its book, in Honest book mode
// and in Classic mode on the same cards.
#include "bench_cards.h"

#include "betting/book_odds.h"
#include "betting/payouts.h"
#include "race/book.h"

#include <sched.h>

#include <algorithm>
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
constexpr int32_t Stake = 100;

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
}

// Settled places of one race: runners level share no place here; the lower saddle number
// takes the better one, as a coin would on the results screen.
void settlePlaces(const FinishingOrder& order, int32_t (&place)[RUNNER_COUNT]) {
    int idx[RUNNER_COUNT];
    std::iota(idx, idx + RUNNER_COUNT, 0);
    std::stable_sort(idx, idx + RUNNER_COUNT, [&](int a, int b) {
        const int pa = order.place[a] > 0 ? order.place[a] : 99;
        const int pb = order.place[b] > 0 ? order.place[b] : 99;
        return pa < pb;
    });
    for (int k = 0; k < RUNNER_COUNT; ++k) {
        place[idx[k]] = order.place[idx[k]] > 0 ? k + 1 : 0;
    }
}

struct Tally {
    double staked[3][RUNNER_COUNT] = {};
    double back[3][RUNNER_COUNT] = {};
    int bets[3][RUNNER_COUNT] = {};
    void add(int kind, int rank, int32_t credited) {
        staked[kind][rank] += Stake;
        back[kind][rank] += credited;
        ++bets[kind][rank];
    }
};

void printTally(const char* mode, const Tally& t) {
    std::printf("%s: return per $1 staked ($%d bets on every runner), by odds rank (1 = "
                "shortest)\n",
                mode, Stake);
    std::printf("  rank      win    place     show   bets\n");
    double all[3][2] = {};
    for (int rank = 0; rank < RUNNER_COUNT; ++rank) {
        std::printf("  %4d", rank + 1);
        for (int kind = 0; kind < 3; ++kind) {
            const double r =
                t.staked[kind][rank] > 0 ? t.back[kind][rank] / t.staked[kind][rank] - 1.0 : 0.0;
            std::printf("  %+6.1f%%", 100.0 * r);
            all[kind][0] += t.back[kind][rank];
            all[kind][1] += t.staked[kind][rank];
        }
        std::printf("  %5d\n", t.bets[0][rank]);
    }
    std::printf("   all");
    for (int kind = 0; kind < 3; ++kind) {
        std::printf("  %+6.1f%%", 100.0 * (all[kind][0] / all[kind][1] - 1.0));
    }
    std::printf("\n");
}

void returnsByRank(int cards) {
    Tally honest;
    Tally classic;
    const int32_t threads = bookThreads();
    const auto start = Clock::now();
    for (int c = 0; c < cards; ++c) {
        drawCard();
        const Book book = makeBook(runners, currentCardSeed(), BookRaces, threads);
        int32_t place[RUNNER_COUNT];
        settlePlaces(runWholeRace(runners, nextSeed()), place);

        int byBook[RUNNER_COUNT];
        int byCode[RUNNER_COUNT];
        std::iota(byBook, byBook + RUNNER_COUNT, 0);
        std::iota(byCode, byCode + RUNNER_COUNT, 0);
        std::stable_sort(byBook, byBook + RUNNER_COUNT,
                         [&](int a, int b) { return book.wins[a] > book.wins[b]; });
        std::stable_sort(byCode, byCode + RUNNER_COUNT,
                         [](int a, int b) { return runnerOdds[a] < runnerOdds[b]; });
        for (int rank = 0; rank < RUNNER_COUNT; ++rank) {
            for (int kind = 0; kind < 3; ++kind) {
                const int32_t type = -1 - kind; // BET_WIN, BET_PLACE, BET_SHOW
                const int h = byBook[rank];
                // A winning ticket returns its stake and the gain at the book's price.
                const bool paid = place[h] >= 1 && place[h] <= kind + 1;
                const int32_t gain = paid ? bookGain(bookOdds(book, h, kind + 1), Stake) : 0;
                honest.add(kind, rank, paid ? gain + Stake : 0);
                const int k = byCode[rank];
                const int32_t won = betWinnings(type, oddsToOne(k), Stake, place[k]).value_or(0);
                classic.add(kind, rank, won != 0 ? won + Stake : 0);
            }
        }
    }
    std::printf("%d cards drawn from the shipped pool (%.1f s), take %.0f %%\n", cards,
                millisSince(start) / 1000.0, 100.0 * BookTake);
    printTally("Honest book", honest);
    printTally("Classic", classic);
}
} // namespace

int main(int argc, char** argv) {
    const int cards = argc > 1 ? std::atoi(argv[1]) : 1000;
    const bench::PoolFolder pool;
    bookTimes();
    returnsByRank(cards);
    return 0;
}
