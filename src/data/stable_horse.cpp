// SPDX-License-Identifier: GPL-3.0-or-later
// An owner's horse on the track: skill level, entry fee, running values and its card entry.
#include "data/stable_horse.h"

#include "data/day_ledger.h"
#include "data/money.h"
#include "data/odds_table.h"
#include "data/settings_block.h"
#include "platform/log.h"
#include "platform/problem.h"

#include <cstring>

namespace {
// The scale of the track. Every horse of the shipped pool shares a budget of 40 over its four
// attributes (each 5..25); what sets one apart is how the budget is spread, and that is worth a
// great deal: a few pool horses win more than a third of their races, half of them hardly
// ever. A stable value starts at price / 3000 (5 at $15,000, 8 for the $25,000 horse a player
// buys by default, 33 at $100,000, 100 at the $300,000 limit). The scale is drawn through one
// running value at each of those prices, chosen so the horse wins about as often as the pool's
// 25th percentile at $15,000, its median at $25,000, its 75th percentile at $100,000 and its
// 90th to 95th at $300,000 (bench_stable_horse prints the table in both odds modes); straight
// between them, and on with the last slope for a horse trained past 100.
struct ScalePoint {
    float stableValue;
    float runningValue;
};
constexpr ScalePoint Scale[] = {{5.0f, 8.25f}, {8.0f, 9.15f}, {33.0f, 11.4f}, {100.0f, 13.0f}};
constexpr int ScalePoints = sizeof Scale / sizeof Scale[0];
// Paces below 1 would break the race's pace draw; no stable value comes near, but a trained
// value is a float that only grows, and this keeps the rule whole for any value.
constexpr float LowestRunningValue = 1.0f;

bool sameDay(const EntryFeePaid& paid) {
    return paid.day == settings.day && paid.month == settings.month && paid.year == settings.year;
}

bool forCurrentRace(const EntryFeePaid& paid) {
    return sameDay(paid) && paid.race == settings.raceNumber;
}

// The fees of the current race are dropped before its card takes them (again).
void forgetFeesOfCurrentRace() {
    int kept = 0;
    for (int i = 0; i < entryFeesTodayCount; ++i) {
        if (sameDay(entryFeesToday[i]) && !forCurrentRace(entryFeesToday[i])) {
            entryFeesToday[kept++] = entryFeesToday[i];
        }
    }
    entryFeesTodayCount = kept;
}

void recordFee(int number, const StableHorse& horse, int32_t fee, int runner) {
    if (entryFeesTodayCount >= EntryFeesPerDay) {
        return;
    }
    EntryFeePaid& paid = entryFeesToday[entryFeesTodayCount++];
    paid = EntryFeePaid{};
    paid.player = number;
    paid.race = settings.raceNumber;
    paid.day = settings.day;
    paid.month = settings.month;
    paid.year = settings.year;
    paid.fee = fee;
    paid.runner = runner;
    std::memcpy(paid.horse, horse.name, sizeof paid.horse);
    paid.horse[sizeof paid.horse - 1] = '\0';
}
} // namespace

const float StablePaceStagger[3] = {0.0f, 0.5f, 0.25f};

EntryFeePaid entryFeesToday[EntryFeesPerDay];
int32_t entryFeesTodayCount = 0;

const EntryFeePaid* entryFeeForCurrentRace(int number) {
    for (int i = 0; i < entryFeesTodayCount; ++i) {
        if (entryFeesToday[i].player == number && forCurrentRace(entryFeesToday[i])) {
            return &entryFeesToday[i];
        }
    }
    return nullptr;
}

void resetEntryFees() {
    entryFeesTodayCount = 0;
}

int32_t skillLevel(const StableHorse& horse) {
    const double mean =
        (static_cast<double>(horse.speed) + horse.acceleration + horse.endurance) / 3.0;
    if (!(mean > 15.0)) { // also a value that is not a number
        return 1;
    }
    if (mean >= 96.0) {
        return 10;
    }
    const int m = static_cast<int>(mean); // 16..95
    return (m - 6) / 10 + 1;
}

int32_t poolSkillLevel(const StableHorse& horse) {
    // The share of the pool a stable value beats, through the scale's prices (value 5, 8, 33
    // and 100), straight between them and from nothing at 0.
    constexpr float Value[] = {0.0f, 5.0f, 8.0f, 33.0f, 100.0f};
    constexpr float Beaten[] = {0.0f, 25.0f, 50.0f, 75.0f, 92.5f};
    const float mean = (static_cast<float>(horse.speed) + static_cast<float>(horse.acceleration) +
                        horse.endurance) /
                       3.0f;
    if (!(mean > 0.0f)) { // also a value that is not a number
        return 1;
    }
    int k = 0;
    while (k < 3 && mean > Value[k + 1]) {
        ++k;
    }
    const float beaten =
        Beaten[k] + (mean - Value[k]) * (Beaten[k + 1] - Beaten[k]) / (Value[k + 1] - Value[k]);
    const int level = 1 + static_cast<int>(beaten / 10.0f);
    return level < 1 ? 1 : level > 10 ? 10 : level;
}

