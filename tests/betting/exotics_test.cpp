// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic bets over small hand-made books: one where a single order always happens, one where
// two horses always dead-heat, orders never seen; boxes, the dead-heat shares and settlement.
#include "betting/exotics.h"

#include "data/money.h"
#include "race/race_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {
// A finish from the places of slots 0..9 (0: an empty slot). A place shared by k runners is
// the last place it covers, as the engine writes it.
FinishingOrder finish(std::initializer_list<int32_t> places) {
    FinishingOrder f{};
    int i = 0;
    for (int32_t p : places) {
        f.place[i++] = p;
    }
    return f;
}

// Slots 3, 1, 7, 2 first to fourth, the rest behind.
const FinishingOrder Fixed = finish({5, 2, 4, 1, 6, 7, 8, 3, 9, 10});
// Slots 0 and 1 level for the lead, then 2, 3, ...
const FinishingOrder LevelLead = finish({2, 2, 3, 4, 5, 6, 7, 8, 9, 10});
// Slot 0 first, slots 1 and 2 level for second.
const FinishingOrder LevelSecond = finish({1, 3, 3, 4, 5, 6, 7, 8, 9, 10});

TEST(Exotics, ABoxCoversEveryOrderOfItsHorsesOnce) {
    struct Case {
        ExoticType type;
        ExoticOrder picks;
        int32_t orders;
    };
    const Case cases[] = {
        {ExoticType::Exacta, exoticOrder(4, 2), 2},
        {ExoticType::Quinella, exoticOrder(4, 2), 1},
        {ExoticType::Trifecta, exoticOrder(1, 5, 7), 6},
        {ExoticType::Superfecta, exoticOrder(9, 0, 3, 6), 24},
        {ExoticType::DailyDouble, exoticOrder(3, 3), 1}, // the same saddle number in two races
        {ExoticType::Trifecta, exoticOrder(1, 5, 1), 0}, // a horse picked twice
        {ExoticType::Exacta, exoticOrder(1, 10), 0},     // off the card
    };
    for (const Case& c : cases) {
        ExoticOrder out[24];
        const int32_t n = boxOrders(c.type, c.picks, out);
        ASSERT_EQ(n, c.orders) << static_cast<int>(c.type);
        std::set<std::vector<int8_t>> distinct;
        for (int k = 0; k < n; ++k) {
            distinct.insert(std::vector<int8_t>(out[k].slot, out[k].slot + 4));
            for (int p = 0; p < exoticPicks(c.type); ++p) {
                EXPECT_NE(std::find(c.picks.slot, c.picks.slot + 4, out[k].slot[p]),
                          c.picks.slot + 4);
            }
        }
        EXPECT_EQ(static_cast<int32_t>(distinct.size()), n);
    }
}

