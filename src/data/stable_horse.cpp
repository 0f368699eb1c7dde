// An owner's horse on the track: skill level, entry fee, running values and its card entry.
#include "data/stable_horse.h"

#include "data/money.h"
#include "data/odds_table.h"
#include "data/settings_block.h"
#include "platform/log.h"
#include "platform/problem.h"

#include <cstring>

namespace {
// The scale of the track. Every horse of the shipped pool shares a budget of 40 over its four
// attributes (each 5..25), so the pool's mean attribute, and every pool horse's rating, is 10.
// What sets a pool horse apart is how its budget is spread, and that is worth a great deal: in
// cards of pool horses the middle one wins 2 % of its races, the best tenth 38 % and more, the
// best 48 %. A stable value starts at price / 3000: 8 for the $25,000 horse a player buys by
// default and 100 at the $300,000 limit. The one factor scales a value's distance from the
// default horse's: 8 runs as 10, the pool's middle, and 100 runs as 13.5, which wins some 41 %
// of its races, more often than 95 % of the pool: near its top, not past it (all four at 14
// would already beat the best horse of the pool, and a trained horse only grows). Cheaper
// horses fall below the middle the same way. The paces draw whole numbers up to a pace's whole
// part, so a horse gains little until a value passes the next whole number. bench_stable_horse
// prints the win table these figures come from.
constexpr float PoolMiddle = 10.0f;
constexpr float TopHorseValue = 13.5f;       // what the $300,000 horse runs at
constexpr float DefaultValue = 25000 / 3000; // 8
constexpr float TopValue = 300000 / 3000;    // 100
constexpr float Factor = (TopHorseValue - PoolMiddle) / (TopValue - DefaultValue); // 0.038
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

int32_t entryFee(const StableHorse& horse) {
    return EntryFeePerLevel * skillLevel(horse);
}

bool isUnscheduled(const StableHorse& horse) {
    return horse.schedDay <= 0 || horse.schedMonth <= 0 || horse.schedYear == 0;
}

bool scheduledForCurrentRace(const StableHorse& horse) {
    return !isUnscheduled(horse) && horse.schedYear == settings.year &&
           horse.schedMonth == settings.month && horse.schedDay == settings.day &&
           horse.schedRace == settings.raceNumber;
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
    const float value = PoolMiddle + (stableValue - DefaultValue) * Factor;
    return value > LowestRunningValue ? value : LowestRunningValue;
}

void stableHorseRunner(const StableHorse& horse, Runner& runner) {
    clearRunner(runner);
    std::memcpy(runner.name, horse.name, sizeof runner.name);
    runner.name[sizeof runner.name - 1] = '\0';
    const float speed = static_cast<float>(horse.speed);
    const float acceleration = static_cast<float>(horse.acceleration);
    runner.earlyPace = stableRunningValue(acceleration);
    runner.midPace = stableRunningValue(speed);
    runner.latePace = stableRunningValue((speed + acceleration) / 2.0f);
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
