// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic tickets over a small hand-made book: what placing takes, what a refusal leaves, what
// cancelling gives back, and what a finish with a dead heat pays into the results' credit.
#include "betting/exotic_tickets.h"
#include "betting/payouts.h"
#include "betting_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {
FinishingOrder finish(std::initializer_list<int32_t> places) {
    FinishingOrder f{};
    int i = 0;
    for (int32_t p : places) {
        f.place[i++] = p;
    }
    return f;
}

// Horses 5 and 3 (slots 4 and 2) share the first two places, half the races each way round;
// 7 is always third and 2 always fourth. The exacta 5-3 is priced (1 - take) / 0.5 - 1 = 0.56.
ExoticBook twoWayBook() {
    std::vector<FinishingOrder> orders;
    for (int k = 0; k < 50; ++k) {
        orders.push_back(finish({5, 4, 2, 6, 1, 7, 3, 8, 9, 10}));
        orders.push_back(finish({5, 4, 1, 6, 2, 7, 3, 8, 9, 10}));
    }
    return makeExoticBook(orders);
}

ExoticSlip slipOf(ExoticType type, std::initializer_list<int32_t> picks, bool box = false) {
    ExoticSlip slip{type, {0, 0, 0, 0}, 0, box};
    for (int32_t p : picks) {
        slip.picks[slip.picked++] = p;
    }
    return slip;
}

// A key of `key` in `place` with the runners `with`.
ExoticSlip keyOf(ExoticType type, int32_t key, int32_t place, std::initializer_list<int32_t> with) {
    ExoticSlip slip{type, {key, 0, 0, 0}, 1, false};
    slip.keyPlace = place;
    for (int32_t n : with) {
        slip.keyWith |= 1 << (n - 1);
    }
    return slip;
}

std::string ordersText(const ExoticOrder* orders, int32_t n, int32_t depth) {
    std::string s;
    for (int k = 0; k < n; ++k) {
        s += k ? " " : "";
        for (int i = 0; i < depth; ++i) {
            s += (i ? "-" : "") + std::to_string(orders[k].slot[i] + 1);
        }
    }
    return s;
}

class ExoticTicketsTest : public BettingFixture {
  protected:
    void SetUp() override {
        BettingFixture::SetUp();
        startGame(2);
    }
    const ExoticBook book = twoWayBook();
};

TEST_F(ExoticTicketsTest, ARefusedSlipTakesNothingAndHoldsNothing) {
    struct Case {
        ExoticSlip slip;
        int64_t stake;
        int32_t money;
        ExoticOutcome outcome;
    };
    const Case cases[] = {
        {slipOf(ExoticType::Trifecta, {5, 3}), 2, 1000, ExoticOutcome::TooFewPicks},
        {slipOf(ExoticType::Exacta, {5, 5}), 2, 1000, ExoticOutcome::TooFewPicks},
        {slipOf(ExoticType::Exacta, {5, 3}), 1, 1000, ExoticOutcome::StakeTooSmall},
        {slipOf(ExoticType::Exacta, {5, 3}), 1001, 5000, ExoticOutcome::StakeTooLarge},
        // 7 never wins nor is second: a box of 3, 5 and 7 holds orders with no chance.
        {slipOf(ExoticType::Trifecta, {5, 3, 7}, true), 2, 1000, ExoticOutcome::NotOffered},
        {slipOf(ExoticType::Exacta, {1, 2}), 2, 1000, ExoticOutcome::NotOffered},
        // The box's total, not its stake, is what the bankroll must hold.
        {slipOf(ExoticType::Exacta, {5, 3}, true), 10, 19, ExoticOutcome::NotEnoughMoney},
        // A key needs a partner for every other place, each of its orders priced and its whole
        // total in the bankroll.
        {keyOf(ExoticType::Trifecta, 5, 1, {3}), 2, 1000, ExoticOutcome::TooFewPicks},
        {keyOf(ExoticType::Exacta, 5, 1, {}), 2, 1000, ExoticOutcome::TooFewPicks},
        {keyOf(ExoticType::Exacta, 5, 1, {3, 7}), 2, 1000, ExoticOutcome::NotOffered},
        {keyOf(ExoticType::Trifecta, 7, 3, {3, 5}), 10, 19, ExoticOutcome::NotEnoughMoney},
        // A daily double without the next card's book cannot be priced.
        {slipOf(ExoticType::DailyDouble, {5, 3}), 2, 1000, ExoticOutcome::NoBook},
    };
    for (const Case& c : cases) {
        Player& ann = player(1);
        ann.money = c.money;
        EXPECT_EQ(placeExoticFor(1, book, c.slip, c.stake), c.outcome) << c.stake;
        EXPECT_EQ(ann.money, c.money);
        EXPECT_FALSE(exoticsOnCurrentRace(ann));
        EXPECT_NE(exoticRefusalText(c.outcome), nullptr);
    }
    EXPECT_EQ(placeExoticFor(1, ExoticBook{}, slipOf(ExoticType::Exacta, {5, 3}), 2),
              ExoticOutcome::NoBook);
    // The day's last race and the last race of a stakes round have no next race to pair.
    for (const auto& [race, round, stakesRace] : {std::tuple{10, 0, 0}, std::tuple{4, 2, 4}}) {
        settings.raceNumber = race;
        settings.stakesRound = round;
        settings.stakesRace = stakesRace;
        EXPECT_FALSE(dailyDoubleOnCard()) << race;
        EXPECT_EQ(placeExoticFor(1, book, slipOf(ExoticType::DailyDouble, {5, 3}), 2, &book),
                  ExoticOutcome::NotOnThisCard);
        EXPECT_EQ(player(1).money, 1000);
    }
}

