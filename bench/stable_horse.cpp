// SPDX-License-Identifier: GPL-3.0-or-later
// Stable-horse benchmark: how often an owner's horse bought at each price wins, over 4,000
// races a price of cards drawn from the shipped pool with the horse entered as the game enters
// it, and where that puts it among the pool's own horses (the share of them winning less
// often), in Classic and in Honest book mode, whose cards are drawn differently. Then the
// scale the prices are drawn on: a horse at each running value.
// bench_stable_horse [races a price]
#include "data/stable_horse.h"
#include "bench_cards.h"
#include "data/horse_file.h"
#include "data/options_file.h"
#include "data/players.h"
#include "data/race_card.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "owner/stable.h"
#include "platform/random.h"
#include "race/race_engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
using bench::nextSeed;

int RacesPerPrice = 4000;
constexpr int PoolRacesAHorse = 400;

struct Race {
    RaceField field;
    uint32_t seed;
    FinishingOrder order;
};

// Each pool horse's share of the races it ran in, lowest first (filled by poolFigures).
std::vector<double> poolRates;

// The share of the pool's horses that win less often than `rate` (percent).
double poolRank(double rate) {
    const auto below = std::lower_bound(poolRates.begin(), poolRates.end(), rate);
    return 100.0 * static_cast<double>(below - poolRates.begin()) /
           static_cast<double>(poolRates.size());
}

// An ordinary card of the shipped pool; with a price, player 1's horse bought at it runs too,
// entered by the card builder as in an owner game.
Race drawCard(int32_t price) {
    resetCardForNextRace();
    settings.daysUntilStakes = 10;
    settings.stakesRound = 0;
    Player& owner = player(1);
    owner.stableCount = 0;
    gameMode = price ? MODE_OWNER : MODE_RACE_DAY;
    if (price) {
        owner.money = 1000000;
        buyStableHorse(owner, "Owned", price);
        StableHorse& h = owner.stable[0];
        h.schedDay = settings.day;
        h.schedMonth = settings.month;
        h.schedYear = settings.year;
        h.schedRace = settings.raceNumber;
    }
    buildRaceCard();
    Race race{};
    std::copy(std::begin(runners), std::end(runners), std::begin(race.field));
    race.seed = nextSeed();
    return race;
}

// The races run on every core; each is independent of the others.
void runAll(std::vector<Race>& races) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < count; ++t) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < races.size(); i = next++) {
                races[i].order = runWholeRace(races[i].field, races[i].seed);
            }
        });
    }
    for (std::thread& w : workers) {
        w.join();
    }
}

// The share of the win of runner `slot` (a dead heat shares it).
double winShare(const Race& race, int slot) {
    if (race.order.place[slot] != 1) {
        return 0.0;
    }
    int winners = 0;
    for (int i = 0; i < RUNNER_COUNT; ++i) {
        winners += race.order.place[i] == 1 ? 1 : 0;
    }
    return 1.0 / winners;
}

