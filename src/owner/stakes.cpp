// SPDX-License-Identifier: GPL-3.0-or-later
// The stakes series from race to race: eliminations, round advances and qualifiers.
#include "owner/stakes.h"

#include "data/calendar.h"
#include "data/game_state.h"
#include "data/horse_file.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "platform/log.h"

#include <algorithm>
#include <array>

namespace {
// Working list of the filling of a round table: one (rating, horse) pair per readable pool
// horse. Lives for the whole run so the fill allocates nothing.
struct Candidate {
    float rating;
    int32_t horse;
};
std::array<Candidate, HorsePoolSize> candidates;

bool onCard(int32_t horse) {
    for (const Runner& r : runners) {
        if (r.filled && r.fileNumber == horse) {
            return true;
        }
    }
    return false;
}

bool inTable(const StakesEntry* table, int count, int32_t horse) {
    for (int e = 0; e < count; ++e) {
        if (table[e].horse == horse) {
            return true;
        }
    }
    return false;
}

// Fills entries `from`..size - 1 of the round's table with the best-rated readable pool horses
// not yet in it (ratings as the ranking makes them, ties in horse-number order). What a pool
// too small leaves over holds horse 0, which no card reads. Never leaves an entry of an earlier
// series standing.
void fillTable(int round, int from) {
    StakesEntry* table = stakesTable(round);
    const int size = stakesTableSize(round);
    if (from >= size) {
        return;
    }
    bugLogWritef("Stakes round %i: %i qualifiers for %i places; filling from the pool", round, from,
                 size);
    int count = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        HorseFile horse;
        if (!inTable(table, from, n) && readHorseFile(n, horse)) {
            const int score = (horse.wins + horse.places + horse.shows) / 3;
            candidates[count++] = {static_cast<float>(score), n};
        }
    }
    std::stable_sort(candidates.begin(), candidates.begin() + count,
                     [](const Candidate& a, const Candidate& b) { return a.rating > b.rating; });
    for (int e = from, c = 0; e < size; ++e, ++c) {
        table[e].rating = c < count ? candidates[c].rating : 0.0f;
        table[e].horse = c < count ? candidates[c].horse : 0;
        table[e].eliminated = 0;
    }
}

// The round is over: the next one opens on a new day with its announcement and its field.
void openRound(int round, int32_t& announcement) {
    settings.stakesRound = round;
    settings.stakesRace = 1;
    announcement = 1;
    promoteQualifiers(round);
    advanceDay();
}
} // namespace

int stakesQualifyingPlaces(int round) {
    switch (round) {
    case 1:
        return 4;
    case 2:
    case 3:
        return 5;
    default:
        return 0;
    }
}

void eliminateStakesLosers() {
    const int round = settings.stakesRound;
    const int races = stakesRacesInRound(round);
    const int qualifying = stakesQualifyingPlaces(round);
    StakesEntry* table = stakesTable(round);
    if (!table || qualifying == 0 || settings.stakesRace < 1 || settings.stakesRace > races) {
        return;
    }
    // Only the entries of this race: a horse that stood in for a missing one must not knock
    // out an entry of another race it happens to share a number with.
    for (int j = 0; j < 10; ++j) {
        StakesEntry& entry = table[stakesEntryOf(round, settings.stakesRace, j)];
        if (entry.horse == 0 || !onCard(entry.horse)) {
            // Its file could not be read, so it never ran: it cannot go through unbeaten.
            entry.eliminated = 1;
            continue;
        }
        for (const Runner& r : runners) {
            if (r.filled && r.fileNumber == entry.horse && (r.place < 1 || r.place > qualifying)) {
                entry.eliminated = 1;
            }
        }
    }
}

void advanceStakes() {
    switch (settings.stakesRound) {
    case 4:
        // Reached only when the final's dialog did not end the series.
        settings.stakesRound = 0;
        settings.stakesRace = 0;
        advanceDay();
        return;
    case 3:
        if (settings.stakesRace < 2) {
            ++settings.stakesRace;
            return;
        }
        openRound(4, announceStakesRound4);
        settings.postMinutes = 4; // the final gets a long build-up
        return;
    case 2:
        if (settings.stakesRace < 4) {
            ++settings.stakesRace;
            return;
        }
        openRound(3, announceStakesRound3);
        return;
    case 1:
        if (settings.stakesRace < 10) {
            ++settings.stakesRace;
            return;
        }
        openRound(2, announceStakesRound2);
        return;
    default:
        return;
    }
}

void promoteQualifiers(int round) {
    if (round < 2 || round > StakesRounds) {
        return;
    }
    const StakesEntry* previous = stakesTable(round - 1);
    StakesEntry* table = stakesTable(round);
    const int size = stakesTableSize(round);
    int filled = 0;
    for (int e = 0; e < stakesTableSize(round - 1) && filled < size; ++e) {
        if (previous[e].eliminated == 0 && previous[e].horse != 0) {
            table[filled].rating = previous[e].rating;
            table[filled].horse = previous[e].horse;
            ++filled;
        }
    }
    fillTable(round, filled);
}
