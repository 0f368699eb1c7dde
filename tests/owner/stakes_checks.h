// SPDX-License-Identifier: GPL-3.0-or-later
// What each race and each round of a stakes series must leave behind, checked the same way
// whether the series runs through the card builder alone (stakes_series_test) or through the
// whole game (game/stakes_game_test).
#pragma once

#include "data/horse_file.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "owner/stakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

// The horse numbers of the card: ten filled slots, ten different horses.
inline std::set<int> cardHorses() {
    std::set<int> horses;
    for (const Runner& r : runners) {
        EXPECT_EQ(r.filled, 1);
        horses.insert(r.fileNumber);
    }
    EXPECT_EQ(horses.size(), 10u) << "ten different horses";
    return horses;
}

// The running race's ten entries, each of them on the card in its own slot; a missing one's
// slot goes to a pool horse. Returns the entries' horse numbers.
inline std::vector<int> expectEntriesOnCard() {
    const int round = settings.stakesRound;
    const int race = settings.stakesRace;
    const StakesEntry* table = stakesTable(round);
    const std::set<int> card = cardHorses();
    std::vector<int> entries;
    for (int j = 0; j < 10; ++j) {
        const int horse = table[stakesEntryOf(round, race, j)].horse;
        entries.push_back(horse);
        HorseFile h;
        if (horse != 0 && readHorseFile(horse, h)) {
            EXPECT_TRUE(card.count(horse)) << "entry horse " << horse;
        }
    }
    return entries;
}

// Of the race's entries, those that ran and finished within the round's qualifying places.
inline std::vector<int> qualifiersOf(const std::vector<int>& entries, int round) {
    std::vector<int> through;
    for (const Runner& r : runners) {
        if (r.place <= stakesQualifyingPlaces(round) &&
            std::count(entries.begin(), entries.end(), r.fileNumber)) {
            through.push_back(r.fileNumber);
        }
    }
    return through;
}

// Once race `race` of `round` is left: exactly its qualifiers are still in.
inline void expectEliminations(int round, int race, const std::vector<int>& through) {
    const StakesEntry* table = stakesTable(round);
    for (int j = 0; j < 10; ++j) {
        const StakesEntry& e = table[stakesEntryOf(round, race, j)];
        const bool in = std::count(through.begin(), through.end(), e.horse) > 0;
        EXPECT_EQ(e.eliminated, in ? 0 : 1) << "horse " << e.horse;
    }
}

// Once `round` (1..3) is over: the next table begins with its qualifiers in table order, as
// many as there were (up to the table's size); the rest are fillers from the pool. With every
// file readable, exactly the next table's size qualified.
inline void expectPromoted(int round, int qualified, bool everyFileReads) {
    const StakesEntry* table = stakesTable(round);
    const StakesEntry* next = stakesTable(round + 1);
    std::set<int> field;
    int k = 0;
    for (int e = 0; e < stakesTableSize(round) && k < stakesTableSize(round + 1); ++e) {
        if (!table[e].eliminated && table[e].horse != 0) {
            EXPECT_EQ(next[k++].horse, table[e].horse);
        }
    }
    EXPECT_EQ(k, std::min(qualified, stakesTableSize(round + 1)));
    for (int e = 0; e < stakesTableSize(round + 1); ++e) {
        field.insert(next[e].horse);
    }
    EXPECT_EQ(field.size(), static_cast<size_t>(stakesTableSize(round + 1))) << "no repeats";
    if (everyFileReads) {
        EXPECT_EQ(qualified, stakesTableSize(round + 1));
    }
}
