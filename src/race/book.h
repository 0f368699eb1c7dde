// SPDX-License-Identifier: GPL-3.0-or-later
// The book: a card's race run thousands of times off screen with the default camera, counting
// how often each runner wins, finishes in the first two and in the first three. Made on worker
// threads when a card is drawn in Honest book mode; the same card from the same seed gives the
// same book whatever the machine and however many threads make it.
#pragma once

#include "betting/exotics.h"
#include "race/race_engine.h"

#include <cstdint>
#include <vector>

constexpr int32_t BookRaces = 3000;

struct Book {
    int32_t races; // 0: no book
    // Finishes of each slot in the first one, two and three places. Runners that finished
    // level share the places they cover: two level for the lead have half a win each.
    double wins[RUNNER_COUNT];
    double topTwo[RUNNER_COUNT];
    double topThree[RUNNER_COUNT];
};

// The seed of a card: its race (year, month, day, race number) and its field as drawn (each
// slot's horse, name and attributes), mixed; nothing is drawn from the game's generator, so
// the game's stream is the same in both odds modes.
uint32_t cardSeed(const RaceField& field, int32_t year, int32_t month, int32_t day,
                  int32_t raceNumber);
// The seed of simulated race `index` of the card seeded `card`.
uint32_t bookRaceSeed(uint32_t card, int32_t index);

// Runs `races` races of `field` on `threads` threads (at least one), each race with its own
// seed, and counts them in race order. Called by the background job, the tests and bench_book.
Book makeBook(const RaceField& field, uint32_t card, int32_t races, int32_t threads);
// The same races, also kept as the exotic pools' book of finishing orders (into `exotics`).
Book makeBook(const RaceField& field, uint32_t card, int32_t races, int32_t threads,
              ExoticBook& exotics);

// The book counted from races already run, in their order: what makeBook counts. Called by
// bench_book, which settles the exotic bets by the same races as the win, place and show.
Book countBook(const std::vector<FinishingOrder>& orders);

// Worker threads the game makes its books with: the cores the calling thread may run on (its
// affinity), 1..16.
int32_t bookThreads();

// ---- The current card's book, made in the background ----

// Starts making the book of the card on the runners, if the card has none yet (in both odds
// modes: the exotic pools are priced from it; Classic mode's win, place and show odds are not) (a
// card is known by data/race_card.h's cardsDrawn). Cheap when nothing is to do; called by every
// reader below.
void startBookForCard();
// The current card's book once it is complete, else nullptr (still making, or Classic mode).
const Book* readyBook();
// True while the current card's book is being made.
bool bookBeingMade();
// Waits until the current card's book is complete (starting it if need be) and returns it;
// nullptr in Classic mode. Called before the race starts and before a bet is offered.
const Book* waitForBook();

// The current card's exotic book once its book is complete, else nullptr; and the same waiting
// for it. In both odds modes.
const ExoticBook* readyExoticBook();
const ExoticBook* waitForExoticBook();

// The exotic book of the card drawn ahead (data/race_card.h's cardAhead), made in the
// background from the first call once the current card's is complete: nullptr until then or
// with no card ahead; and the same waiting for it. When the card ahead comes, its book is the
// current one.
const ExoticBook* readyAheadExoticBook();
const ExoticBook* waitForAheadExoticBook();
// In Honest book mode, starts making the book of the card drawn ahead on low-priority workers
// once the current card's is complete (taking it in when done); nothing to do without a card
// ahead, or in Classic mode, whose odds never wait for a book. Called every
// frame of the race and of its results, so the next card comes with its odds made.
void makeNextCardsBook();
// The book of the race before the current one on the same day (the first leg of a daily
// double), when it was made in this run; else nullptr.
const ExoticBook* previousExoticBook();

// Waits for any book being made and forgets the book, for the per-run reset and test fixtures.
void resetBook();
