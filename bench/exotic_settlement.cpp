// SPDX-License-Identifier: GPL-3.0-or-later
// The exotic bets of a run of cards settled by independent races, for bench_exotics and
// bench_book.
#include "exotic_settlement.h"

#include "race/book.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

namespace bench {
namespace {
using Tally = ExoticSettlement::Tally;
constexpr int32_t Stake = ExoticSettlement::Stake;
constexpr int TypeCount = ExoticSettlement::TypeCount;
const char* const TypeNames[TypeCount] = {"exacta", "quinella", "trifecta", "superfecta",
                                          "daily double"};

// Every order of a type on a ten-runner card, by slots.
std::vector<ExoticOrder> allOrders(ExoticType type) {
    // Ten runners give 90 exactas, 45 quinellas, 720 trifectas, 5,040 superfectas and 100 daily
    // doubles.
    std::vector<ExoticOrder> out;
    const int32_t picks = exoticPicks(type);
    for (int a = 0; a < RUNNER_COUNT; ++a) {
        for (int b = 0; b < RUNNER_COUNT; ++b) {
            // The two legs are different races, so the same slot may win both and a == b stays in.
            if (type == ExoticType::DailyDouble) {
                out.push_back(exoticOrder(a, b));
                continue;
            }
            // A quinella has no order, so each pair is listed once with the lower slot first;
            // settle() sorts its winners the same way to find them.
            if (b == a || (type == ExoticType::Quinella && b < a)) {
                continue;
            }
            if (picks == 2) {
                out.push_back(exoticOrder(a, b));
                continue;
            }
            for (int c = 0; c < RUNNER_COUNT; ++c) {
                if (c == a || c == b) {
                    continue;
                }
                if (picks == 3) {
                    out.push_back(exoticOrder(a, b, c));
                    continue;
                }
                for (int d = 0; d < RUNNER_COUNT; ++d) {
                    if (d != a && d != b && d != c) {
                        out.push_back(exoticOrder(a, b, c, d));
                    }
                }
            }
        }
    }
    return out;
}

// The chance comes from the book and only ranks the orders; what they return is decided by the
// settlement races. When a single order is offered it is both top and bottom.
struct Priced {
    ExoticOrder order;
    ExoticPrice price;
    double chance;
    bool top;    // among the most likely tenth of the offered orders
    bool bottom; // among the least likely tenth: where a model overpays, if anywhere
};

// One card's entry: $1,000 staked and $800 back adds -0.2. A card with nothing staked adds no
// entry, so it neither divides by zero nor pulls the mean towards nought.
void add(std::vector<double>& returns, double staked, double back) {
    if (staked > 0) {
        returns.push_back(back / staked - 1.0);
    }
}

// The error is the sample deviation over the root of the count: returns of -0.1 and -0.3 give a
// mean of -0.2 and an error of 0.1. A single card gives an error of 0.
void meanAndError(const std::vector<double>& v, double& mean, double& error) {
    mean = error = 0.0;
    if (v.empty()) {
        return;
    }
    for (double x : v) {
        mean += x;
    }
    mean /= static_cast<double>(v.size());
    double var = 0.0;
    for (double x : v) {
        var += (x - mean) * (x - mean);
    }
    error = v.size() > 1
                ? std::sqrt(var / static_cast<double>(v.size() - 1) / static_cast<double>(v.size()))
                : 0.0;
}

std::vector<Priced> priceOrders(ExoticType type, const ExoticBook& book, const ExoticBook& next,
                                Tally& tally) {
    std::vector<Priced> priced;
    for (const ExoticOrder& order : allOrders(type)) {
        Priced p{order, {}, 0.0, false, false};
        if (type == ExoticType::DailyDouble) {
            p.price = dailyDoublePrice(book, order.slot[0], next, order.slot[1]);
            // The legs are separate races, so their chances multiply.
            p.chance = exoticWinChance(book, order.slot[0]) * exoticWinChance(next, order.slot[1]);
        } else {
            p.price = exoticPrice(book, type, order);
            p.chance = exoticChance(book, type, order);
        }
        tally.orders += 1;
        if (p.price.offered) {
            tally.offered += 1;
            priced.push_back(p);
        }
    }
    std::vector<Priced*> byChance;
    // These pointers reach into priced, which must not grow from here on.
    for (Priced& p : priced) {
        byChance.push_back(&p);
    }
    std::sort(byChance.begin(), byChance.end(),
              [](const Priced* a, const Priced* b) { return a->chance > b->chance; });
    // 720 offered orders mark 72 at each end, and fewer than ten still mark one. With none
    // offered, the loop's own bound keeps it from running.
    const size_t tenth = std::max<size_t>(1, byChance.size() / 10);
    for (size_t k = 0; k < std::min(tenth, byChance.size()); ++k) {
        byChance[k]->top = true;
        byChance[byChance.size() - 1 - k]->bottom = true;
    }
    return priced;
}

// Reads the slots as base-11 digits, each one higher than its slot, so that -1 becomes 0. Slots 2,
// 0, 5, 1 give digits 3, 1, 6, 2 and the key 4182. Four slots stay below 11^4, the size of the
// table in settle().
int32_t keyOf(const ExoticOrder& o) {
    int32_t key = 0;
    for (int8_t slot : o.slot) {
        key = key * 11 + (slot + 1);
    }
    return key;
}

// What the offered orders of one type return over the settlement races of a card: every
// order is staked in every race, and each race pays the offered orders among its winners.
void settle(ExoticType type, const std::vector<Priced>& priced,
            const std::vector<FinishingOrder>& races, const std::vector<FinishingOrder>& nextRaces,
            Tally& tally) {
    // From an order's key to its place in priced; -1 marks an order that was not offered.
    std::vector<int32_t> index(11 * 11 * 11 * 11, -1);
    double topOrders = 0, bottomOrders = 0;
    for (size_t k = 0; k < priced.size(); ++k) {
        index[keyOf(priced[k].order)] = static_cast<int32_t>(k);
        topOrders += priced[k].top ? 1 : 0;
        bottomOrders += priced[k].bottom ? 1 : 0;
    }
    const double n = static_cast<double>(races.size());
    const double staked = Stake * n * static_cast<double>(priced.size());
    const double stakedTop = Stake * n * topOrders;
    const double stakedBottom = Stake * n * bottomOrders;
    double back = 0, backTop = 0, backBottom = 0;
    // 10 * 9 * 8 * 7 = 5,040 orders of four runners out of ten; the buffers are reused from race
    // to race.
    std::vector<WinningOrder> won(5040), wonNext(5040);
    const int32_t depth = exoticDepth(type);
    for (size_t r = 0; r < races.size(); ++r) {
        const int32_t count = winningOrders(races[r], depth, won.data(), 5040);
        // Race r of this card is paired with race r of the next, so nextRaces must be at least as
        // long as races. Other types get a count of 1, which runs the inner loop once.
        const int32_t countNext = type == ExoticType::DailyDouble
                                      ? winningOrders(nextRaces[r], 1, wonNext.data(), 5040)
                                      : 1;
        for (int k = 0; k < count; ++k) {
            for (int j = 0; j < countNext; ++j) {
                ExoticOrder order = won[k].order;
                double share = won[k].share;
                if (type == ExoticType::DailyDouble) {
                    order = exoticOrder(order.slot[0], wonNext[j].order.slot[0]);
                    // Half a share in each leg leaves a quarter of the double.
                    share *= wonNext[j].share;
                } else if (type == ExoticType::Quinella) {
                    std::sort(order.slot, order.slot + 2);
                }
                const int32_t at = index[keyOf(order)];
                // Nothing was staked on this order, so it must pay nothing either.
                if (at < 0) {
                    continue;
                }
                const double paid = exoticReturn(Stake, priced[at].price.hundredths, share);
                back += paid;
                backTop += priced[at].top ? paid : 0;
                backBottom += priced[at].bottom ? paid : 0;
            }
        }
    }
    add(tally.all, staked, back);
    add(tally.top, stakedTop, backTop);
    add(tally.bottom, stakedBottom, backBottom);
}
} // namespace

// Worker t runs every threads-th race from t on: with four workers, worker 1 takes races 1, 5, 9.
// No two write the same element, so no lock is needed, and a seed depends on the index alone, so
// the thread count doesn't change the results. seedOf is called from several threads at once.
std::vector<FinishingOrder> runRaces(const RaceField& field, int32_t races,
                                     uint32_t (*seedOf)(uint32_t, int32_t), uint32_t base) {
    std::vector<FinishingOrder> orders(static_cast<size_t>(races));
    const int32_t threads = bookThreads();
    std::vector<std::thread> workers;
    for (int32_t t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int32_t i = t; i < races; i += threads) {
                orders[i] = runWholeRace(field, seedOf(base, i));
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    return orders;
}

uint32_t settlementSeed(uint32_t base, int32_t index) {
    return bookRaceSeed(base ^ 0x5EED5EEDu, index + 1000003);
}

// The first call only stores its card. Each later one settles the stored card, with the new one as
// second leg, and then takes its place; storing sooner would lose the card still to be settled.
void ExoticSettlement::addCard(const ExoticBook& book, std::vector<FinishingOrder> settlement) {
    if (pending_) {
        for (int t = 0; t < TypeCount; ++t) {
            // The enum's values start at 1, the tallies and TypeNames at 0, in the same order.
            const ExoticType type = static_cast<ExoticType>(t + 1);
            const std::vector<Priced> priced = priceOrders(type, book_, book, tallies_[t]);
            settle(type, priced, settlement_, settlement, tallies_[t]);
        }
        ++settled_;
    }
    pending_ = true;
    book_ = book;
    settlement_ = std::move(settlement);
}

void ExoticSettlement::print() const {
    std::printf("  %-13s %20s %20s %20s %12s\n", "bet", "return (all)", "return (top tenth)",
                "(bottom tenth)", "not offered");
    for (int t = 0; t < TypeCount; ++t) {
        double m, e, mt, et, mb, eb;
        meanAndError(tallies_[t].all, m, e);
        meanAndError(tallies_[t].top, mt, et);
        meanAndError(tallies_[t].bottom, mb, eb);
        // Tallies hold fractions, printed as percentages. With 72 of 90 orders offered the last
        // column shows 20.0%; the floor of 1 avoids dividing by zero before any card is settled.
        std::printf(
            "  %-13s %+8.1f%% +- %4.1f%% %+8.1f%% +- %4.1f%% %+8.1f%% +- %4.1f%% %11.1f%%\n",
            TypeNames[t], 100 * m, 100 * e, 100 * mt, 100 * et, 100 * mb, 100 * eb,
            100.0 * (1.0 - tallies_[t].offered / std::max(1.0, tallies_[t].orders)));
    }
}
} // namespace bench
