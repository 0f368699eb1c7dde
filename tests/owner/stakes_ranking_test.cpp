// SPDX-License-Identifier: GPL-3.0-or-later
// The start of a stakes series and the ranking of the pool into round 1.
#include "data/data_fixture.h"

#include "data/game_state.h"
#include "owner/stakes.h"

#include <algorithm>
#include <vector>

namespace {
using StakesRanking = DataFixture;

// Horses 1..120 only (the rest of the pool missing), each scored by `score`.
template <typename F> std::vector<int> expectedOrder(F score) {
    // Builds the expected ranking independently of the code under test. Horses go in by ascending
    // number and the sort is stable with a strict comparison, so equal scores keep the lower
    // number first.
    std::vector<int> order;
    for (int n = 1; n <= 120; ++n) {
        order.push_back(n);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return score(a) > score(b); });
    return order;
}

TEST_F(StakesRanking, TheHundredBestOfA120HorsePoolEnterInRatingOrder) {
    // 37 and 120 share no factor, so the scores are 0 to 119, each once. Horse 107 scores 3959 %
    // 120 = 119 and must come first; the twenty horses scoring below 20 are left out.
    auto score = [](int n) { return n * 37 % 120; }; // distinct for 1..120
    writePool(120, score);
    rankStakesField();
    const std::vector<int> order = expectedOrder(score);
    for (int e = 0; e < 100; ++e) {
        EXPECT_EQ(settings.stakesRound1[e].horse, order[e]) << "entry " << e;
        EXPECT_EQ(settings.stakesRound1[e].rating, static_cast<float>(score(order[e])));
    }
    // Race 3 of round 1 runs ranks 3, 13, ..., 93.
    for (int j = 0; j < 10; ++j) {
        // Ranks count from 1 and the list from 0, so rank 3 is order[2]. Taking every tenth rank
        // gives each race a spread from strong to weak.
        EXPECT_EQ(settings.stakesRound1[stakesEntryOf(1, 3, j)].horse, order[2 + 10 * j]);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(logHas("duplicate"));
}

TEST_F(StakesRanking, TiesKeepHorseNumberOrder) {
    auto score = [](int n) { return n % 7; };
    writePool(120, score);
    // Set before ranking to show that the ranking writes the horse and rating of an entry but
    // leaves its elimination mark alone.
    settings.stakesRound1[50].eliminated = 1;
    rankStakesField();
    const std::vector<int> order = expectedOrder(score);
    for (int e = 0; e < 100; ++e) {
        ASSERT_EQ(settings.stakesRound1[e].horse, order[e]) << "entry " << e;
    }
    // The two best, both rated 6, stand in the order of their numbers.
    EXPECT_EQ(settings.stakesRound1[0].horse, 6);
    EXPECT_EQ(settings.stakesRound1[1].horse, 13);
    EXPECT_EQ(settings.stakesRound1[50].eliminated, 1); // left as the series start made it
}

TEST_F(StakesRanking, APoolTooSmallForTheFieldLeavesTheRestEmpty) {
    writePool(60, [](int n) { return n % 3; });
    // Fills the table with a stale horse number first, so the zeros expected after entry 59 can
    // only come from the ranking clearing them.
    for (StakesEntry& e : settings.stakesRound1) {
        e.horse = 99;
    }
    rankStakesField();
    EXPECT_NE(settings.stakesRound1[59].horse, 0);
    for (int e = 60; e < 100; ++e) {
        EXPECT_EQ(settings.stakesRound1[e].horse, 0) << "entry " << e;
    }
}

TEST_F(StakesRanking, AStartClearsEveryEliminationAndAnnouncesTheSeries) {
    // Round 1 needs ten races in a day, so the start must raise a shorter day to 10.
    settings.racesPerDay = 8;
    // One mark in each round's table, the last entry in three of them, catches a reset that skips
    // a round or stops short of the end.
    settings.stakesRound1[99].eliminated = 1;
    settings.stakesRound2[0].eliminated = 1;
    settings.stakesRound3[19].eliminated = 1;
    settings.stakesRound4[9].eliminated = 1;
    startStakesSeries();
    EXPECT_EQ(settings.racesPerDay, 10);
    EXPECT_EQ(settings.stakesRound, 1);
    EXPECT_EQ(settings.stakesRace, 1);
    EXPECT_EQ(settings.stakesRound1[99].eliminated, 0);
    EXPECT_EQ(settings.stakesRound2[0].eliminated, 0);
    EXPECT_EQ(settings.stakesRound3[19].eliminated, 0);
    EXPECT_EQ(settings.stakesRound4[9].eliminated, 0);
    EXPECT_EQ(announceStakesStart, 1);
}

TEST(StakesTables, RaceEntriesAndPurses) {
    // Slot 0 is padding, so both arrays can be indexed directly by round number.
    const int races[5] = {0, 10, 4, 2, 1};
    const int32_t purse[5] = {0, 250000, 500000, 750000, 1000000};
    for (int round = 1; round <= 4; ++round) {
        EXPECT_EQ(stakesRacesInRound(round), races[round]);
        EXPECT_EQ(stakesTableSize(round), 10 * races[round]);
        EXPECT_EQ(stakesPurseOfRound(round), purse[round]);
        // Every entry of the table runs in exactly one race.
        std::vector<int> seen(stakesTableSize(round), 0);
        for (int race = 1; race <= races[round]; ++race) {
            for (int j = 0; j < 10; ++j) {
                ++seen[stakesEntryOf(round, race, j)];
            }
        }
        // Every counter must be exactly 1: an entry drawn twice or left out of all races would
        // lower this count.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), stakesTableSize(round));
    }
    // Compares addresses: the table is the settings' own array, so writes through it change the
    // settings. Round 0, when no series is running, has no table.
    EXPECT_EQ(stakesTable(1), settings.stakesRound1);
    EXPECT_EQ(stakesTable(4), settings.stakesRound4);
    EXPECT_EQ(stakesTable(0), nullptr);
}
} // namespace
