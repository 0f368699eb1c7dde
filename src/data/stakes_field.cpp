// SPDX-License-Identifier: GPL-3.0-or-later
// The stakes series' field: round tables, race entries, the series start and the ranking.
#include "data/stakes_field.h"

#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/horse_value.h"
#include "platform/log.h"

#include <algorithm>
#include <array>

namespace {
constexpr int racesIn[StakesRounds + 1] = {0, 10, 4, 2, 1};

struct Ranked {
    float rating;
    int32_t horse;
};
// The ranking's working list: one pair per pool horse. Lives for the whole run so the ranking
// allocates nothing; only rankStakesField touches it.
std::array<Ranked, HorsePoolSize> rankingList;
} // namespace

int stakesRacesInRound(int round) {
    return round >= 1 && round <= StakesRounds ? racesIn[round] : 0;
}

int stakesTableSize(int round) {
    return stakesRacesInRound(round) * 10;
}

StakesEntry* stakesTable(int round) {
    switch (round) {
    case 1:
        return settings.stakesRound1;
    case 2:
        return settings.stakesRound2;
    case 3:
        return settings.stakesRound3;
    case 4:
        return settings.stakesRound4;
    default:
        return nullptr;
    }
}

int stakesEntryOf(int round, int race, int j) {
    return j * stakesRacesInRound(round) + race - 1;
}

int32_t stakesPurseOfRound(int round) {
    static constexpr int32_t purses[StakesRounds + 1] = {0, 250000, 500000, 750000, 1000000};
    return round >= 1 && round <= StakesRounds ? purses[round] : 0;
}

void startStakesSeries() {
    settings.racesPerDay = 10;
    settings.stakesRound = 1;
    settings.stakesRace = 1;
    for (int round = 1; round <= StakesRounds; ++round) {
        StakesEntry* table = stakesTable(round);
        for (int e = 0; e < stakesTableSize(round); ++e) {
            table[e].eliminated = 0;
        }
    }
    announceStakesStart = 1;
}

void rankStakesField() {
    int count = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        HorseFile horse;
        if (readHorseFile(n, horse)) {
            const int score = (horse.wins + horse.places + horse.shows) / 3;
            rankingList[count++] = {static_cast<float>(score), n};
        }
    }
    // Highest first; a stable sort keeps equal ratings in horse-number order.
    std::stable_sort(rankingList.begin(), rankingList.begin() + count,
                     [](const Ranked& a, const Ranked& b) { return a.rating > b.rating; });

    StakesEntry* table = settings.stakesRound1;
    for (int e = 0; e < 100; ++e) {
        if (e < count) {
            table[e].rating = rankingList[e].rating;
            table[e].horse = rankingList[e].horse;
        } else {
            table[e].rating = 0.0f;
            table[e].horse = 0;
        }
    }

    // A horse may stand only once in the field; the pairs after the hundredth stand in.
    int nextSpare = std::min(count, 100);
    for (int e = 0; e < 100; ++e) {
        for (int f = 0; f < 100; ++f) {
            if (f == e || table[f].horse == 0 || table[f].horse != table[e].horse) {
                continue;
            }
            bugLogWrite("Fixing duplicate STAKE ENTRIES...");
            if (nextSpare < count) {
                table[f].rating = rankingList[nextSpare].rating;
                table[f].horse = rankingList[nextSpare].horse;
                ++nextSpare;
            } else {
                table[f].rating = 0.0f;
                table[f].horse = 0;
            }
            bugLogWrite("Duplicate stakes ENTRIES FIXED!");
        }
    }
}

int32_t racePurse() {
    if (settings.stakesRound >= 1 && settings.stakesRound <= 4) {
        return stakesPurse;
    }
    // An owner's horse on the card makes the race one of its class, run for that class's purse.
    const int32_t worth = cardClassWorth();
    return worth < 0 ? OrdinaryPurse : classPurse(worth);
}