TEST(Exotics, DeadHeatsMakeEveryTiedOrderAWinnerAndShareThePool) {
    struct Case {
        const char* what;
        const FinishingOrder& race;
        ExoticType type;
        ExoticOrder order;
        double share;
    };
    const Case cases[] = {
        {"plain exacta", Fixed, ExoticType::Exacta, exoticOrder(3, 1), 1.0},
        {"exacta the wrong way round", Fixed, ExoticType::Exacta, exoticOrder(1, 3), 0.0},
        {"quinella either way", Fixed, ExoticType::Quinella, exoticOrder(1, 3), 1.0},
        {"superfecta", Fixed, ExoticType::Superfecta, exoticOrder(3, 1, 7, 2), 1.0},
        {"superfecta, fourth wrong", Fixed, ExoticType::Superfecta, exoticOrder(3, 1, 7, 0), 0.0},
        {"level for second: one of two exactas", LevelSecond, ExoticType::Exacta, exoticOrder(0, 2),
         0.5},
        {"level for second: the other", LevelSecond, ExoticType::Exacta, exoticOrder(0, 1), 0.5},
        {"level for second: a quinella of two", LevelSecond, ExoticType::Quinella,
         exoticOrder(2, 0), 0.5},
        {"level for the lead: exacta either way", LevelLead, ExoticType::Exacta, exoticOrder(1, 0),
         0.5},
        {"level for the lead: the quinella has it whole", LevelLead, ExoticType::Quinella,
         exoticOrder(1, 0), 1.0},
        {"level for the lead: trifecta", LevelLead, ExoticType::Trifecta, exoticOrder(0, 1, 2),
         0.5},
        {"level for the lead: daily double leg", LevelLead, ExoticType::DailyDouble,
         exoticOrder(1, 4), 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(exoticShare(c.type, c.order, c.race), c.share) << c.what;
    }
    // However the heat falls, the winning orders share one whole pool.
    WinningOrder won[720];
    const FinishingOrder threeLevelForThird = finish({1, 2, 5, 5, 5, 6, 7, 8, 9, 10});
    const int32_t n = winningOrders(threeLevelForThird, 4, won, 720);
    EXPECT_EQ(n, 6); // 2, 3 or 4 third, another of them fourth
    double total = 0.0;
    for (int k = 0; k < n; ++k) {
        total += won[k].share;
    }
    EXPECT_DOUBLE_EQ(total, 1.0);
    // A field too small for the bet has no winning order.
    EXPECT_EQ(winningOrders(finish({1, 2, 3}), 4, won, 720), 0);
}

TEST(Exotics, ABookWhereOneOrderAlwaysHappensPricesItAtEvensLessTheTakeAndNoOtherOrder) {
    const ExoticBook book = makeExoticBook(std::vector<FinishingOrder>(400, Fixed));
    struct Case {
        ExoticType type;
        ExoticOrder order;
        bool offered;
    };
    const Case cases[] = {
        {ExoticType::Exacta, exoticOrder(3, 1), true},
        {ExoticType::Exacta, exoticOrder(1, 3), false},
        {ExoticType::Quinella, exoticOrder(1, 3), true},
        {ExoticType::Trifecta, exoticOrder(3, 1, 7), true},
        {ExoticType::Trifecta, exoticOrder(3, 7, 1), false},
        {ExoticType::Superfecta, exoticOrder(3, 1, 7, 2), true},
        {ExoticType::Superfecta, exoticOrder(3, 1, 2, 7), false},
        {ExoticType::Superfecta, exoticOrder(0, 4, 5, 6), false},
    };
    for (const Case& c : cases) {
        const ExoticPrice price = exoticPrice(book, c.type, c.order);
        EXPECT_EQ(price.offered, c.offered)
            << static_cast<int>(c.type) << " " << int{c.order.slot[0]};
        if (c.offered) {
            // A sure thing pays no more than the stake back once the take is out.
            EXPECT_EQ(price.hundredths, 0);
            EXPECT_EQ(exoticReturn(10, price.hundredths, 1.0), 10);
        }
    }
}

TEST(Exotics, ABookWhereTwoAlwaysDeadHeatSplitsTheirExactasAndNotTheirQuinella) {
    const ExoticBook book = makeExoticBook(std::vector<FinishingOrder>(1000, LevelLead));
    EXPECT_DOUBLE_EQ(exoticChance(book, ExoticType::Exacta, exoticOrder(0, 1)), 0.5);
    EXPECT_DOUBLE_EQ(exoticChance(book, ExoticType::Exacta, exoticOrder(1, 0)), 0.5);
    EXPECT_DOUBLE_EQ(exoticChance(book, ExoticType::Quinella, exoticOrder(0, 1)), 1.0);
    EXPECT_DOUBLE_EQ(book.wins[0], 500.0);
    // Priced at a half less the take: 0.78 / 0.5 - 1 = 0.56 to 1. Paid half of it, as the pool
    // is shared with the other order: $100 gains $28.
    const ExoticPrice exacta = exoticPrice(book, ExoticType::Exacta, exoticOrder(0, 1));
    ASSERT_TRUE(exacta.offered);
    EXPECT_EQ(exacta.hundredths, 56);
    EXPECT_EQ(exoticReturn(100, exacta.hundredths,
                           exoticShare(ExoticType::Exacta, exoticOrder(0, 1), LevelLead)),
              128);
    // The daily double of a horse that wins half its races twice over.
    const ExoticPrice dd = dailyDoublePrice(book, 0, book, 1);
    ASSERT_TRUE(dd.offered);
    EXPECT_EQ(dd.hundredths, 212); // 0.78 / 0.25 - 1
}

// The sum of every order's chance for `type` (an exacta, trifecta or superfecta).
double totalChance(const ExoticBook& book, ExoticType type) {
    const int n = exoticPicks(type);
    double total = 0.0;
    for (int a = 0; a < RUNNER_COUNT; ++a) {
        for (int b = 0; b < RUNNER_COUNT; ++b) {
            for (int c = n < 3 ? -1 : 0; c < (n < 3 ? 0 : RUNNER_COUNT); ++c) {
                for (int d = n < 4 ? -1 : 0; d < (n < 4 ? 0 : RUNNER_COUNT); ++d) {
                    total += exoticChance(book, type, exoticOrder(a, b, c, d));
                }
            }
        }
    }
    return total;
}

TEST(Exotics, AnOrderTheBookNeverSawIsPricedByTheModelAndTheChancesStillAddUpToOne) {
    // Four orders of the same five horses in front: slot 3 is fourth three races in four and
    // slot 4 the fourth, the rest never near.
    std::vector<FinishingOrder> orders;
    for (int k = 0; k < 100; ++k) {
        orders.push_back(finish({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        orders.push_back(finish({2, 1, 3, 5, 4, 6, 7, 8, 9, 10}));
        orders.push_back(finish({1, 3, 2, 4, 5, 6, 7, 8, 9, 10}));
        orders.push_back(finish({3, 2, 1, 4, 5, 6, 7, 8, 9, 10}));
    }
    const ExoticBook book = makeExoticBook(orders);
    // Never seen: 1 first and 2 second, or 2 first and 0 second.
    struct Case {
        ExoticType type;
        ExoticOrder order;
    };
    const Case unseen[] = {
        {ExoticType::Exacta, exoticOrder(1, 2)},
        {ExoticType::Trifecta, exoticOrder(1, 2, 0)},
        {ExoticType::Trifecta, exoticOrder(2, 0, 1)},
        {ExoticType::Superfecta, exoticOrder(1, 2, 0, 3)},
    };
    for (const Case& c : unseen) {
        EXPECT_EQ(exoticSeen(book, c.type, c.order), 0.0);
        EXPECT_TRUE(exoticPrice(book, c.type, c.order).offered) << int{c.order.slot[0]};
        EXPECT_LT(exoticChance(book, c.type, c.order), 0.1);
    }
    // The fourth as often as each runner left was fourth; never for a runner never near.
    EXPECT_GT(exoticChance(book, ExoticType::Superfecta, exoticOrder(0, 1, 2, 3)),
              2.0 * exoticChance(book, ExoticType::Superfecta, exoticOrder(0, 1, 2, 4)));
    EXPECT_GT(exoticChance(book, ExoticType::Superfecta, exoticOrder(0, 1, 2, 4)), 0.0);
    EXPECT_EQ(exoticChance(book, ExoticType::Superfecta, exoticOrder(0, 1, 2, 5)), 0.0);
    EXPECT_FALSE(exoticPrice(book, ExoticType::Superfecta, exoticOrder(0, 1, 2, 5)).offered);
    for (ExoticType type : {ExoticType::Exacta, ExoticType::Trifecta, ExoticType::Superfecta}) {
        EXPECT_NEAR(totalChance(book, type), 1.0, 1e-9) << static_cast<int>(type);
    }
}

TEST(Exotics, WhereTheBookSawAnOrderOftenItsCountIsTheChance) {
    // 0-1-2 two races in three, 1-0-2 the third, over enough races that the counts rule.
    std::vector<FinishingOrder> orders;
    for (int k = 0; k < 20000; ++k) {
        orders.push_back(k % 3 == 2 ? finish({2, 1, 3, 4, 5, 6, 7, 8, 9, 10})
                                    : finish({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
    const ExoticBook book = makeExoticBook(orders);
    const double counted = book.trifecta[0][1][2] / book.races;
    EXPECT_NEAR(exoticChance(book, ExoticType::Trifecta, exoticOrder(0, 1, 2)), counted, 0.01);
    EXPECT_NEAR(exoticChance(book, ExoticType::Exacta, exoticOrder(1, 0)), 1.0 - counted, 0.01);
    EXPECT_NEAR(exoticWinChance(book, 0), counted, 0.01);
}

TEST(Exotics, AnOrderTheModelGivesTooSmallAChanceForTheLongestPriceIsNotOffered) {
    // Slot 5 is second once in 1,000 races and never wins: its win chance is the model's,
    // far under what 9,999-1 pays for, though not nothing.
    std::vector<FinishingOrder> orders(999, Fixed);
    orders.push_back(finish({5, 4, 3, 1, 6, 2, 8, 7, 9, 10}));
    const ExoticBook book = makeExoticBook(orders);
    const ExoticOrder outsider = exoticOrder(5, 1);
    EXPECT_GT(exoticChance(book, ExoticType::Exacta, outsider), 0.0);
    EXPECT_LT(exoticChance(book, ExoticType::Exacta, outsider), 0.78 / 10000.0);
    EXPECT_FALSE(exoticPrice(book, ExoticType::Exacta, outsider).offered);
    EXPECT_FALSE(dailyDoublePrice(book, 5, book, 3).offered);
    EXPECT_TRUE(exoticPrice(book, ExoticType::Exacta, exoticOrder(3, 5)).offered);
}

TEST(Exotics, PricesAreCappedAndReturnsCutDownNeverBelowTheStake) {
    // The longest price and what is past it.
    EXPECT_TRUE(priceOfChance(0.78 / 10000.0 + 1e-9).offered);
    EXPECT_FALSE(priceOfChance(0.78 / 10000.0 - 1e-9).offered);
    EXPECT_FALSE(priceOfChance(0.0).offered);
    EXPECT_EQ(priceOfChance(0.03).hundredths, 2500); // 0.78 / 0.03 - 1 = 25
    struct Case {
        int32_t stake, hundredths;
        double share;
        int32_t paid;
    };
    const Case cases[] = {
        {2, 2080, 1.0, 43},                    // 2 + 41.60, cut down
        {2, 2080, 0.5, 22},                    // half the price: 2 + 20.80
        {5, 3, 1.0, 5},                        // a gain under a dollar: the stake back
        {10, 0, 1.0, 10},                      // no gain at all
        {10, 500, 0.0, 0},                     // beaten
        {MoneyLimit, 999900, 1.0, MoneyLimit}, // held in the money range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exoticReturn(c.stake, c.hundredths, c.share), c.paid)
            << c.stake << " at " << c.hundredths << " x " << c.share;
    }
}
} // namespace
