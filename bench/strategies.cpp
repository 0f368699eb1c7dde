// SPDX-License-Identifier: GPL-3.0-or-later
// Strategy benchmark: what a sharp bettor's and a sharp owner's ways of playing return against
// races the book never ran, in Honest book and in Classic mode, each with its standard error.
// Bettors: every offered runner to win (the plain bet), the camera locked on a backed horse
// once it leads, the board's named favourite, the gate timed to the refresh with the longest
// Classic odds, show on all ten, favourites, long shots, exacta and trifecta boxes, and the $2
// minimum. Owners: a horse bought at each price, raced daily or every other day, sold after
// 10, 40 or 100 days, the whole season played through the game's own rules (entry fees,
// class-matched fields and purses, training, keep, sale).
// bench_strategies [cards (0: owners only)] [settlement races a card] [owner seasons a policy]
#include "bench_cards.h"
#include "exotic_settlement.h"

#include "betting/book_odds.h"
#include "betting/odds_refresh.h"
#include "betting/payouts.h"
#include "book/book.h"
#include "book/exotics.h"
#include "data/horse_value.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/stable_horse.h"
#include "engine/race_engine.h"
#include "owner/scheduling.h"
#include "owner/stable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using bench::drawCard;
using bench::nextSeed;
constexpr int32_t Stake = 100;

// Returns per card, settled as a ratio: what came back over what was staked, less one, with
// the standard error of that ratio over cards.
struct Tally {
    std::vector<double> staked, returned;
    void add(double s, double r) {
        staked.push_back(s);
        returned.push_back(r);
    }
    bool empty() const { return staked.empty(); }
    double mean() const {
        double s = 0, r = 0;
        for (size_t i = 0; i < staked.size(); ++i) {
            s += staked[i];
            r += returned[i];
        }
        return s > 0 ? r / s - 1.0 : 0.0;
    }
    double standardError() const {
        const double m = mean() + 1.0;
        double s = 0, v = 0;
        for (size_t i = 0; i < staked.size(); ++i) {
            s += staked[i];
            const double d = returned[i] - m * staked[i];
            v += d * d;
        }
        return s > 0 ? std::sqrt(v) / s : 0.0;
    }
};

enum Strategy {
    Plain,
    CameraLock,
    CameraLockPlain, // the same backed runners, watched with the default view
    NamedFavourite,
    NamedFavouriteShow,
    GateTimed,
    GateTimedAtChosen, // what it would pay at the refresh chosen, had the odds not been drawn
    ShowAll,
    Favourite,
    LongShot,
    ExactaBox,
    TrifectaBox,
    TwoDollar,
    StrategyCount
};
const char* const StrategyNames[StrategyCount] = {
    "every offered runner to win (the plain bet)",
    "camera lock: backed horse, view to 10th once it leads",
    "  the same runners, default view",
    "the board's named favourite, to win",
    "the board's named favourite, to show",
    "gate timed to the longest refresh, show on all",
    "  paid at the refresh chosen (no draw at the off)",
    "show on all ten",
    "the favourite to win",
    "the three longest prices to win",
    "exacta box of the three favourites",
    "trifecta box of the four favourites",
    "$2 minimum to win on every offered runner",
};

struct Card {
    RaceField field;
    int32_t codes[RUNNER_COUNT]; // Classic's odds at the off
    Book book{};
    ExoticBook exotics{};
    std::vector<FinishingOrder> settlement;
    uint32_t lockSeed = 0;
};

// What a $`stake` ticket of `kind` (1 win, 2 place, 3 show) on `slot` returns, the stake
// included, in the mode in force: Classic at the odds codes given, Honest book at the book's
// price. Zero for a beaten ticket; -1 for a bet not offered.
double ticketReturn(const Card& card, const int32_t (&codes)[RUNNER_COUNT], int slot, int kind,
                    int32_t stake, int32_t place) {
    if (!honestBook()) {
        const int32_t type = kind == 1 ? BET_WIN : kind == 2 ? BET_PLACE : BET_SHOW;
        const auto won = betWinnings(type, oddsNumber(codes[slot]), stake, place);
        return won && *won > 0 ? static_cast<double>(*won + stake) : 0.0;
    }
    if (kind == 1 && !winOffered(card.book, slot)) {
        return -1.0;
    }
    if (place < 1 || place > kind) {
        return 0.0;
    }
    return stake + bookGain(bookOdds(card.book, slot, kind), stake);
}

