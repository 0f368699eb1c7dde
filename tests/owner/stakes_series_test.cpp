// SPDX-License-Identifier: GPL-3.0-or-later
// The stakes series from race to race: who is eliminated in which round, who goes through in
// which order, how a short table is filled, the round advances with their days, notices and
// post time, and a whole series run through the card builder to the next one.
#include "data/data_fixture.h"
#include "owner/stakes_checks.h"

#include "data/calendar.h"
#include "data/game_state.h"
#include "data/players.h"
#include "data/runners.h"
#include "data/settings_block.h"
#include "owner/scheduling.h"
#include "owner/stakes.h"
#include "platform/random.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <set>
#include <vector>

namespace {
class StakesSeries : public DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        settings.racesPerDay = 10;
        settings.day = 1;
        settings.month = 1;
        settings.year = 2002;
    }
    // The running race's field: the entries of the race in slots 0..9, finishing 1..10 in
    // slot order.
    void fieldOfTheRace() {
        const StakesEntry* table = stakesTable(settings.stakesRound);
        for (int j = 0; j < 10; ++j) {
            Runner& r = runners[j];
            clearRunner(r);
            r.filled = 1;
            r.fileNumber = table[stakesEntryOf(settings.stakesRound, settings.stakesRace, j)].horse;
            r.place = j + 1;
        }
    }
    // Round `round`'s table holds horses first, first + 1, ...
    static void numberTable(int round, int first) {
        StakesEntry* table = stakesTable(round);
        for (int e = 0; e < stakesTableSize(round); ++e) {
            table[e] = {static_cast<float>(e % 7), first + e, 0};
        }
    }
};

struct EliminationCase {
    int round;
    int place;
    bool eliminated;
};

TEST_F(StakesSeries, FifthAndSixthPlacesByRound) {
    for (EliminationCase c :
         {EliminationCase{1, 4, false}, EliminationCase{1, 5, true}, EliminationCase{2, 5, false},
          EliminationCase{2, 6, true}, EliminationCase{3, 5, false}, EliminationCase{3, 6, true},
          EliminationCase{1, 1, false}, EliminationCase{3, 10, true}}) {
        settings.stakesRound = c.round;
        settings.stakesRace = stakesRacesInRound(c.round); // the round's last race
        numberTable(c.round, 1);
        fieldOfTheRace();
        eliminateStakesLosers();
        const StakesEntry& entry =
            stakesTable(c.round)[stakesEntryOf(c.round, settings.stakesRace, c.place - 1)];
        EXPECT_EQ(entry.eliminated, c.eliminated ? 1 : 0)
            << "round " << c.round << " place " << c.place;
        // Entries of the round's other races are untouched.
        EXPECT_EQ(stakesTable(c.round)[stakesEntryOf(c.round, 1, 9)].eliminated,
                  settings.stakesRace == 1 ? 1 : 0);
    }
}

TEST_F(StakesSeries, AnEntryWhoseHorseDidNotRunIsOut) {
    settings.stakesRound = 2;
    settings.stakesRace = 3;
    numberTable(2, 1);
    fieldOfTheRace();
    // Entry of place 1 could not be read: a pool horse ran (and won) in its place.
    const int missing = runners[0].fileNumber;
    runners[0].fileNumber = 150;
    eliminateStakesLosers();
    for (int e = 0; e < 40; ++e) {
        const StakesEntry& entry = settings.stakesRound2[e];
        if (entry.horse == missing) {
            EXPECT_EQ(entry.eliminated, 1);
        }
    }
    EXPECT_EQ(settings.stakesRound2[stakesEntryOf(2, 3, 1)].eliminated, 0); // second goes on
}

TEST_F(StakesSeries, TheFortyQualifiersOfRoundOneGoThroughInTableOrder) {
    settings.stakesRound = 1;
    settings.stakesRace = 10;
    settings.daysUntilStakes = 0;
    numberTable(1, 11);
    numberTable(2, 900); // an earlier series' round 2
    std::vector<int> survivors;
    for (int e = 0; e < 100; ++e) {
        // Four in each race of ten: entries e with e / 10 (its tenth of the ranking) < 4.
        const bool through = (e / 10) % 10 < 4;
        settings.stakesRound1[e].eliminated = through ? 0 : 1;
        if (through) {
            survivors.push_back(11 + e);
        }
    }
    ASSERT_EQ(survivors.size(), 40u);
    advanceStakes();
    EXPECT_EQ(settings.stakesRound, 2);
    EXPECT_EQ(settings.stakesRace, 1);
    EXPECT_EQ(announceStakesRound2, 1);
    EXPECT_EQ(settings.day, 2); // a new day
    EXPECT_EQ(settings.raceNumber, 1);
    for (int e = 0; e < 40; ++e) {
        EXPECT_EQ(settings.stakesRound2[e].horse, survivors[e]) << "entry " << e;
        EXPECT_EQ(settings.stakesRound2[e].rating, static_cast<float>((survivors[e] - 11) % 7));
    }
}

