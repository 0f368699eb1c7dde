// Book benchmark: milliseconds to make a 3,000-race book of one card on 1 thread, 2 threads
// and all cores; then, over 1,000 cards drawn from the shipped pool, what a $100 win, place and
// show bet on every runner returns per $1 staked, by odds rank, each card settled by one race
// run independently of its book, in Honest book mode and in Classic mode on the same cards.
#include "bench_cards.h"

#include "betting/book_odds.h"
#include "betting/payouts.h"
#include "race/book.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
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

void bookTimes() {
    const int32_t cores = bookThreads();
    std::printf("making a book of %d races for one card (median of 7 cards):\n", BookRaces);
    for (int32_t threads : {1, 2, cores}) {
        std::vector<double> times;
        for (int c = 0; c < 7; ++c) {
            drawCard();
            const auto start = Clock::now();
            const Book book = makeBook(runners, currentCardSeed(), BookRaces, threads);
            times.push_back(millisSince(start));
            if (book.races != BookRaces) {
                std::printf("impossible\n");
            }
        }
        std::sort(times.begin(), times.end());
        std::printf("  %2d thread%s: %7.1f ms%s\n", threads, threads == 1 ? " " : "s",
                    times[times.size() / 2], threads == cores ? " (all cores; target < 1000)" : "");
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