// The runners from the likeliest winner down: by the book in Honest book mode, by the odds
// shown in Classic.
std::vector<int> byChance(const Card& card) {
    std::vector<int> order;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        if (inRace(card.field[i])) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&card](int a, int b) {
        return honestBook() ? card.book.wins[a] > card.book.wins[b] : card.codes[a] < card.codes[b];
    });
    return order;
}

// The camera lock on one race: `backed` is followed as the leader buttons and arrows allow
// once it shows 1st, by pressing Left every other step until the view follows 10th.
FinishingOrder watchWithLock(const RaceField& card, uint32_t seed, int backed) {
    RaceField field;
    RaceState race = raceAtTheGate(card, seed, field);
    bool locked = false;
    while (race.raceRunning) {
        locked = locked || field[backed].place == 1;
        RaceInputs in;
        in.leftDown = locked && race.steps % 2 == 0 && race.cameraTarget < 10;
        raceStep(race, field, in);
    }
    FinishingOrder order{};
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        order.place[i] = inRace(field[i]) ? field[i].place : 0;
    }
    return order;
}

void settleCard(const Card& card, int32_t (&chosenCodes)[RUNNER_COUNT], Tally (&t)[StrategyCount],
                int lockRaces) {
    double st[StrategyCount] = {};
    double rt[StrategyCount] = {};
    auto bet = [&](Strategy s, int slot, int kind, int32_t stake, int32_t place,
                   const int32_t(&codes)[RUNNER_COUNT]) {
        const double r = ticketReturn(card, codes, slot, kind, stake, place);
        if (r >= 0.0) {
            st[s] += stake;
            rt[s] += r;
        }
    };
    const std::vector<int> ranked = byChance(card);
    const int favourite = ranked.front();
    std::vector<int> longest; // the three longest prices offered to win
    for (auto it = ranked.rbegin(); it != ranked.rend() && longest.size() < 3; ++it) {
        if (!honestBook() || winOffered(card.book, *it)) {
            longest.push_back(*it);
        }
    }
    for (size_t k = 0; k < card.settlement.size(); ++k) {
        const FinishingOrder& f = card.settlement[k];
        for (int slot : ranked) {
            bet(Plain, slot, 1, Stake, f.place[slot], card.codes);
            bet(ShowAll, slot, 3, Stake, f.place[slot], card.codes);
            bet(GateTimed, slot, 3, Stake, f.place[slot], card.codes);
            bet(TwoDollar, slot, 1, 2, f.place[slot], card.codes);
            if (!honestBook()) {
                bet(GateTimedAtChosen, slot, 3, Stake, f.place[slot], chosenCodes);
            }
        }
        bet(Favourite, favourite, 1, Stake, f.place[favourite], card.codes);
        for (int slot : longest) {
            bet(LongShot, slot, 1, Stake, f.place[slot], card.codes);
        }
        if (honestBook()) {
            // The tote board's exacta names the book's likeliest winner first.
            bet(NamedFavourite, favourite, 1, Stake, f.place[favourite], card.codes);
            bet(NamedFavouriteShow, favourite, 3, Stake, f.place[favourite], card.codes);
            struct Box {
                Strategy s;
                ExoticType type;
                int picks;
            };
            for (const Box& b : {Box{ExactaBox, ExoticType::Exacta, 3},
                                 Box{TrifectaBox, ExoticType::Trifecta, 4}}) {
                if (static_cast<int>(ranked.size()) < b.picks) {
                    continue;
                }
                const ExoticOrder picks =
                    b.picks == 3 ? exoticOrder(ranked[0], ranked[1], ranked[2])
                                 : exoticOrder(ranked[0], ranked[1], ranked[2], ranked[3]);
                ExoticOrder orders[24];
                const int32_t n = boxOrders(b.type, picks, orders);
                for (int32_t o = 0; o < n; ++o) {
                    const ExoticPrice price = exoticPrice(card.exotics, b.type, orders[o]);
                    if (!price.offered) {
                        continue;
                    }
                    st[b.s] += 10;
                    rt[b.s] +=
                        exoticReturn(10, price.hundredths, exoticShare(b.type, orders[o], f));
                }
            }
        }
    }
    // The lock, on races of its own: every runner backed in each, the race watched locked on
    // it, and the same race watched plainly.
    for (int k = 0; k < lockRaces; ++k) {
        const uint32_t seed = bench::settlementSeed(card.lockSeed, k);
        const FinishingOrder plain = runWholeRace(card.field, seed);
        for (int backed : ranked) {
            const FinishingOrder watched = watchWithLock(card.field, seed, backed);
            bet(CameraLock, backed, 1, Stake, watched.place[backed], card.codes);
            bet(CameraLockPlain, backed, 1, Stake, plain.place[backed], card.codes);
        }
    }
    for (int s = 0; s < StrategyCount; ++s) {
        if (st[s] > 0) {
            t[s].add(st[s], rt[s]);
        }
    }
}