// Qualifiers short of the table (their files were missing): the best-rated pool horses not yet
// in it fill the rest, never what an earlier series left there.
TEST_F(StakesSeries, AShortTableIsFilledWithTheBestRatedHorsesNotYetInIt) {
    writePool(HorsePoolSize, [](int n) { return n == 40 || n == 41 || n == 77 ? 9 : n % 4; });
    settings.stakesRound = 3;
    settings.stakesRace = 2;
    numberTable(3, 30);  // horses 30..49 in round 3
    numberTable(4, 500); // an earlier series' final
    for (int e = 0; e < 20; ++e) {
        settings.stakesRound3[e].eliminated = e < 8 ? 0 : 1; // eight through, two short
    }
    settings.stakesRound3[3].horse = 0; // an entry the pool could never fill stays out
    advanceStakes();
    ASSERT_EQ(settings.stakesRound, 4);
    // The seven survivors in table order, then the three rated 9 in horse-number order (40 and
    // 41 lost in round 3, but they are not yet in this table).
    std::vector<int> got;
    for (const StakesEntry& e : settings.stakesRound4) {
        got.push_back(e.horse);
        EXPECT_EQ(e.eliminated, 0);
    }
    EXPECT_EQ(got, (std::vector<int>{30, 31, 32, 34, 35, 36, 37, 40, 41, 77}));
    EXPECT_EQ(settings.stakesRound4[9].rating, 9.0f);
}

TEST_F(StakesSeries, TheRoundsAdvanceOneStepARace) {
    struct Step {
        int round, race;
        int nextRound, nextRace;
        bool newDay;
    };
    for (Step s : {Step{1, 1, 1, 2, false}, Step{1, 9, 1, 10, false}, Step{1, 10, 2, 1, true},
                   Step{2, 3, 2, 4, false}, Step{2, 4, 3, 1, true}, Step{3, 1, 3, 2, false},
                   Step{3, 2, 4, 1, true}, Step{4, 1, 0, 0, true}, Step{0, 1, 0, 1, false}}) {
        settings.stakesRound = s.round;
        settings.stakesRace = s.race;
        settings.day = 7;
        settings.raceNumber = 3;
        advanceStakes();
        EXPECT_EQ(settings.stakesRound, s.nextRound) << s.round << "/" << s.race;
        EXPECT_EQ(settings.stakesRace, s.nextRace) << s.round << "/" << s.race;
        EXPECT_EQ(settings.day, s.newDay ? 8 : 7) << s.round << "/" << s.race;
    }
}

TEST_F(StakesSeries, TheFinalIsAnnouncedWithFourMinutesOfPostTime) {
    settings.stakesRound = 3;
    settings.stakesRace = 2;
    settings.postMinutes = 1;
    numberTable(3, 1);
    advanceStakes();
    EXPECT_EQ(settings.stakesRound, 4);
    EXPECT_EQ(settings.postMinutes, 4);
    EXPECT_EQ(announceStakesRound4, 1);
    EXPECT_EQ(announceStakesRound3, 0);
    for (int e = 0; e < 10; ++e) {
        EXPECT_EQ(settings.stakesRound4[e].horse, 1 + e);
    }
}

// ---- A whole series through the card builder, in the order the end of each race uses ----

struct SeriesCase {
    const char* what;
    std::vector<int> missing;        // pool files deleted before the series
    std::vector<int> removedEntries; // round-1 entries whose files go once the series is on
    std::vector<int> damagedEntries; // round-1 entries of races 3..10 whose files are then spoilt
};

class WholeSeries : public StakesSeries, public ::testing::WithParamInterface<SeriesCase> {
  protected:
    // Gives the card's runners places 1..10 in a random order.
    void runTheRace() {
        int order[RUNNER_COUNT];
        std::iota(order, order + RUNNER_COUNT, 0);
        for (int i = RUNNER_COUNT - 1; i > 0; --i) {
            std::swap(order[i], order[gameRand() % (i + 1)]);
        }
        for (int p = 0; p < RUNNER_COUNT; ++p) {
            runners[order[p]].place = p + 1;
        }
    }
    // What the final's "OK" does (the betting side's, not on this branch): a new pool, the
    // countdown to the next series, and race 0 so the next race is race 1.
    static void finalConfirmed() {
        regenerateHorsePool();
        settings.daysUntilStakes = 10;
        settings.stakesRound = 0;
        settings.stakesRace = 1;
        settings.raceNumber = 0;
    }
    // The end of a race as the results are left: eliminations, the final's end, the calendar,
    // the files, the per-race reset with the stakes advance, and the next card.
    void leaveTheRace() {
        const bool final = settings.stakesRound == 4;
        if (settings.stakesRound >= 1 && settings.stakesRound <= 3) {
            eliminateStakesLosers();
        }
        if (final) {
            finalConfirmed();
        }
        advanceRace();
        saveRunners();
        clearBetsForNextRace();
        resetCardForNextRace();
        armOwnerRaceUpdate();
        advanceStakes();
        if (final) {
            settings.cardRace = 0; // the race after the final gets a fresh card
        }
        ensureRaceCard();
    }
};

