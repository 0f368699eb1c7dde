// SPDX-License-Identifier: GPL-3.0-or-later
// Exotic bets as rules: the exacta, quinella, trifecta, superfecta and daily double, priced
// from the finishing orders of a card's book less a take, boxed into the orders they cover,
// and settled with the pool shared among the orders a dead heat makes winners.
#pragma once

#include "race/race_engine.h"

#include <cstdint>
#include <vector>

enum class ExoticType : int32_t {
    Exacta = 1,  // the two picked first and second, in order
    Quinella,    // the two picked first and second, either order
    Trifecta,    // the three picked first to third, in order
    Superfecta,  // the four picked first to fourth, in order
    DailyDouble, // the picked horse wins this race, the other the next
};

// Exotic pools keep more than the win pool does, as at real tracks.
constexpr double ExoticTake = 0.22;
// The longest price, to 1. An order whose chance is too small for it to pay honestly is not
// offered.
constexpr int32_t ExoticLongestPrice = 9999;

// The horses a bet of `type` picks in one race (a daily double: one in each of two races).
int32_t exoticPicks(ExoticType type);
// The places an order of `type` covers in its race: 2, 2, 3, 4, and 1 for a daily double.
int32_t exoticDepth(ExoticType type);

// Picks in the order they must finish, by slot 0..9; entries past the type's picks are -1.
// A daily double's order is the slot in this race and the slot in the next.
struct ExoticOrder {
    int8_t slot[4];
};
ExoticOrder exoticOrder(int a, int b = -1, int c = -1, int d = -1);
bool operator==(const ExoticOrder& a, const ExoticOrder& b);

// The orders a box of `picks` covers: every order of its horses, 2 for an exacta, 6 for a
// trifecta and 24 for a superfecta, written to `out`; a quinella or a daily double has no box
// and is its one order. Picks that repeat a horse or are off the card give 0.
int32_t boxOrders(ExoticType type, const ExoticOrder& picks, ExoticOrder out[24]);

// The orders of the first `depth` places (1..4) a finish makes winners, each with its share of
// the pool: a dead heat covering the places its runners share wins in every order of them, and
// each order gets an equal share (two level for second make two winning exactas of one half).
// Returns how many were written (at most `capacity`); 0 when fewer runners finished.
struct WinningOrder {
    ExoticOrder order;
    double share;
};
int32_t winningOrders(const FinishingOrder& finish, int32_t depth, WinningOrder* out,
                      int32_t capacity);

// The share of the pool a bet on `order` wins in one race that finished `finish`: 0 when
// beaten. A quinella wins in either order; a daily double's first leg alone is asked here
// (the share of its slot's win), and the whole bet's share is the product of its two legs.
double exoticShare(ExoticType type, const ExoticOrder& order, const FinishingOrder& finish);

// What the book of one card knows for pricing exotics: the orders of its first places counted,
// a dead heat's orders by their shares, and a finishing-order model fitted to those counts
// when the book is made. An order's chance is built place by place, each place's chance given
// the places before it: the book's count where the places before were seen often, the model
// where they were not. Counts alone are too thin for most orders (a trifecta of 720 in 3,000
// races), and a price of 1 / chance overpays an order whose count came out low by luck.
// (Measured by bench_exotics against independent races.)
struct ExoticBook {
    int32_t races; // 0: no book
    double wins[RUNNER_COUNT];
    double exacta[RUNNER_COUNT][RUNNER_COUNT];
    double trifecta[RUNNER_COUNT][RUNNER_COUNT][RUNNER_COUNT];
    double fourth[RUNNER_COUNT];
    // The model: a weight a runner for second, third and fourth, each place taken among the
    // runners left in proportion to them (fitted to the book by maximum likelihood), and a
    // chance of winning judged from the second-place weights, which the few wins of an
    // outsider are too few to give alone.
    double placeWeight[3][RUNNER_COUNT];
    double winModel[RUNNER_COUNT];
};
ExoticBook makeExoticBook(const std::vector<FinishingOrder>& orders);

// The estimated chance that `order` wins a bet of `type` (not a daily double), and how often
// the book saw it (for a superfecta, how often it saw the order's first three).
double exoticChance(const ExoticBook& book, ExoticType type, const ExoticOrder& order);
// The estimated chance that `slot` wins its race, as the exotics price it (a daily double's
// leg): the book's wins drawn toward the model's for a runner that won only a few times.
double exoticWinChance(const ExoticBook& book, int slot);
double exoticSeen(const ExoticBook& book, ExoticType type, const ExoticOrder& order);

// A price to 1 in hundredths (2180 is 21.80 to 1), or not offered.
struct ExoticPrice {
    bool offered;
    int32_t hundredths;
};
// The fair price of `chance` less the take, cut down to the cent; not offered when it would
// pass the longest price.
ExoticPrice priceOfChance(double chance);
ExoticPrice exoticPrice(const ExoticBook& book, ExoticType type, const ExoticOrder& order);
// A daily double: the first race's book and slot, then the next race's; the two races are
// run apart, so the chance is the product of the two win chances.
ExoticPrice dailyDoublePrice(const ExoticBook& first, int firstSlot, const ExoticBook& next,
                             int nextSlot);

// What a winning ticket pays, stake included: stake + stake x price x share, cut down to whole
// dollars, never less than the stake back, held within the money range; 0 for a share of 0.
int32_t exoticReturn(int32_t stake, int32_t hundredths, double share);
