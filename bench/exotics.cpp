// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic prices benchmark: cards drawn from the shipped pool, each with its book of races,
// every offered order of every exotic bet backed for $100, and the bets settled by races run
// independently of the book. Prints what each bet type returns per $1 staked, over all the
// offered orders and over the most likely tenth of them, with standard errors across cards,
// the share of orders not offered, and the time the estimate takes beside the races.
//
//   bench_exotics [CARDS [BOOK_RACES [SETTLEMENT_RACES [honest]]]]     (300, 3000, 2000)
//
// Cards are drawn as Classic mode draws them, or with "honest" as Honest book mode does (its
// fields are chosen open); exotics are offered in both.
#include "bench_cards.h"
#include "exotic_settlement.h"

#include "betting/exotics.h"
#include "data/options_file.h"
#include "race/book.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using bench::Clock;
using bench::drawCard;
using bench::millisSince;
using bench::nextSeed;

// The card on the runners: its book of `bookRaces` races, as the exotic pools' book (timed into
// `estimateMs`), and its settlement races.
void addDrawnCard(bench::ExoticSettlement& settlement, int32_t bookRaces, int32_t settleRaces,
                  double& estimateMs) {
    RaceField field{};
    std::memcpy(field, runners, sizeof field);
    const uint32_t card = nextSeed();
    const std::vector<FinishingOrder> bookOrders =
        bench::runRaces(field, bookRaces, bookRaceSeed, card);
    std::vector<FinishingOrder> races =
        bench::runRaces(field, settleRaces, bench::settlementSeed, nextSeed());
    const auto estimate = Clock::now();
    const ExoticBook book = makeExoticBook(bookOrders);
    estimateMs += millisSince(estimate);
    settlement.addCard(book, std::move(races));
}
} // namespace

int main(int argc, char** argv) {
    const int cards = argc > 1 ? std::max(2, std::atoi(argv[1])) : 300;
    const int32_t bookRaces = argc > 2 ? std::max(1, std::atoi(argv[2])) : BookRaces;
    const int32_t settleRaces = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2000;
    const bool honest = argc > 4 && std::strcmp(argv[4], "honest") == 0;
    const bench::PoolFolder pool;
    oddsMode = honest ? OddsMode::HonestBook : OddsMode::Classic;
    bench::ExoticSettlement settlement;
    double estimateMs = 0.0;
    const auto start = Clock::now();

    // Each card with its book and its settlement races; the daily double pairs a card with the
    // next one drawn.
    drawCard();
    addDrawnCard(settlement, bookRaces, settleRaces, estimateMs);
    for (int c = 0; c < cards; ++c) {
        drawCard();
        addDrawnCard(settlement, bookRaces, settleRaces, estimateMs);
        if ((c + 1) % 50 == 0) {
            std::fprintf(stderr, "  %d cards, %.0f s\n", c + 1, millisSince(start) / 1000.0);
        }
    }

    std::printf("%d %s cards from the shipped pool, %d book races and %d independent races a card, "
                "take %.0f %%, $%d on every offered order (%.0f s)\n",
                cards, honest ? "Honest-book" : "Classic", bookRaces, settleRaces,
                100.0 * ExoticTake, bench::ExoticSettlement::Stake, millisSince(start) / 1000.0);
    settlement.print();
    std::printf("  the estimate: %.2f ms a card, beside the races of its book\n",
                estimateMs / (cards + 1));
    return 0;
}