int32_t entryFee(const StableHorse& horse) {
    return EntryFeePerLevel * skillLevel(horse);
}

bool isUnscheduled(const StableHorse& horse) {
    return horse.schedDay <= 0 || horse.schedMonth <= 0 || horse.schedYear == 0;
}

bool scheduledFor(const StableHorse& horse, RaceKey race) {
    return !isUnscheduled(horse) && horse.schedYear == race.year &&
           horse.schedMonth == race.month && horse.schedDay == race.day &&
           horse.schedRace == race.race;
}

bool scheduledForCurrentRace(const StableHorse& horse) {
    return scheduledFor(horse, {settings.raceNumber, settings.day, settings.month, settings.year});
}

StableHorse* firstHorseForCurrentRace(Player& owner) {
    const int owned = owner.stableCount < STABLE_SIZE ? owner.stableCount : STABLE_SIZE;
    for (int k = 0; k < owned; ++k) {
        if (scheduledForCurrentRace(owner.stable[k])) {
            return &owner.stable[k];
        }
    }
    return nullptr;
}

float stableRunningValue(float stableValue) {
    if (!(stableValue == stableValue)) { // not a number
        return LowestRunningValue;
    }
    int k = 0; // the stretch of the scale the value lies on, the end ones running on
    while (k < ScalePoints - 2 && stableValue > Scale[k + 1].stableValue) {
        ++k;
    }
    const ScalePoint a = Scale[k];
    const ScalePoint b = Scale[k + 1];
    const float value = a.runningValue + (stableValue - a.stableValue) *
                                             (b.runningValue - a.runningValue) /
                                             (b.stableValue - a.stableValue);
    return value > LowestRunningValue ? value : LowestRunningValue;
}

void stableHorseRunner(const StableHorse& horse, Runner& runner) {
    clearRunner(runner);
    std::memcpy(runner.name, horse.name, sizeof runner.name);
    runner.name[sizeof runner.name - 1] = '\0';
    const float speed = static_cast<float>(horse.speed);
    const float acceleration = static_cast<float>(horse.acceleration);
    runner.earlyPace = stableRunningValue(acceleration) + StablePaceStagger[0];
    runner.midPace = stableRunningValue(speed) + StablePaceStagger[1];
    runner.latePace = stableRunningValue((speed + acceleration) / 2.0f) + StablePaceStagger[2];
    runner.stamina = stableRunningValue(horse.endurance);
    runner.races = horse.races;
    runner.wins = horse.wins;
    runner.places = horse.places;
    runner.shows = horse.shows;
    runner.fileNumber = 0; // no pool file: saveRunners counts its race in memory only
    runner.filled = 1;
}

int enterStableHorses() {
    forgetFeesOfCurrentRace();
    if (gameMode != MODE_OWNER) {
        return 0;
    }
    int entered = 0;
    int slot = RUNNER_COUNT - 1;
    const int playersInGame =
        settings.playerCount < PLAYER_COUNT_MAX ? settings.playerCount : PLAYER_COUNT_MAX;
    for (int p = 1; p <= playersInGame && slot >= 0; ++p) {
        // One horse a player and race: the first scheduled for it.
        Player& owner = player(p);
        StableHorse* horse = firstHorseForCurrentRace(owner);
        if (!horse) {
            continue;
        }
        const int32_t fee = entryFee(*horse);
        if (owner.money < fee) {
            bugLogWritef("Player %i cannot pay the $%i entry fee of '%s'", p, fee, horse->name);
            reportProblem("Entry Fee", EntryFeeText);
            continue;
        }
        addMoney(owner.money, -static_cast<int64_t>(fee));
        noteMoneyMove(p, LedgerKind::EntryFee, -fee);
        stableHorseRunner(*horse, runners[slot]);
        horse->entry = slot + 1;
        recordFee(p, *horse, fee, slot + 1);
        bugLogWritef("Player %i's '%s' runs as #%i for a $%i entry fee", p, horse->name, slot + 1,
                     fee);
        --slot;
        ++entered;
    }
    if (entered > 0) {
        // The field has changed: every runner's odds rank against the horses really running.
        // The owners' slots are rated first, so no runner ranks against the pool horse it
        // replaced.
        for (int s = slot + 1; s < RUNNER_COUNT; ++s) {
            computeOdds(s);
        }
        for (int s = 0; s < RUNNER_COUNT; ++s) {
            computeOdds(s);
        }
    }
    return entered;
}