// Daily doubles over two races with a dead heat in each: 5 and 3 level for the first race's
// lead, then 3 and 7 level for the second's. Each leg pays its share of the win, the first
// leg's share carried with the ticket; a beaten first leg carries nothing.
TEST_F(ExoticTicketsTest, ADailyDoubleCarriesItsFirstLegsShareToTheNextRace) {
    ASSERT_TRUE(dailyDoubleOnCard());
    // Both cards: 5 and 3 win half the races each, so every pair of them is 0.5 x 0.5 and
    // priced (1 - take) / 0.25 - 1 = 2.12.
    ASSERT_EQ(placeExoticFor(1, book, slipOf(ExoticType::DailyDouble, {5, 3}), 10, &book),
              ExoticOutcome::Accepted);
    ASSERT_EQ(placeExoticFor(2, book, slipOf(ExoticType::DailyDouble, {3, 3}), 4, &book),
              ExoticOutcome::Accepted);
    EXPECT_EQ(player(1).exotics.tickets[0].price[0], 212);
    EXPECT_EQ(player(1).money, 990);
    char s[48];
    exoticTicketText(player(1).exotics.tickets[0], s, sizeof s);
    EXPECT_STREQ(s, "DD 5-3 $10");

    finishRace({6, 5, 2, 7, 2, 8, 3, 9, 10, 4}); // 5 (slot 4) and 3 (slot 2) level for the lead
    keepExoticFinish();
    EXPECT_EQ(settlement(1).exotics, 0); // nothing is paid on the first leg
    carryDailyDoubles();
    ASSERT_EQ(player(1).doubles.count, 1);
    EXPECT_EQ(player(1).doubles.tickets[0].firstLegLevel, 2);
    ASSERT_EQ(player(2).doubles.count, 1);
    EXPECT_EQ(player(2).doubles.tickets[0].picks[0], 3);
    EXPECT_EQ(player(2).doubles.race, 2);

    // The next race: the per-race reset clears the race's tickets, not the doubles on it.
    clearBetsForNextRace();
    resetSettlements();
    settings.raceNumber = 2;
    ensureRaceCard(); // race 2's card, drawn ahead, comes; race 3's is drawn ahead of it
    EXPECT_EQ(exoticTicketsLine(player(1)), "DD 5-3 $10 2nd leg");
    ASSERT_EQ(placeExoticFor(2, book, slipOf(ExoticType::DailyDouble, {5, 5}), 2, &book),
              ExoticOutcome::Accepted);
    finishRace({6, 5, 2, 7, 3, 8, 2, 9, 10, 4}); // 3 (slot 2) and 7 (slot 6) level, 5 third
    keepExoticFinish();
    // Half of the first win by half of the second: 10 + floor(10 x 2.12 / 4).
    EXPECT_EQ(settlement(1).exotics, 15);
    EXPECT_EQ(settlement(2).exotics, 4 + 2);
    creditSettlements();
    EXPECT_EQ(player(1).money, 990 + 15);
    carryDailyDoubles();
    EXPECT_EQ(player(1).doubles.count, 0);
    EXPECT_EQ(player(2).doubles.count, 0); // the new double's 5 was beaten: nothing carried
}

