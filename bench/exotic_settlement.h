// SPDX-License-Identifier: GPL-3.0-or-later
// The exotic bets of a run of cards settled by races their books never ran: every offered order
// of every type backed for $100 in each settlement race, and what each type returns per $1
// staked, over all its offered orders and over the most likely tenth of them, with standard
// errors across cards. Shared by bench_exotics and bench_book, which draw the cards.
#pragma once

#include "betting/exotics.h"
#include "race/race_engine.h"

#include <cstdint>
#include <vector>

namespace bench {
// `races` races of `field` on the book's threads, race i seeded seedOf(base, i), in race order.
std::vector<FinishingOrder> runRaces(const RaceField& field, int32_t races,
                                     uint32_t (*seedOf)(uint32_t, int32_t), uint32_t base);

// A settlement race's seed: its own base mixed with the index, never a book's.
uint32_t settlementSeed(uint32_t base, int32_t index);

class ExoticSettlement {
  public:
    // The next card drawn: its exotic book and its settlement races. A card is settled when the
    // one after it comes, since its daily double's second leg is that card's race; so the last
    // card added only serves as the next.
    void addCard(const ExoticBook& book, std::vector<FinishingOrder> settlement);
    int32_t cardsSettled() const { return settled_; }

    // The table: a line a type, its return overall, on the top tenth and on the bottom tenth,
    // +- one standard error over cards, and the share of its orders not offered.
    void print() const;

    static constexpr int32_t Stake = 100;
    static constexpr int TypeCount = 5; // exacta, quinella, trifecta, superfecta, daily double

    struct Tally {
        // Per card: what was returned per $1 staked, less the dollar, over all offered orders,
        // over the most likely tenth and over the least likely tenth.
        std::vector<double> all, top, bottom;
        double offered = 0, orders = 0;
    };

  private:
    Tally tallies_[TypeCount];
    bool pending_ = false;
    ExoticBook book_{};
    std::vector<FinishingOrder> settlement_;
    int32_t settled_ = 0;
};
} // namespace bench