// Each pool horse in the owner's seat: entered in slot 10 of cards drawn as an owner's horse
// meets them (no other owner's horse on them), so it is measured against the same fields as a
// stable horse. In Classic mode that is much what its own cards give it; in Honest book mode a
// card is drawn open around its own runners, which the horse in the seat did not choose.
void poolFigures() {
    std::vector<Race> races;
    std::vector<int> seated;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        if (!loadRunner(0, n)) {
            continue;
        }
        const Runner horse = runners[0];
        for (int k = 0; k < PoolRacesAHorse; ++k) {
            Race race = drawCard(0);
            bool onCard = false;
            for (int i = 0; i < RUNNER_COUNT - 1; ++i) {
                onCard = onCard || race.field[i].fileNumber == n;
            }
            if (onCard) {
                --k;
                continue;
            }
            race.field[RUNNER_COUNT - 1] = horse;
            races.push_back(race);
            seated.push_back(n);
        }
    }
    runAll(races);
    std::vector<double> wins(HorseNumberLimit + 1, 0.0);
    std::vector<int> runs(HorseNumberLimit + 1, 0);
    for (size_t r = 0; r < races.size(); ++r) {
        ++runs[seated[r]];
        wins[seated[r]] += winShare(races[r], RUNNER_COUNT - 1);
    }
    std::vector<double> rates;
    for (int n = 1; n <= HorseNumberLimit; ++n) {
        if (runs[n] > 0) {
            rates.push_back(100.0 * wins[n] / runs[n]);
        }
    }
    std::sort(rates.begin(), rates.end());
    poolRates = rates;
    const auto at = [&rates](double q) {
        return rates[static_cast<size_t>(q * static_cast<double>(rates.size() - 1))];
    };
    std::printf("the shipped pool: %zu horses, each run %d times in the owner's seat\n",
                rates.size(), PoolRacesAHorse);
    std::printf("  wins a race it runs in: lowest %.1f %%, 25th percentile %.1f %%, median %.1f "
                "%%, 75th %.1f %%, 90th %.1f %%, 95th %.1f %%, best %.1f %%\n",
                rates.front(), at(0.25), at(0.5), at(0.75), at(0.9), at(0.95), rates.back());
}

struct Outcome {
    Runner runner; // as it ran
    double wins;   // percent of the races
    double firstThree;
};

// Player 1's horse bought at `price` in every race; with `value` above 0 it runs with that as
// its running value (the paces staggered as the game staggers them) instead of what the game
// gives it.
Outcome stableHorseRuns(int32_t price, float value) {
    std::vector<Race> races;
    for (int n = 0; n < RacesPerPrice; ++n) {
        races.push_back(drawCard(price));
        if (value > 0.0f) {
            Runner& r = races.back().field[RUNNER_COUNT - 1];
            r.earlyPace = value + StablePaceStagger[0];
            r.midPace = value + StablePaceStagger[1];
            r.latePace = value + StablePaceStagger[2];
            r.stamina = value;
        }
    }
    runAll(races);
    Outcome out{races.front().field[RUNNER_COUNT - 1], 0.0, 0.0};
    for (const Race& race : races) {
        out.wins += winShare(race, RUNNER_COUNT - 1);
        out.firstThree += race.order.place[RUNNER_COUNT - 1] <= 3 ? 1 : 0;
    }
    out.wins *= 100.0 / RacesPerPrice;
    out.firstThree *= 100.0 / RacesPerPrice;
    return out;
}

void stableFigures() {
    std::printf("a stable horse entered in every race as bought, %d races a price:\n",
                RacesPerPrice);
    std::printf("  price     early   mid  late  stamina   wins  first three  wins more often "
                "than\n");
    for (int32_t price : {15000, 25000, 100000, 300000}) {
        const Outcome o = stableHorseRuns(price, 0.0f);
        std::printf("  $%-7d  %5.2f %5.2f %5.2f  %5.2f    %5.1f %%    %5.1f %%     %5.1f %% of "
                    "the pool\n",
                    price, o.runner.earlyPace, o.runner.midPace, o.runner.latePace,
                    o.runner.stamina, o.wins, o.firstThree, poolRank(o.wins));
    }
    std::printf("the scale: a horse at each running value, %d races a value:\n", RacesPerPrice);
    for (float value = 8.0f; value <= 14.01f; value += 0.5f) {
        const Outcome o = stableHorseRuns(25000, value);
        std::printf("  %4.1f   wins %5.1f %%, more often than %5.1f %% of the pool\n", value,
                    o.wins, poolRank(o.wins));
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        RacesPerPrice = std::max(200, std::atoi(argv[1]));
    }
    const bench::PoolFolder pool;
    settings.playerCount = 1;
    settings.racesPerDay = 10;
    settings.raceNumber = 1;

    const auto start = std::chrono::steady_clock::now();
    for (OddsMode mode : {OddsMode::Classic, OddsMode::HonestBook}) {
        oddsMode = mode;
        std::printf("---- %s ----\n", mode == OddsMode::Classic ? "Classic" : "Honest book");
        poolFigures();
        stableFigures();
    }
    std::printf("(%.1f s)\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
