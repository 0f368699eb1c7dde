// SPDX-License-Identifier: GPL-3.0-or-later
// What owning a horse costs and brings besides its races: worth, keep, sale price, class purse.
#include "data/horse_value.h"

#include "data/calendar.h"
#include "data/day_ledger.h"
#include "data/money.h"
#include "data/settings_block.h"
#include "data/stable_horse.h"

#include <algorithm>
#include <cmath>
#include <iterator>

int32_t horseWorth(const StableHorse& horse) {
    const double points = (static_cast<double>(horse.speed) + horse.acceleration +
                           static_cast<double>(horse.endurance)) /
                          3.0;
    // A damaged record's values count for nothing rather than a negative or absurd worth.
    if (!(points > 0.0)) {
        return 0;
    }
    return clampMoney(static_cast<int64_t>(std::min(points * WorthPerPoint, 2.0e9)));
}

int32_t keepCostPerDay(const StableHorse& horse) {
    return clampMoney(KeepCostBase +
                      static_cast<int64_t>(static_cast<double>(horseWorth(horse)) * KeepCostRate));
}

int64_t chargeKeepCosts() {
    if (gameMode != MODE_OWNER) {
        return 0;
    }
    int64_t total = 0;
    const int count = std::min<int>(settings.playerCount, PLAYER_COUNT_MAX);
    for (int n = 1; n <= count; ++n) {
        Player& owner = player(n);
        int64_t keep = 0;
        for (int k = 0; k < owner.stableCount && k < STABLE_SIZE; ++k) {
            keep += keepCostPerDay(owner.stable[k]);
        }
        if (keep <= 0) {
            continue;
        }
        total -= moveMoney(n, LedgerKind::KeepCost, -keep);
    }
    return total;
}

int32_t trainingFee(const StableHorse& horse) {
    // Expected points in tenths: 15 in the specialty, 5 in each of the others.
    const struct {
        bool below;
        int32_t code; // the specialty that trains this value most
    } values[3] = {{horse.speed < TrainingCeiling, 2},
                   {horse.acceleration < TrainingCeiling, 1},
                   {horse.endurance < static_cast<float>(TrainingCeiling), 4}};
    int32_t tenths = 0;
    for (const auto& v : values) {
        if (v.below) {
            tenths += horse.specialty == v.code ? 15 : 5;
        }
    }
    return tenths * 100;
}

int32_t chargeTraining(int number, const StableHorse& horse) {
    if (number < 1 || number > PLAYER_COUNT_MAX) {
        return 0;
    }
    return static_cast<int32_t>(
        -moveMoney(number, LedgerKind::Training, -static_cast<int64_t>(trainingFee(horse))));
}

double formFactor(const StableHorse& horse) {
    if (horse.races < 3) {
        return 1.0;
    }
    const double inFirstThree =
        static_cast<double>(std::max(0, horse.wins) + std::max(0, horse.places) +
                            std::max(0, horse.shows)) /
        static_cast<double>(horse.races);
    const double form = 1.0 + FormWeight * (inFirstThree - 0.3);
    return std::clamp(form, 1.0 - FormLimit, 1.0 + FormLimit);
}

int32_t horseSalePrice(const StableHorse& horse, int64_t daysOwned) {
    constexpr int64_t Lifetime = 10 * static_cast<int64_t>(DaysPerYear); // ten years, in days
    const int64_t owned = std::clamp<int64_t>(daysOwned, 0, Lifetime);
    const double age = static_cast<double>(Lifetime - owned) / static_cast<double>(Lifetime);
    const double price =
        static_cast<double>(horseWorth(horse)) * age * formFactor(horse) * (1.0 - SaleMargin);
    // Cut to whole dollars; a hair's allowance so that 1.15 worked out as 1.1499999... costs no
    // dollar.
    return clampMoney(static_cast<int64_t>(price + 1e-6));
}

int32_t cardClassWorth() {
    int32_t best = -1;
    for (const Player& owner : players) {
        for (int k = 0; k < owner.stableCount && k < STABLE_SIZE; ++k) {
            const StableHorse& horse = owner.stable[k];
            if (horse.entry >= 1 && horse.entry <= RUNNER_COUNT && scheduledForCurrentRace(horse)) {
                best = std::max(best, horseWorth(horse));
            }
        }
    }
    return best;
}

double classPercentile(int32_t worth) {
    struct Point {
        double worth, percentile;
    };
    static constexpr Point curve[] = {{0.0, 0.0},       {15000.0, 0.25},   {25000.0, 0.5},
                                      {100000.0, 0.75}, {300000.0, 0.925}, {600000.0, 1.0}};
    const double w = std::max(0, worth);
    for (size_t k = 1; k < std::size(curve); ++k) {
        if (w <= curve[k].worth) {
            const Point a = curve[k - 1];
            const Point b = curve[k];
            return a.percentile +
                   (w - a.worth) * (b.percentile - a.percentile) / (b.worth - a.worth);
        }
    }
    return 1.0;
}

int32_t classPurse(int32_t worth) {
    // The fee of a horse of that worth (skillLevel's steps: a level for every ten points of its
    // mean value above 6, 1..10).
    const int32_t mean = std::max(0, worth) / WorthPerPoint;
    const int32_t level = std::clamp((mean - 6) / 10 + 1, 1, 10);
    return ClassPurseFees * EntryFeePerLevel * level;
}