uint32_t currentCardSeed() {
    return cardSeed(runners, settings.year, settings.month, settings.day, settings.raceNumber);
}

void bettors(int cards, int settling, int lockRaces) {
    Tally t[StrategyCount];
    for (int c = 0; c < cards; ++c) {
        settings.raceNumber = 1 + c % 10;
        drawCard();
        Card card;
        std::copy(std::begin(runners), std::end(runners), card.field);
        int32_t chosen[RUNNER_COUNT] = {};
        if (honestBook()) {
            card.book =
                makeBook(runners, currentCardSeed(), BookRaces, bookThreads(), card.exotics);
        } else {
            // Eight refreshes watched; the gate opened on the one with the longest odds, and the
            // odds drawn once more as it opens, as the game does.
            int best = -1;
            for (int r = 0; r < 8; ++r) {
                int sum = 0;
                for (int i = 0; i < RUNNER_COUNT; ++i) {
                    computeOdds(i);
                    sum += inRace(runners[i]) ? oddsCode[i] : 0;
                }
                if (sum > best) {
                    best = sum;
                    std::copy(std::begin(oddsCode), std::end(oddsCode), chosen);
                }
            }
            drawOddsAtTheOff();
        }
        std::copy(std::begin(oddsCode), std::end(oddsCode), card.codes);
        card.settlement = bench::runRaces(card.field, settling, bench::settlementSeed, nextSeed());
        card.lockSeed = nextSeed();
        settleCard(card, chosen, t, lockRaces);
    }
    std::printf("  %-52s %9s %7s\n", "strategy", "return", "+- se");
    for (int s = 0; s < StrategyCount; ++s) {
        if (t[s].empty()) {
            std::printf("  %-52s %17s\n", StrategyNames[s],
                        honestBook() ? "not offered" : "not shown");
            continue;
        }
        std::printf("  %-52s %+8.1f %% %6.1f\n", StrategyNames[s], 100.0 * t[s].mean(),
                    100.0 * t[s].standardError());
    }
}

// ---- Owners ----

struct Season {
    double net;   // money at the end less money at the start
    double putIn; // the price, every fee and every day's keep
    int races, wins, firstThree;
    double purses, keep, sale;
};