TEST_F(ExoticTicketsTest, TicketsAreTakenWhenPlacedAndGivenBackWhenCancelled) {
    Player& ann = player(1);
    ASSERT_EQ(placeExoticFor(1, book, slipOf(ExoticType::Exacta, {5, 3}, true), 10),
              ExoticOutcome::Accepted);
    ASSERT_EQ(placeExoticFor(1, book, slipOf(ExoticType::Trifecta, {3, 5, 7}), 6),
              ExoticOutcome::Accepted);
    EXPECT_EQ(ann.money, 1000 - 20 - 6);
    char s[48];
    exoticTicketText(ann.exotics.tickets[0], s, sizeof s);
    EXPECT_STREQ(s, "EX box 5-3 $20");
    EXPECT_EQ(exoticTicketsLine(ann), "EX box 5-3 $20, TRI 3-5-7 $6");
    EXPECT_EQ(ann.exotics.tickets[0].price[0], 56);

    ASSERT_TRUE(cancelExoticFor(1, 0));
    EXPECT_EQ(ann.money, 1000 - 6);
    EXPECT_EQ(exoticTicketsLine(ann), "TRI 3-5-7 $6");
    EXPECT_FALSE(cancelExoticFor(1, 1));
    EXPECT_FALSE(cancelExoticFor(2, 0));

    // A ticket of an earlier race is not the current race's and cannot be cancelled for money.
    settings.raceNumber = 2;
    EXPECT_FALSE(exoticsOnCurrentRace(ann));
    EXPECT_FALSE(cancelExoticFor(1, 0));
    EXPECT_EQ(ann.money, 1000 - 6);

    settings.raceNumber = 1;
    for (int k = 1; k < EXOTIC_TICKETS_PER_RACE; ++k) {
        ASSERT_EQ(placeExoticFor(1, book, slipOf(ExoticType::Quinella, {3, 5}), 2),
                  ExoticOutcome::Accepted);
    }
    const int32_t full = ann.money;
    EXPECT_EQ(placeExoticFor(1, book, slipOf(ExoticType::Quinella, {3, 5}), 2),
              ExoticOutcome::TicketsFull);
    EXPECT_EQ(ann.money, full);
}