TEST_P(WholeSeries, RunsTenFourTwoAndOneRacesAndTheNextBeginsTenRaceDaysLater) {
    const SeriesCase& c = GetParam();
    writePool(HorsePoolSize, [](int n) { return (n * 37) % 23; });
    for (int n : c.missing) {
        std::filesystem::remove(horsePath(n));
    }

    // The last race of the last ordinary day before the series.
    settings.daysUntilStakes = 1;
    settings.raceNumber = 10;
    settings.cardRace = 0;
    ensureRaceCard();
    EXPECT_EQ(settings.stakesRound, 0);
    runTheRace();
    leaveTheRace();

    // Round 1 has begun with this card: the hundred best, race 1 first.
    ASSERT_EQ(settings.stakesRound, 1);
    EXPECT_EQ(announceStakesStart, 1);
    EXPECT_EQ(settings.raceNumber, 1);
    const int startDay = settings.day;
    // Files lost or spoilt after the ranking (entries of races 3..10, whose cards are to come:
    // race 2's was drawn ahead with race 1's).
    for (int e : c.removedEntries) {
        std::filesystem::remove(horsePath(settings.stakesRound1[e].horse));
    }
    for (int e : c.damagedEntries) {
        writeBytes(horsePath(settings.stakesRound1[e].horse), "\x01\x02rubbish, no line ends");
    }
    int readable = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        HorseFile h;
        readable += readHorseFile(n, h) ? 1 : 0;
    }
    std::set<int> roundOne;
    for (const StakesEntry& e : settings.stakesRound1) {
        EXPECT_EQ(e.eliminated, 0);
        roundOne.insert(e.horse);
    }
    EXPECT_EQ(roundOne.size(), 100u);

    const int racesOfRound[5] = {0, 10, 4, 2, 1};
    const int dayOfRound[5] = {0, startDay, startDay + 2, startDay + 3, startDay + 4};
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int qualified = 0;
        for (int race = 1; race <= racesOfRound[round]; ++race) {
            SCOPED_TRACE("race " + std::to_string(race));
            ASSERT_EQ(settings.stakesRound, round);
            ASSERT_EQ(settings.stakesRace, race);
            EXPECT_EQ(settings.raceNumber, race);
            EXPECT_EQ(settings.day, dayOfRound[round]);
            EXPECT_EQ(stakesPurse, stakesPurseOfRound(round));
            const std::vector<int> entries = expectEntriesOnCard();
            runTheRace();
            const std::vector<int> through = qualifiersOf(entries, round);
            leaveTheRace();
            if (round == 4) {
                break;
            }
            expectEliminations(round, race, through);
            qualified += static_cast<int>(through.size());
        }
        if (round == 1) {
            EXPECT_EQ(announceStakesRound2, 1);
        } else if (round == 2) {
            EXPECT_EQ(announceStakesRound3, 1);
        } else if (round == 3) {
            EXPECT_EQ(announceStakesRound4, 1);
            EXPECT_EQ(settings.postMinutes, 4);
        }
        if (round < 4) {
            // A file that will not read, or reads as no horse, keeps its entry out of its race.
            expectPromoted(round, qualified, c.removedEntries.empty() && c.damagedEntries.empty());
        }
    }

    if (!c.removedEntries.empty() || !c.damagedEntries.empty()) {
        EXPECT_TRUE(logHas("qualifiers for 40 places; filling from the pool"));
    }

    // After the final: no series, ten race days to the next, the pool renewed and readable.
    EXPECT_EQ(settings.stakesRound, 0);
    EXPECT_EQ(settings.daysUntilStakes, 10);
    EXPECT_EQ(settings.raceNumber, 1);
    const int finalDay = settings.day;
    int stillReadable = 0;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        HorseFile h;
        if (readHorseFile(n, h)) {
            ++stillReadable;
            EXPECT_GE(h.races, 4);
            EXPECT_LE(h.races, 18);
        }
    }
    EXPECT_EQ(stillReadable, readable);
    cardHorses();

    announceStakesStart = 0;
    int races = 0;
    while (settings.stakesRound == 0 && races < 200) {
        runTheRace();
        leaveTheRace();
        ++races;
    }
    EXPECT_EQ(settings.stakesRound, 1);
    EXPECT_EQ(announceStakesStart, 1);
    EXPECT_EQ(races, 100); // race 1..10 of the final's day and nine more days
    EXPECT_EQ(settings.day, finalDay + 10);
}

INSTANTIATE_TEST_SUITE_P(Pools, WholeSeries,
                         ::testing::Values(SeriesCase{"whole", {}, {}, {}},
                                           SeriesCase{"missing", {3, 17, 60, 140}, {4, 14, 55}, {}},
                                           SeriesCase{"damaged", {}, {}, {22, 55, 99}}),
                         [](const auto& info) { return std::string(info.param.what); });
} // namespace