// One season of player 1's horse bought at `price`: raced every `every` days in the day's
// first race, sold after `days` days.
Season ownerSeason(int32_t price, int every, int days) {
    Player& owner = player(1);
    owner = Player{};
    std::snprintf(owner.name, sizeof owner.name, "Owner");
    owner.money = 2000000000;
    gameMode = MODE_OWNER;
    settings.playerCount = 1;
    settings.daysUntilStakes = 1000;
    settings.stakesRound = 0;
    settings.raceNumber = 1;
    const int32_t start = owner.money;
    buyStableHorse(owner, "Owned", price);
    owner.stable[0].specialty = 2; // speed: training adds the most with a specialty
    double putIn = price;
    Season season{};
    for (int d = 0; d < days; ++d) {
        StableHorse& h = owner.stable[0];
        if (d % every == 0) {
            h.schedDay = settings.day;
            h.schedMonth = settings.month;
            h.schedYear = settings.year;
            h.schedRace = 1;
            const int32_t before = owner.money;
            resetCardForNextRace();
            buildRaceCard();
            putIn += before - owner.money; // the entry fee
            if (h.entry >= 1) {
                const FinishingOrder f = runWholeRace(runners, nextSeed());
                for (int i = 0; i < RUNNER_COUNT; ++i) {
                    runners[i].place = f.place[i];
                }
                resetSettlements();
                settlePurseShare(1, h.entry - 1);
                season.purses += settlement(1).purseShare;
                ++season.races;
                season.wins += f.place[h.entry - 1] == 1 ? 1 : 0;
                season.firstThree += f.place[h.entry - 1] <= 3 ? 1 : 0;
                creditSettlements();
                armOwnerRaceUpdate();
                const int32_t beforeTraining = owner.money;
                ownerRaceUpdate();
                putIn += beforeTraining - owner.money;
            }
            endSchedulesOfCurrentRace();
            h.entry = -1;
        }
        const int32_t before = owner.money;
        advanceDay(); // the day's keep
        putIn += before - owner.money;
        season.keep += before - owner.money;
    }
    season.sale = salePrice(owner.stable[0]);
    sellStableHorse(owner, 1);
    season.net = static_cast<double>(owner.money) - start;
    season.putIn = putIn;
    return season;
}

void owners(int seasons) {
    std::printf("  %-8s %-15s %5s %9s %7s %10s %6s %6s %10s %10s %10s\n", "price", "racing", "days",
                "return", "+- se", "in profit", "wins", "top 3", "purses", "keep", "sale");
    for (int32_t price : {15000, 25000, 100000, 300000}) {
        for (int every : {1, 2}) {
            for (int days : {10, 40, 100}) {
                Tally t;
                int profitable = 0;
                Season sum{};
                for (int s = 0; s < seasons; ++s) {
                    const Season season = ownerSeason(price, every, days);
                    t.add(season.putIn, season.putIn + season.net);
                    profitable += season.net > 0 ? 1 : 0;
                    sum.races += season.races;
                    sum.wins += season.wins;
                    sum.firstThree += season.firstThree;
                    sum.purses += season.purses / seasons;
                    sum.keep += season.keep / seasons;
                    sum.sale += season.sale / seasons;
                }
                std::printf("  $%-7d %-15s %5d %+8.1f %% %6.1f %8.0f %% %5.1f%% %5.1f%% %10.0f "
                            "%10.0f %10.0f\n",
                            price, every == 1 ? "daily" : "every other day", days, 100.0 * t.mean(),
                            100.0 * t.standardError(), 100.0 * profitable / seasons,
                            sum.races ? 100.0 * sum.wins / sum.races : 0.0,
                            sum.races ? 100.0 * sum.firstThree / sum.races : 0.0, sum.purses,
                            sum.keep, sum.sale);
            }
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    const int cards = argc > 1 ? std::max(0, std::atoi(argv[1])) : 150; // 0: owners only
    const int settling = argc > 2 ? std::max(50, std::atoi(argv[2])) : 300;
    const int seasons = argc > 3 ? std::max(10, std::atoi(argv[3])) : 30;
    const int lockRaces = 20;
    const bench::PoolFolder pool;
    settings.playerCount = 1;
    settings.racesPerDay = 10;
    const auto start = bench::Clock::now();
    std::printf("%d cards a mode, each settled by %d races its book never ran (and %d more watched "
                "with the camera lock on each runner); %d seasons an owner policy\n",
                cards, settling, lockRaces, seasons);
    for (OddsMode mode : {OddsMode::HonestBook, OddsMode::Classic}) {
        oddsMode = mode;
        std::printf("---- %s: bettors, return per $1 staked ----\n",
                    mode == OddsMode::Classic ? "Classic" : "Honest book");
        gameMode = MODE_RACE_DAY;
        if (cards > 0) {
            bettors(cards, settling, lockRaces);
        }
        std::printf("---- %s: owners, return on the money put in (price, fees, keep) ----\n",
                    mode == OddsMode::Classic ? "Classic" : "Honest book");
        owners(seasons);
        gameMode = MODE_RACE_DAY;
    }
    std::printf("(%.0f s)\n", bench::millisSince(start) / 1000.0);
    return 0;
}