// 5 first, 3 and 7 level for second: the exacta 5-3 wins half the pool, the exacta 5-7 the
// other half, the box's 3-5 nothing; the results credit what the tickets return.
TEST_F(ExoticTicketsTest, ADeadHeatSharesThePoolAndTheCreditPaysIt) {
    ASSERT_EQ(placeExoticFor(1, book, slipOf(ExoticType::Exacta, {5, 3}, true), 10),
              ExoticOutcome::Accepted);
    ASSERT_EQ(placeExoticFor(2, book, slipOf(ExoticType::Quinella, {3, 5}), 100),
              ExoticOutcome::Accepted);
    ASSERT_EQ(placeExoticFor(2, book, slipOf(ExoticType::Trifecta, {5, 3, 7}), 10),
              ExoticOutcome::Accepted);
    const int32_t quinella = player(2).exotics.tickets[0].price[0];
    const int32_t trifecta = player(2).exotics.tickets[1].price[0];
    finishRace({6, 5, 3, 7, 1, 8, 3, 9, 10, 4});
    keepExoticFinish();
    // Stake 10 at 0.56, half the pool: 10 + floor(2.8).
    EXPECT_EQ(settlement(1).exotics, 12);
    // The quinella 3-5 is half a winner too (5 with 3, not 5 with 7); the trifecta 5-3-7 and
    // 5-7-3 each hold half of it.
    EXPECT_EQ(settlement(2).exotics,
              exoticReturn(100, quinella, 0.5) + exoticReturn(10, trifecta, 0.5));

    // The results' lots put 3 and 7 in an order; the pools were settled before them.
    runners[2].place = 2;
    keepExoticFinish();
    EXPECT_EQ(settlement(1).exotics, 12);

    std::string lines[3];
    ASSERT_EQ(exoticPaidLines(book, ExoticType::Exacta, lines, 3), 2);
    // The stake back whole and half the price: 2 + 2 x 0.56 / 2, as a $2 ticket is paid to the
    // dollar (exoticReturn(2, 56, 0.5) is $2).
    EXPECT_EQ(lines[0], "$2 Exacta 5-3 paid $2.56");
    EXPECT_EQ(lines[1], "$2 Exacta 5-7 not offered");
    // Level for second, the quinella has two winning pairs too (not one, nor none).
    ASSERT_EQ(exoticPaidLines(book, ExoticType::Quinella, lines, 3), 2);
    EXPECT_EQ(lines[0].rfind("$2 Quinella 5-3 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "$2 Quinella 5-7 not offered");

    creditSettlements();
    EXPECT_EQ(player(1).money, 1000 - 20 + 12);
}
// A key stands one horse in one place with any of its partners in the others: every such
// order once, none with a horse twice, the key never its own partner.
TEST(KeyOrders, CoverEachOrderOfThePartnersAroundTheKey) {
    struct Case {
        ExoticType type;
        int32_t key, place;
        std::initializer_list<int32_t> with;
        const char* orders;
    };
    const Case cases[] = {
        {ExoticType::Exacta, 5, 1, {3, 7}, "5-3 5-7"},
        {ExoticType::Exacta, 5, 2, {3, 5, 7}, "3-5 7-5"},
        {ExoticType::Trifecta, 7, 3, {3, 5}, "3-5-7 5-3-7"},
        {ExoticType::Trifecta, 1, 2, {2, 3, 4}, "2-1-3 2-1-4 3-1-2 3-1-4 4-1-2 4-1-3"},
        {ExoticType::Superfecta,
         10,
         4,
         {1, 2, 3},
         "1-2-3-10 1-3-2-10 2-1-3-10 2-3-1-10 3-1-2-10 "
         "3-2-1-10"},
        {ExoticType::Trifecta, 7, 1, {5}, ""},    // too few partners
        {ExoticType::Exacta, 5, 3, {3}, ""},      // no third place in an exacta
        {ExoticType::Quinella, 5, 1, {3}, ""},    // either order wins: nothing to key
        {ExoticType::DailyDouble, 5, 1, {3}, ""}, // one horse a race
        {ExoticType::Exacta, 11, 1, {3}, ""},     // off the card
    };
    for (const Case& c : cases) {
        const ExoticSlip slip = keyOf(c.type, c.key, c.place, c.with);
        ExoticOrder out[EXOTIC_ORDERS_MAX];
        const int32_t n = keyOrders(c.type, c.key, c.place, slip.keyWith, out);
        EXPECT_EQ(ordersText(out, n, exoticDepth(c.type)), c.orders) << c.key << " " << c.place;
    }
    // The wheel of a superfecta, the largest ticket: 9 x 8 x 7 orders, each different.
    ExoticOrder out[EXOTIC_ORDERS_MAX];
    ASSERT_EQ(keyOrders(ExoticType::Superfecta, 4, 2, 0x3FF, out), 504);
    std::set<std::string> seen;
    for (int k = 0; k < 504; ++k) {
        EXPECT_EQ(out[k].slot[1], 3);
        seen.insert(ordersText(out + k, 1, 4));
    }
    EXPECT_EQ(seen.size(), 504u);
}

// A key is priced order by order as a box is, costs its orders at the stake each, pays as the
// straight ticket of the order that won, and reads as a key or a wheel on the card.
TEST_F(ExoticTicketsTest, AKeyIsPricedTakenAndPaidOrderByOrder) {
    Player& ann = player(1);
    ASSERT_EQ(placeExoticFor(1, book, keyOf(ExoticType::Trifecta, 7, 3, {3, 5}), 4),
              ExoticOutcome::Accepted);
    ASSERT_EQ(placeExoticFor(2, book, slipOf(ExoticType::Trifecta, {5, 3, 7}), 4),
              ExoticOutcome::Accepted);
    const ExoticTicket& key = ann.exotics.tickets[0];
    EXPECT_EQ(key.orders, 2);
    EXPECT_EQ(ann.money, 1000 - 8);
    const ExoticQuote q = quoteExotic(book, keyOf(ExoticType::Trifecta, 7, 3, {3, 5}), 4);
    EXPECT_EQ(q.total, 8);
    EXPECT_EQ(key.price[0], q.price[0].hundredths);
    EXPECT_EQ(key.price[1], player(2).exotics.tickets[0].price[0]); // 5-3-7, second of the key
    char s[48];
    exoticTicketText(key, s, sizeof s);
    EXPECT_STREQ(s, "TRI key 7 3rd with 3-5 $8");

    finishRace({6, 5, 2, 7, 1, 8, 3, 9, 10, 4}); // 5, 3, 7
    keepExoticFinish();
    EXPECT_GT(settlement(2).exotics, 4);
    EXPECT_EQ(settlement(1).exotics, settlement(2).exotics);

    ExoticTicket wheel = key;
    wheel.keyWith = 0x3FF;
    exoticTicketText(wheel, s, sizeof s);
    EXPECT_STREQ(s, "TRI wheel 7 3rd $8");
}
// Once the first leg is run, the second leg's card shows what $2 on its winner with each horse
// would return, the figure the results then print; and what a player's own doubles would.
TEST_F(ExoticTicketsTest, WillPaysAfterTheFirstLegAreWhatTheResultsPay) {
    WillPays pays;
    EXPECT_FALSE(dailyDoubleWillPays(book, book, pays)); // race 1: no first leg yet
    ASSERT_EQ(placeExoticFor(1, book, slipOf(ExoticType::DailyDouble, {5, 3}), 10, &book),
              ExoticOutcome::Accepted);
    finishRace({6, 5, 2, 7, 1, 8, 3, 9, 10, 4}); // 5 wins alone
    keepExoticFinish();
    carryDailyDoubles();
    clearBetsForNextRace();
    resetSettlements();
    settings.raceNumber = 2;
    ensureRaceCard();

    ASSERT_TRUE(dailyDoubleWillPays(book, book, pays));
    EXPECT_EQ(pays.firstLegWinner, 5);
    // 5 then 3 or 5 then 5: 0.5 x 0.5, priced 2.12, $2 returns $6.24; 7 never wins.
    for (int y = 0; y < RUNNER_COUNT; ++y) {
        EXPECT_EQ(pays.cents[y], y == 2 || y == 4 ? 624 : 0) << y;
    }
    EXPECT_EQ(doublesReturnIfWins(player(1), 2), 10 + 21); // 10 + floor(10 x 2.12)
    EXPECT_EQ(doublesReturnIfWins(player(1), 4), 0);
    EXPECT_EQ(doublesReturnIfWins(player(2), 2), 0);

    finishRace({6, 5, 1, 7, 2, 8, 3, 9, 10, 4}); // 3 wins the second leg
    keepExoticFinish();
    std::string line;
    ASSERT_EQ(exoticPaidLines(book, ExoticType::DailyDouble, &line, 1, &book), 1);
    EXPECT_EQ(line, "$2 Daily double 5-3 paid $6.24");
    EXPECT_EQ(settlement(1).exotics, 31);

    // The next day's first race has no first leg before it.
    carryDailyDoubles();
    settings.raceNumber = 1;
    settings.day += 1;
    EXPECT_FALSE(dailyDoubleWillPays(book, book, pays));
}
} // namespace
