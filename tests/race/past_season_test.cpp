// SPDX-License-Identifier: GPL-3.0-or-later
// The season before the first day: every pool horse comes out of it with a full form guide of
// real races, dated before the day, without a horse file or the game's random stream touched.
#include "data/data_fixture.h"

#include "data/calendar.h"
#include "data/race_history.h"
#include "platform/random.h"
#include "race/past_season.h"

#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace {
class PastSeason : public DataFixture {
  protected:
    // A pool of `count` horses of mixed paces, so races are won and lost by ability.
    void writeMixedPool(int count) {
        for (int n = 1; n <= count; ++n) {
            writeHorse(n, n % 4, nullptr, 6.0f + static_cast<float>(n % 9));
        }
    }
};

TEST_F(PastSeason, EveryPoolHorseGetsTenRunsOfWholeRacesBeforeTheFirstDay) {
    writeMixedPool(HorsePoolSize);
    const std::string fileBefore = readBytes(horsePath(17));
    gameSrand(4242);
    const int expected = gameRand();
    gameSrand(4242);
    ASSERT_TRUE(poolHasNoPast());

    EXPECT_GE(runPastSeason(1, 1, 2002), HorsePoolSize);

    EXPECT_EQ(gameRand(), expected); // the game's stream is the same as without a past
    EXPECT_EQ(readBytes(horsePath(17)), fileBefore);
    EXPECT_FALSE(poolHasNoPast());
    const int64_t firstDay = calendarDayNumber(1, 1, 2002);
    // Each race of the season: its field size, and the saddles and places its runners took.
    std::map<std::tuple<int64_t, int32_t>, std::tuple<int32_t, std::set<int>, std::set<int>>> races;
    for (int n = 1; n <= HorsePoolSize; ++n) {
        const HorseHistory& h = poolHistories[n];
        ASSERT_EQ(h.count, HistoryRuns) << n;
        for (int k = 0; k < h.count; ++k) {
            const RunLine& run = h.runs[k];
            const int64_t date = calendarDayNumber(run.day, run.month, run.year);
            EXPECT_LT(date, firstDay) << n;
            EXPECT_NE(monthName(run.month), nullptr);
            if (k > 0) { // newest first, never twice a day
                const RunLine& later = h.runs[k - 1];
                EXPECT_LT(date, calendarDayNumber(later.day, later.month, later.year)) << n;
            }
            EXPECT_GE(run.place, 1);
            EXPECT_LE(run.place, run.fieldSize);
            EXPECT_EQ(run.marginTenths == 0, run.place == 1 || run.deadHeat) << n;
            EXPECT_GE(run.earlyPlace, 1);
            auto& [size, saddles, places] = races[{date, run.race}];
            size = run.fieldSize;
            EXPECT_TRUE(saddles.insert(run.saddle).second) << n;
            EXPECT_TRUE(places.insert(run.place).second) << n;
        }
    }
    // Every place of every race was taken by one runner: the lines are whole races.
    for (const auto& [race, entry] : races) {
        const auto& [size, saddles, places] = entry;
        EXPECT_EQ(static_cast<int>(places.size()), size);
        EXPECT_EQ(*places.rbegin(), size);
    }

    // Written to history.txt, and the same pool on the same day has the same past.
    HorseHistory made[HorseNumberLimit + 1];
    std::memcpy(made, poolHistories, sizeof made);
    resetRaceHistories();
    EXPECT_EQ(loadHistoryFile(), "");
    EXPECT_EQ(std::memcmp(made, poolHistories, sizeof made), 0);
    resetRaceHistories();
    runPastSeason(1, 1, 2002);
    EXPECT_EQ(std::memcmp(made, poolHistories, sizeof made), 0);
}

// A pool with horses missing still gives every horse it has its ten runs, in short fields
// where it must; too few for one field gives no races and no crash.
TEST_F(PastSeason, APartPoolIsServedAndTooSmallAPoolRunsNothing) {
    writeMixedPool(25);
    EXPECT_GT(runPastSeason(9, 4, 2003), 0);
    for (int n = 1; n <= 25; ++n) {
        EXPECT_EQ(poolHistories[n].count, HistoryRuns) << n;
    }
    EXPECT_EQ(poolHistories[26].count, 0);

    resetRaceHistories();
    std::filesystem::remove_all(folder / "horses");
    std::filesystem::create_directories(folder / "horses");
    writeMixedPool(7);
    EXPECT_EQ(runPastSeason(9, 4, 2003), 0);
    EXPECT_TRUE(poolHasNoPast());
}
} // namespace
